// The commands of the support tool's main window.
#include "support/FrmMain.h"

#include "platform/core/SettingsStore.h"
#include "platform/core/Shell.h"
#include "shell/db/InstallSettings.h"
#include "frame/modBackUp.h"
#include "shell/startup/modMain.h"
#include "shell/ui/modGoURL.h"
#include "shell/ui/modMsgBox.h"
#include "shell/ui/modReInst.h"
#include "support/FrmLogin.h"
#include "support/FrmTimeSet.h"
#include "support/ProcessList.h"
#include "support/SettingsCommands.h"
#include "support/SystemTools.h"
#include "support/modDBTest.h"
#include "support/modRegedit.h"

#include <QComboBox>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPushButton>

namespace support {
namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kToolTitle = QStringLiteral("Tessaly");

struct Link
{
    int index;
    const char* question;
    const char* path;
};

// Searched by index, so the order here is free. Index 6 is left out because btnHomePage_Click
// sends it through the login dialog instead. The texts are read with QString::fromUtf8, so they
// must be stored as UTF-8.
const Link kLinks[] = {
    {0, "회원가입으로 이동하시겠습니까?", "/html/join.php"},
    {1, "FAQ로 이동하시겠습니까?", "/html/community_02.php"},
    {2, "동영상으로 이동하시겠습니까?", "/html/gang01.php"},
    {3, "제품소개 다운로드로 이동하시겠습니까?", "/html/download.php"},
    {4, "Velsa소프트 홈페이지로 이동하시겠습니까?", ""},
    {5, "고객센터로 이동하시겠습니까?", "/html/community.php"},
    {8, "용지견본주문으로 이동하시겠습니까?", "/html/paper.php"},
    {9, "하드웨어쇼핑몰로 이동하시겠습니까?", "/html/shop.php"},
};

// The tool's own reinstaller beside it; a Linux installation may ship it without the extension.
QString FindReinstaller()
{
    // The first name that exists as a file wins, with .exe ahead; isFile() passes over a folder of
    // that name. The empty result is what TessalyUp_Click takes as not found.
    for (const QString& name : {QStringLiteral("Tessaly재설치.exe"), QStringLiteral("Tessaly재설치")}) {
        const QString path = shell::ProgramPath(name);
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

} // namespace

// Shows the reminder on every call, even when nothing is running, and only then reads the process
// list. A match brings a second message and true, on which the callers return before changing
// anything.
bool FrmMain::CheckProgramRunning()
{
    shell::MsgWarn(QStringLiteral("프로그램이 실행중 인지 확인 하여 주십시요.") + kCrLf + kCrLf + kCrLf +
                   QStringLiteral("먄약 프로그램 실행 중에 재설치 및 DB AS접수 , 환경설정 복원") + kCrLf + kCrLf +
                   QStringLiteral("재설치 및 DB AS접수가 완벽하게 이루어 지지 않습니다.") + kCrLf + kCrLf +
                   QStringLiteral("Velsa소프트의 모든 프로그램을 종료하여 주십시요."));
    if (!IsProgramRunning(m_facts.processName, Processes().names()))
        return false;
    shell::MsgInfo(QStringLiteral("Velsa소프트의 모든 프로그램을 종료하여 주십시요."));
    return true;
}

void FrmMain::btnInstall_Click()
{
    if (CheckProgramRunning())
        return;
    // Minimized before GoReInst runs, unlike btnAS_Click, which waits for success; that is why a
    // false result has to undo it.
    showMinimized();
    // Nothing started (a tool missing, or declined): the window comes back.
    if (!shell::GoReInst(m_facts.dbFoldName, m_facts.setupFile, shell::ReInstVariant::SupportTool)) {
        // Clears just the minimized bit, so any other state of the window is kept.
        setWindowState(windowState() & ~Qt::WindowMinimized);
        show();
        activateWindow();
    }
}

void FrmMain::btnAS_Click()
{
    if (CheckProgramRunning())
        return;
    if (shell::ExecBackUp(2, false, m_facts.dbFolder))
        showMinimized();
}

void FrmMain::btnADO_Click()
{
    const bool opened = TestDBConnect(m_facts.dbFolder + m_facts.dbName, m_facts.testTable);
    // Both tests run before either result is looked at, so a failed opening does not skip the
    // engine check. MDAC_Check is written only when both succeed; a failure leaves an earlier
    // value as it was.
    const bool engine = CheckMDAC(m_facts.regiProgram);
    if (opened && engine) {
        platform::SaveSetting(QStringLiteral("Velsa공통"), QStringLiteral("MDAC_Check"), QStringLiteral("CHECK_VALUE"),
                              QStringLiteral("YES"));
        shell::MsgInfo(QStringLiteral("DB접속테스트를 성공 하였습니다"));
    } else {
        shell::MsgInfo(QStringLiteral("DB접속테스트를 실패 하였습니다"));
    }
}

void FrmMain::btnTime_Click()
{
    FrmTimeSet dialog(this);
    dialog.exec();
}

void FrmMain::btnTask_Click()
{
    if (StartSystemTool(SystemTool::TaskManager))
        showMinimized();
}

void FrmMain::btnRegedit_Click()
{
    if (StartSystemTool(SystemTool::SettingsEditor))
        showMinimized();
}

// Takes over just the mouse press on btnReDelDB. Returning true keeps the press from the button,
// so it neither goes down nor emits clicked(); other events go on to the base class.
bool FrmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == btnReDelDB && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        btnReDelDB_MouseDown(mouse->button(), mouse->modifiers());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void FrmMain::btnReDelDB_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift)
{
    // Other modifier bits, such as the keypad's, are masked out so they cannot spoil the
    // comparison. Shift must be held alone: Shift with the left button aims at all the settings of
    // the application, Shift with another button does nothing, and Shift+Ctrl, or no key at all,
    // leads to the smaller deletion of the database path entries with whichever button was
    // pressed.
    const Qt::KeyboardModifiers held = shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool wholeApp = held == Qt::ShiftModifier;
    if (wholeApp && button != Qt::LeftButton)
        return;
    // Without the application's name there is nothing to aim at; a running
    // main program would write its settings straight back.
    if (m_facts.regiProgram.isEmpty()) {
        shell::MsgWarn(QStringLiteral("프로그램의 레지스트리 이름을 알 수 없어 삭제할 수 없습니다."));
        return;
    }
    if (CheckProgramRunning())
        return;

    // This branch returns on every path, so one press never performs both deletions.
    if (wholeApp) {
        if (shell::MsgYesNo(QStringLiteral("이 부분은 ") + m_facts.displayName +
                            QStringLiteral("의 전체 레지스트리를 삭제 합니다.") + kCrLf + kCrLf +
                            QStringLiteral("개발자 및 상담원들도 주의 하여 삭제 하여 주십시요.     ") + kCrLf + kCrLf +
                            QStringLiteral("삭제하시겠습니까?")) != shell::vbYes)
            return;
        if (DeleteSettingsApp(m_facts.regiProgram))
            shell::MsgInfo(m_facts.regiProgram + QStringLiteral("의 전체레지스트리가 삭제 되었습니다"));
        else
            shell::MsgWarn(m_facts.regiProgram + QStringLiteral("의 레지스트리를 삭제하지 못했습니다."));
        return;
    }

    if (shell::MsgYesNo(QStringLiteral("레지스트리의 값을 함부로 삭제 하시면     ") + kCrLf + kCrLf +
                        QStringLiteral("프로그램이 실행안 될 수도 있습니다.     ") + kCrLf + kCrLf +
                        QStringLiteral("저희 상담원과 상의후 필요시에만  삭제를 하여 주십시요.     ") + kCrLf + kCrLf +
                        QStringLiteral("삭제하시겠습니까?")) != shell::vbYes)
        return;
    // The returned names are what the message lists, one to a line; an empty list means there was
    // nothing to delete.
    const QStringList deleted = DeleteDbPathEntries(m_facts);
    if (deleted.isEmpty())
        shell::MsgInfo(QStringLiteral("삭제할 레지스트리 값이 없습니다."));
    else
        shell::MsgInfo(QStringLiteral("삭제되었습니다.") + kCrLf + kCrLf + deleted.join(kCrLf));
}

void FrmMain::btnHomePage_Click(int index)
{
    // Handled before the table: this page needs an account, so FrmLogin asks for it and opens the
    // page itself.
    if (index == 6) {
        if (shell::MsgYesNo(QStringLiteral("제품 A/S요청답변을 사용 하시려면") + kCrLf +
                                QStringLiteral("로그인을 하셔야 합니다.") + kCrLf + kCrLf +
                                QStringLiteral("로그인 하시겠습니까?"),
                            {}, true) != shell::vbYes)
            return;
        FrmLogin login(this);
        login.exec();
        return;
    }
    // Each index occurs once in the table, so at most one page is opened, and an index without an
    // entry, such as 7, does nothing.
    for (const Link& link : kLinks) {
        if (link.index == index)
            shell::GoURL(shell::Install().webHost + QString::fromUtf8(link.path), QString::fromUtf8(link.question),
                         false);
    }
}

void FrmMain::btnRegBackup_Click()
{
    const QString name = cmbReg->currentText();
    if (name.isEmpty()) {
        shell::MsgInfo(QStringLiteral("환경설정을 복원할 파일이 없습니다.  "));
        return;
    }
    // The text can be typed freely and is joined to the backup folder below, so anything but a
    // bare file name has to be refused before the path is built.
    if (!IsPlainFileName(name)) {
        shell::MsgWarn(QStringLiteral("환경설정 파일은 DBS 폴더 안의 파일 이름으로만 고를 수 있습니다.") + kCrLf +
                       name);
        return;
    }
    if (CheckProgramRunning())
        return;
    const RestoreResult result = RegLogRead(RegBackupFolder() + QLatin1Char('/') + name);
    // Shows at most 20 errors: 25 give the first 20 and a line with "...", exactly 20 give no such
    // line. Errors do not end the command; the summary follows, and its kind depends on `readable`
    // alone, so a readable file with some errors brings a warning and then a plain message.
    if (!result.errors.isEmpty())
        shell::MsgWarn(result.errors.mid(0, 20).join(kCrLf) +
                       (result.errors.size() > 20 ? kCrLf + QStringLiteral("...") : QString()));
    if (result.readable)
        shell::MsgInfo(RestoreSummary(result));
    else
        shell::MsgWarn(RestoreSummary(result));
}

void FrmMain::TessalyUp_Click()
{
    const QString reinstaller = FindReinstaller();
    if (reinstaller.isEmpty()) {
        shell::MsgPlain(QStringLiteral("Tessaly(Tessaly재설치.exe)를 찾을 수 없습니다."), kToolTitle);
        return;
    }
    if (!platform::Shell().startProgram(reinstaller, {})) {
        shell::MsgPlain(QStringLiteral("Tessaly(Tessaly재설치.exe)를 실행할 수 없습니다."), kToolTitle);
        return;
    }
    // Reached only once the reinstaller has started; after either failure the window stays open.
    // Closing also deletes the window, so this stays the last step.
    close();
}

} // namespace support
