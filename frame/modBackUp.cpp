#include "frame/modBackUp.h"

#include "platform/core/SettingsStore.h"
#include "platform/core/Shell.h"
#include "frame/frmMsgBackUp.h"
#include "shell/startup/modMain.h"
#include "shell/ui/modMsgBox.h"

#include <QFileInfo>
#include <QStringList>
#include <iterator>

namespace shell {
namespace {

bool m_bBackupStarted = false;

// The backup kinds: the tool's command-line text and the word of the question's title.
struct BackupKind
{
    const char* param;
    const char* word;
};

const BackupKind kKinds[] = {
    {"", "하드"},          // 0: hard disk (menu and exit choice)
    {" SERVERUP", "서버"}, // 1: server (exit choice)
    {" AS", "AS"},         // 2: hand-in for support
    {" HDDAUTO", "하드"},  // 3: automatic hard disk
};

const BackupKind* kindOf(long kind)
{
    return kind >= 0 && kind < long(std::size(kKinds)) ? &kKinds[kind] : nullptr;
}

QString titleWord(long kind)
{
    const BackupKind* k = kindOf(kind);
    return k ? QString::fromUtf8(k->word) : QString();
}

// The installed tool keeps its Windows name; a Linux installation may ship it
// without the extension.
QString findTool()
{
    for (const QString& name : {QStringLiteral("Dorvik.EXE"), QStringLiteral("Dorvik")}) {
        const QString path = ProgramPath(name);
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

} // namespace

QString GetBackUpParam(long kind)
{
    const BackupKind* k = kindOf(kind);
    return k ? QString::fromUtf8(k->param) : QString();
}

std::optional<PendingBackUp> PrepareBackUp(long kind, bool skipQuestion, const QString& dbFolder)
{
    if (m_bBackupStarted)
        return std::nullopt;

    const QString word = titleWord(kind);
    const QString tool = findTool();
    if (tool.isEmpty()) {
        MsgPlain(QStringLiteral("데이터백업 프로그램을 찾을 수 없습니다.\r\n경로) ") +
                 ProgramPath(QStringLiteral("Dorvik.EXE")));
        return std::nullopt;
    }

    if (!skipQuestion) {
        const QString question = QStringLiteral("안전한 백업을 위하여 현재 사용중인 ") + g_sAppTitle +
                                 QStringLiteral(" 프로그램을 종료합니다.\r\n계속하시겠습니까?");
        if (MsgYesNo(question, QStringLiteral("데이터 백업(") + word + QStringLiteral(")"), true) != vbYes)
            return std::nullopt;
    }

    // The tool reads the folder from here; a stale value would back up the wrong data.
    if (!dbFolder.isEmpty() &&
        !platform::SaveSetting(QStringLiteral("Backup"), QStringLiteral("DB경로"), QStringLiteral("경로"), dbFolder)) {
        MsgWarn(QStringLiteral("프로그램 설정을 저장할 수 없습니다.\r\n[DB경로] 경로"));
        return std::nullopt;
    }

    // The command-line text starts with a blank that only separated it from
    // the program name; the tool gets the word alone, or no argument.
    const QString param = GetBackUpParam(kind).trimmed();
    return PendingBackUp{tool, param.isEmpty() ? QStringList() : QStringList{param}};
}

bool StartBackUp(const PendingBackUp& backup)
{
    if (m_bBackupStarted)
        return false;
    if (!platform::Shell().startProgram(backup.tool, backup.arguments)) {
        MsgWarn(QStringLiteral("데이터백업 프로그램을 실행할 수 없습니다.\r\n경로) ") + backup.tool);
        return false;
    }
    m_bBackupStarted = true;
    return true;
}

bool ExecBackUp(long kind, bool skipQuestion, const QString& dbFolder)
{
    const std::optional<PendingBackUp> backup = PrepareBackUp(kind, skipQuestion, dbFolder);
    return backup && StartBackUp(*backup);
}

ExitDecision ExecBackUpAuto(const QString& dbFolder)
{
    if (m_bBackupStarted)
        return {true, std::nullopt};

    int choice = frmMsgBackUp::kCancel;
    {
        frmMsgBackUp dialog;
        dialog.exec();
        choice = dialog.choice();
    }

    // A backup that cannot start keeps the program open: the user asked for
    // one before leaving and can still choose to exit without it.
    std::optional<PendingBackUp> backup;
    switch (choice) {
    case frmMsgBackUp::kServerBackup:
        backup = PrepareBackUp(1, true, dbFolder);
        return {backup.has_value(), backup};
    case frmMsgBackUp::kHardBackup:
        backup = PrepareBackUp(0, true, dbFolder);
        return {backup.has_value(), backup};
    case frmMsgBackUp::kExit:
        return {true, std::nullopt};
    default:
        return {false, std::nullopt};
    }
}

bool BackupStarted()
{
    return m_bBackupStarted;
}

void ResetBackupStartedForTests()
{
    m_bBackupStarted = false;
}

} // namespace shell
