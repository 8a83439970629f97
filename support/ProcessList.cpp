/*
 * Gathers the names of running processes from /proc and compares them with a recorded program
 * name. Processes() hands out the source of the names, the real one or a replacement, and
 * IsProgramRunning works on a plain list, so it needs no running system. One process may add up to
 * three names, repeats included.
 */
#include "support/ProcessList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace support {
namespace {

QString FileNameOf(const QString& path)
{
    return QFileInfo(path).fileName();
}

class ProcProcessList final : public ProcessList
{
public:
    QStringList names() const override
    {
        QStringList out;
        const QDir proc(QStringLiteral("/proc"));
        for (const QString& pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            // Process folders are named by number; others such as "sys" are skipped.
            if (pid.isEmpty() || !pid.at(0).isDigit())
                continue;
            const QString base = proc.filePath(pid);
            // The link of another user's process cannot be read; its first
            // argument and its kernel name (cut at 15 characters) still can.
            QString exe = QFile::symLinkTarget(base + QStringLiteral("/exe"));
            // Linux adds this ending to the link when the file was removed or replaced while
            // running; without the cut the name would not match.
            exe.remove(QStringLiteral(" (deleted)"));
            if (!exe.isEmpty())
                out << FileNameOf(exe);
            QFile cmdline(base + QStringLiteral("/cmdline"));
            if (cmdline.open(QIODevice::ReadOnly)) {
                const QByteArray args = cmdline.read(4096);
                // Arguments are separated by zero bytes, so the first ends at the first zero; if
                // none was read, the whole text counts.
                const QByteArray first = args.left(args.indexOf('\0') < 0 ? args.size() : args.indexOf('\0'));
                if (!first.isEmpty())
                    out << FileNameOf(QString::fromLocal8Bit(first));
            }
            QFile comm(base + QStringLiteral("/comm"));
            // A process that ended since the folder was listed fails to open here and simply adds
            // nothing.
            if (comm.open(QIODevice::ReadOnly))
                out << QString::fromLocal8Bit(comm.readAll()).trimmed();
        }
        return out;
    }
};

ProcessList* g_override = nullptr;

} // namespace

ProcessList& Processes()
{
    static ProcProcessList real;
    return g_override ? *g_override : real;
}

void SetProcesses(ProcessList* list)
{
    // The pointer is kept but not owned: the list must outlive its use, until nullptr is set.
    g_override = list;
}

bool IsProgramRunning(const QString& processName, const QStringList& runningNames)
{
    for (const QString& name : runningNames) {
        // An empty name plus ".exe" would equal the ".exe" that ReadInstallFacts yields for a
        // missing setting, and so report a program as running.
        if (name.isEmpty())
            continue;
        if (name == processName || name + QStringLiteral(".exe") == processName)
            return true;
    }
    return false;
}

} // namespace support
