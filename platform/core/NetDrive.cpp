#include "platform/core/NetDrive.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <QUrl>

#include <optional>

#include <unistd.h>

namespace platform {
namespace {

struct Share
{
    QString server;
    QString share;
};

// server and share of "smb://server/share" (also with backslashes or "//").
std::optional<Share> ParseShare(const QString& remote)
{
    QString rest = remote.trimmed();
    rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (rest.startsWith(QLatin1String("smb://"), Qt::CaseInsensitive))
        rest = rest.mid(6);
    else if (rest.startsWith(QLatin1String("//")))
        rest = rest.mid(2);
    else
        return std::nullopt;
    while (rest.endsWith(QLatin1Char('/')))
        rest.chop(1);
    const QStringList parts = rest.split(QLatin1Char('/'));
    if (parts.size() != 2 || parts[0].isEmpty() || parts[1].isEmpty())
        return std::nullopt;
    return Share{parts[0], parts[1]};
}

// The share a GVfs mount folder stands for ("smb-share:server=s,share=x,user=u").
std::optional<Share> ParseGvfsName(const QString& name)
{
    static const QLatin1String prefix("smb-share:");
    if (!name.startsWith(prefix))
        return std::nullopt;
    Share share;
    for (const QString& pair : name.mid(prefix.size()).split(QLatin1Char(','))) {
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        const QString key = pair.left(eq);
        const QString value = QUrl::fromPercentEncoding(pair.mid(eq + 1).toUtf8());
        if (key == QLatin1String("server"))
            share.server = value;
        else if (key == QLatin1String("share"))
            share.share = value;
    }
    if (share.server.isEmpty() || share.share.isEmpty())
        return std::nullopt;
    return share;
}

void MakePrivateFolder(const QString& folder)
{
    if (QFileInfo(folder).isDir())
        return;
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

QProcessEnvironment UntranslatedEnvironment()
{
    // gio's prompts are recognised by their English words.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    env.remove(QStringLiteral("LANGUAGE"));
    return env;
}

// Runs `gio mount <url>`, answering its questions on stdin: the user, the
// default domain, and the password once. A second password question means
// the password was refused.
bool RunGioMount(const QString& gio, const QString& url, const QString& user, const QString& password, int timeoutMs)
{
    QProcess process;
    process.setProcessEnvironment(UntranslatedEnvironment());
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(gio, {QStringLiteral("mount"), url});
    if (!process.waitForStarted(5000))
        return false;
    static const QRegularExpression prompt(QStringLiteral("(User|Domain|Password)( \\[[^\\]\\n]*\\])?: $"));
    const QDeadlineTimer deadline(timeoutMs);
    QString output;
    int passwordsGiven = 0;
    bool refused = false;
    while (process.state() != QProcess::NotRunning && !deadline.hasExpired() && !refused) {
        process.waitForReadyRead(int(qMin<qint64>(100, qMax<qint64>(1, deadline.remainingTime()))));
        output += QString::fromLocal8Bit(process.readAll());
        const QRegularExpressionMatch m = prompt.match(output);
        if (!m.hasMatch())
            continue;
        const QString question = m.captured(1);
        output.clear();
        if (question == QLatin1String("User")) {
            process.write(user.toUtf8() + '\n');
        } else if (question == QLatin1String("Domain")) {
            process.write("\n");
        } else if (passwordsGiven++ == 0) {
            process.write(password.toUtf8() + '\n');
        } else {
            refused = true;
        }
    }
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(2000);
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

QString DriveLetter(const QString& drive)
{
    if (drive.isEmpty() || drive[0].unicode() > 127 || !drive[0].isLetter())
        return {};
    return drive.left(1).toUpper();
}

QString SmbUrl(const QString& remote)
{
    const auto share = ParseShare(remote);
    return share ? QStringLiteral("smb://%1/%2").arg(share->server, share->share) : QString();
}

QString DefaultDrivesFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return runtime + QStringLiteral("/orvane-drives");
    return QDir::tempPath() + QStringLiteral("/orvane-drives-%1").arg(::getuid());
}

GvfsNetDrives::GvfsNetDrives()
    : GvfsNetDrives(DefaultDrivesFolder(), QStringLiteral("/run/user/%1/gvfs").arg(::getuid()), QStringLiteral("gio"))
{
}

GvfsNetDrives::GvfsNetDrives(QString drivesFolder, QString gvfsFolder, QString gioProgram)
    : m_drivesFolder(std::move(drivesFolder)), m_gvfsFolder(std::move(gvfsFolder)), m_gio(std::move(gioProgram))
{
}

bool GvfsNetDrives::isFree(const QString& drive) const
{
    const QString letter = DriveLetter(drive);
    if (letter.isEmpty())
        return false;
    const QFileInfo entry(m_drivesFolder + QLatin1Char('/') + letter);
    return !entry.exists() && !entry.isSymLink();
}

QString GvfsNetDrives::localPath(const QString& path) const
{
    static const QRegularExpression drivePath(QStringLiteral("^([A-Za-z]):(.*)$"));
    const QRegularExpressionMatch m = drivePath.match(path);
    if (!m.hasMatch())
        return path;
    QString rest = m.captured(2);
    rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (rest.startsWith(QLatin1Char('/')))
        rest.remove(0, 1);
    QString local = m_drivesFolder + QLatin1Char('/') + m.captured(1).toUpper();
    if (!rest.isEmpty())
        local += QLatin1Char('/') + rest;
    return local;
}

QString GvfsNetDrives::mountPointFor(const QString& url) const
{
    const auto wanted = ParseShare(url);
    if (!wanted)
        return {};
    const QFileInfoList mounts = QDir(m_gvfsFolder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo& mount : mounts) {
        const auto share = ParseGvfsName(mount.fileName());
        if (share && share->server.compare(wanted->server, Qt::CaseInsensitive) == 0 &&
            share->share.compare(wanted->share, Qt::CaseInsensitive) == 0)
            return mount.filePath();
    }
    return {};
}

bool GvfsNetDrives::addConnection(const QString& drive, const QString& remote, const QString& password,
                                  const QString& user)
{
    const QString letter = DriveLetter(drive);
    const auto share = ParseShare(remote);
    if (letter.isEmpty() || !share || !isFree(drive))
        return false;
    QString url = QStringLiteral("smb://");
    if (!user.isEmpty())
        url += QString::fromLatin1(QUrl::toPercentEncoding(user)) + QLatin1Char('@');
    url += share->server + QLatin1Char('/') + share->share;

    QString mountPoint = mountPointFor(url);
    if (mountPoint.isEmpty()) {
        if (!RunGioMount(m_gio, url, user, password, m_timeoutMs))
            return false;
        // The GVfs folder can lag a moment behind gio's exit.
        const QDeadlineTimer deadline(2000);
        while ((mountPoint = mountPointFor(url)).isEmpty() && !deadline.hasExpired())
            QThread::msleep(50);
        if (mountPoint.isEmpty())
            return false;
    }
    MakePrivateFolder(m_drivesFolder);
    return QFile::link(mountPoint, m_drivesFolder + QLatin1Char('/') + letter);
}

bool GvfsNetDrives::cancelConnection(const QString& drive)
{
    const QString letter = DriveLetter(drive);
    if (letter.isEmpty())
        return false;
    const QString link = m_drivesFolder + QLatin1Char('/') + letter;
    const QFileInfo entry(link);
    if (!entry.isSymLink())
        return false; // nothing connected, or something that is not ours
    const auto share = ParseGvfsName(QFileInfo(entry.symLinkTarget()).fileName());
    if (!QFile::remove(link))
        return false;
    if (share) {
        QProcess process;
        process.setProcessEnvironment(UntranslatedEnvironment());
        process.start(m_gio, {QStringLiteral("mount"), QStringLiteral("-u"),
                              QStringLiteral("smb://%1/%2").arg(share->server, share->share)});
        process.closeWriteChannel(); // nothing to answer: a question fails at once
        if (process.waitForStarted(5000) && !process.waitForFinished(10000))
            process.kill();
        process.waitForFinished(1000);
    }
    return true;
}

namespace {
NetDrives* g_override = nullptr;
} // namespace

NetDrives& Drives()
{
    static GvfsNetDrives real;
    return g_override ? *g_override : real;
}

void SetDrives(NetDrives* drives)
{
    g_override = drives;
}

} // namespace platform
