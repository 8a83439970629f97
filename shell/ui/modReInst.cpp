/*
 * Starts the reinstall tool from copies placed in a private folder. GoReInst works in a fixed
 * order: find the needed files, ask the user, prepare the folder, copy, save the settings, start
 * the tool. The first step that fails shows its message and ends the run, and nothing is written
 * before the user agrees. Copies and settings already written stay in place after a later failure.
 */
#include "shell/ui/modReInst.h"

#include "platform/core/IniFile.h"
#include "platform/core/SettingsStore.h"
#include "platform/core/Shell.h"
#include "shell/startup/modMain.h"
#include "shell/ui/modMsgBox.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThread>
#include <optional>
#include <vector>

namespace shell {
namespace {

// A file the tool needs, under its Windows name or the name a Linux installation gives it.
struct NeededFile
{
    // Tried in this order; the first name present in the program folder is used, also as the name
    // of the staged copy.
    QStringList names;
    QString missingText;
};

// The reinstall tool must stay the first entry, because GoReInst starts the first staged file. The
// support tool's extra file goes between it and the database library.
std::vector<NeededFile> neededFiles(ReInstVariant variant)
{
    std::vector<NeededFile> files{
        {{QStringLiteral("Kestrun.exe"), QStringLiteral("Kestrun")},
         QStringLiteral("재설치관리자(Kestrun.exe)를 찾을 수 없습니다.")},
    };
    if (variant == ReInstVariant::SupportTool)
        files.push_back({{QStringLiteral("Fetchwold.exe"), QStringLiteral("Fetchwold")},
                         QStringLiteral("자동 다운로드(Fetchwold.exe)를 찾을 수 없습니다.")});
    files.push_back({{QStringLiteral("libmySQL.dll"), QStringLiteral("libmariadb.so.3")},
                     QStringLiteral("DB라이브러리(libmySQL.dll)를 찾을 수 없습니다.")});
    return files;
}

// Returns the bare name and not a path, since the caller joins it to both the program folder and
// the staging folder.
std::optional<QString> findInProgramFolder(const NeededFile& file)
{
    for (const QString& name : file.names) {
        if (QFileInfo(ProgramPath(name)).isFile())
            return name;
    }
    return std::nullopt;
}

bool makePrivateFolder(const QString& folder)
{
    const QFileInfo info(folder);
    // A link or a plain file under this name is refused, so the permissions and copies below apply
    // to this folder itself and not to a place it points to.
    if (info.isSymLink() || (info.exists() && !info.isDir()))
        return false;
    if (!info.exists() && !QDir().mkpath(folder))
        return false;
    // Set on a folder that already existed as well, which narrows wider rights left on it.
    return QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Replaces the staged copy at once (never a half-written file under its name)
// and reads it back to make sure the tool that starts is the one copied.
bool stageCopy(const QString& source, const QString& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = in.readAll();
    if (in.error() != QFileDevice::NoError)
        return false;
    // QSaveFile follows a link and would write to the file behind it, so the link is removed first
    // and a real file takes its place.
    if (QFileInfo(target).isSymLink() && !QFile::remove(target))
        return false;
    QSaveFile out(target);
    // A short write counts as failure. Without a commit QSaveFile drops its temporary file, and an
    // earlier copy under this name remains.
    if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size() || !platform::CommitWhole(out))
        return false;
    // Carries over the execute right, without which the copied tool could not be started on Linux.
    if (!QFile::setPermissions(target, in.permissions()))
        return false;
    QFile check(target);
    if (!check.open(QIODevice::ReadOnly))
        return false;
    return QCryptographicHash::hash(check.readAll(), QCryptographicHash::Sha256) ==
           QCryptographicHash::hash(data, QCryptographicHash::Sha256);
}

} // namespace

QString ReInstStagingFolder()
{
    return platform::SettingsFolder() + QStringLiteral("/ZOZara");
}

bool GoReInst(const QString& dbFolderName, const QString& setupFile, ReInstVariant variant)
{
    // Names in the order of neededFiles. All are found before the question is asked, so a missing
    // file never leads to a half-prepared reinstall.
    QStringList staged;
    for (const NeededFile& file : neededFiles(variant)) {
        const std::optional<QString> name = findInProgramFolder(file);
        if (!name) {
            MsgPlain(file.missingText);
            return false;
        }
        staged << *name;
    }

    // Always asked: without drive letters a developer's folder looks like any installation.
    const QString question = QStringLiteral("정말 재설치 하시겠습니까?\r\n[") + ProgramFolder() +
                             QStringLiteral("]경로내 모든 파일 삭제됨(DB제외)\r\n\r\n※ 개발자는 소스삭제 주의요함");
    // No is the default button, so pressing Enter at once cancels.
    if (MsgYesNo(question, {}, false) != vbYes)
        return false;

    const QString folder = ReInstStagingFolder();
    if (!makePrivateFolder(folder)) {
        MsgWarn(QStringLiteral("재설치 준비 폴더를 만들 수 없습니다.\r\n경로) ") + folder);
        return false;
    }
    for (const QString& name : staged) {
        if (!stageCopy(ProgramPath(name), folder + QLatin1Char('/') + name)) {
            MsgWarn(QStringLiteral("파일을 복사할 수 없습니다.\r\n") + ProgramPath(name) + QStringLiteral("\r\n→ ") +
                    folder);
            return false;
        }
    }

    const QString app = QStringLiteral("Kestrun");
    const QString section = QStringLiteral("Config");
    const std::pair<QString, QString> settings[] = {
        {QStringLiteral("FileURL"), setupFile},
        {QStringLiteral("DestAppPath"), ProgramFolder()},
        {QStringLiteral("DBFoldName"), dbFolderName},
    };
    // Saved before the start, so the tool finds all three values when it runs.
    for (const auto& [key, value] : settings) {
        if (!platform::SaveSetting(app, section, key, value)) {
            MsgWarn(QStringLiteral("프로그램 설정을 저장할 수 없습니다.\r\n[Kestrun] ") + key);
            return false;
        }
    }

    // Blocks the calling thread for one second; the user interface does not respond meanwhile.
    QThread::msleep(1000);
    // Never empty here: neededFiles gives at least two entries, with the tool first.
    const QString tool = folder + QLatin1Char('/') + staged.first();
    if (!platform::Shell().startProgram(tool, {QStringLiteral("0")})) {
        MsgWarn(QStringLiteral("재설치관리자를 실행할 수 없습니다.\r\n경로) ") + tool);
        return false;
    }
    return true;
}

} // namespace shell
