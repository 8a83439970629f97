/*
 * Builds the main window: an MDI area with menu, toolbar and status bar, whose commands open child
 * windows by name or start backup, update and dialogs. The constructor only assembles the parts;
 * load() fills them, starts the clock, shows the window and opens the customer register. Leaving
 * always goes through closeEvent(), which settles the backup question, closes the children and at
 * the end emits unloaded(). backup() and reinstall() therefore only note what they want in a
 * member and call close().
 */
#include "frame/frmMain.h"

#include "frame/FrmSkill.h"
#include "frame/frmAbout.h"
#include "frame/frmCngPwd.h"
#include "frame/modBackUp.h"
#include "shell/db/InstallSettings.h"
#include "shell/db/modMDB_Func.h"
#include "shell/rules/Clock.h"
#include "shell/rules/DateInput.h"
#include "shell/startup/modMain.h"
#include "shell/ui/CheckSched.h"
#include "shell/ui/ChildWindows.h"
#include "shell/ui/Twips.h"
#include "shell/ui/modBasic.h"
#include "shell/ui/modCommonLook.h"
#include "shell/ui/modCompileEnv.h"
#include "shell/ui/modFrmCtrl.h"
#include "shell/ui/modGoURL.h"
#include "shell/ui/modMsgBox.h"
#include "shell/ui/modReInst.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace shell {
namespace {

// Names under which ShowChildWindow() is asked for the child windows; a changed spelling here must
// match the name the window is registered with.
const QString kCustomerRegister = QStringLiteral("FBCust_admin");
const QString kSmsReport = QStringLiteral("FrmSMSRpt1");
const QString kCashBook = QStringLiteral("FrmCash_save");
const QString kSchedule = QStringLiteral("FrmSchedule");
const QString kSuggestion = QStringLiteral("FrmSkill");

struct ToolButtonDef
{
    const char* key;
    const char* picture;
};

// The key does four jobs: it is the caption, the action's data, part of the button's object name
// and the word toolbarCommand() compares, so it must be changed there as well.
const ToolButtonDef kToolButtons[] = {
    {"고객관리", "customers"}, {"발송내역", "sentlog"},    {"입출관리", "cashbook"}, {"스케줄", "schedule"},
    {"자료백업", "backup"},    {"개선건의", "suggestion"}, {"종료", "exit"},
};

QAction* addItem(QMenu* menu, const char* name, const QString& text)
{
    QAction* a = menu->addAction(text);
    a->setObjectName(QLatin1String(name));
    return a;
}

QLabel* addPanel(QStatusBar* bar, const char* name, int stretch)
{
    auto* label = new QLabel(bar);
    label->setObjectName(QLatin1String(name));
    label->setFrameShape(QFrame::StyledPanel);
    label->setFrameShadow(QFrame::Sunken);
    // Permanent widgets stay visible while a temporary status message is shown. A stretch of 0
    // keeps a panel at its own width; the database panel with 1 takes the remaining room.
    bar->addPermanentWidget(label, stretch);
    return label;
}

} // namespace

frmMain::frmMain(QWidget* parent) : QMainWindow(parent)
{
    // Paired with the destructor, which takes the registration back.
    SetMainWindow(this);
    setObjectName(QStringLiteral("frmMain"));
    setAttribute(Qt::WA_DeleteOnClose);
    // What a restored window shows.
    setGeometry(TwipsRect(165, 735, 13530, 8520));

    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("mdiArea"));
    // A child window larger than the work area is scrolled to, not cut off.
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdi);

    // Needs m_mdi, because the window menu is filled at once from its list of child windows.
    buildMenus();
    buildToolbar();
    buildStatusBar();
    RegisterChildWindow(kSuggestion, [] { return new FrmSkill; });
    // Comes after buildMenus(), since findChild() can find the home-page action only once it
    // exists. The background menu uses m_background only when an entry is chosen, so it may be
    // built earlier.
    m_background = new MainBackground(this, m_mdi, findChild<QAction*>(QStringLiteral("mnuHomePage")));
}

frmMain::~frmMain()
{
    // Clears the registration only if it still points to this window, so one made by another
    // window since then survives.
    if (MainWindow() == this)
        SetMainWindow(nullptr);
}

QString frmMain::caption()
{
    return QStringLiteral("VelsaSoft Parlen Ver.%1.%2.%3           홈페이지 - %4")
        .arg(ORVANE_VERSION_MAJOR)
        .arg(ORVANE_VERSION_MINOR)
        .arg(ORVANE_VERSION_PATCH)
        .arg(Install().webHost);
}

void frmMain::buildMenus()
{
    QMenuBar* bar = menuBar();

    QMenu* tools = bar->addMenu(QStringLiteral("보조관리(&T)"));
    tools->setObjectName(QStringLiteral("mnuTool"));
    connect(addItem(tools, "mnuCngLoginPwd", QStringLiteral("로그인 암호변경")), &QAction::triggered, this,
            &frmMain::changePassword);
    tools->addSeparator()->setObjectName(QStringLiteral("mnuBar10"));
    connect(addItem(tools, "mnuCash", QStringLiteral("입출금 관리")), &QAction::triggered, this,
            [this] { showChild(kCashBook); });
    connect(addItem(tools, "mnuSchedule", QStringLiteral("스케줄 관리")), &QAction::triggered, this,
            [this] { showChild(kSchedule); });
    tools->addSeparator()->setObjectName(QStringLiteral("mnuBar20"));

    QMenu* bg = tools->addMenu(QStringLiteral("바탕화면 설정"));
    bg->menuAction()->setObjectName(QStringLiteral("mnuTool_bgsetup_root"));
    // nullptr stands for a separator and uses up no number. The entries thus count 1 and 2, then 3
    // to 5, then 6 and 7: "배경색 변경" is command 6 although it is the eighth element. MainBGSetup()
    // receives these numbers, so reordering the list changes what each entry does.
    const char* bgItems[] = {"Logo 타일형 배치", "Logo 가운데 배치", nullptr, "Logo 이미지 변경",
                             "Logo 없애기",      "Logo 기본 이미지", nullptr, "배경색 변경",
                             "기본 배경색"};
    int number = 1;
    for (const char* text : bgItems) {
        if (!text) {
            bg->addSeparator();
            continue;
        }
        QAction* a = bg->addAction(QString::fromUtf8(text));
        // A copy for the lambda to capture; number itself goes on counting.
        const int command = number++;
        a->setObjectName(QStringLiteral("mnuTool_bgsetup%1").arg(command));
        connect(a, &QAction::triggered, this, [this, command] { m_background->MainBGSetup(command); });
    }

    connect(addItem(tools, "mnuBackup", QStringLiteral("자료백업")), &QAction::triggered, this, &frmMain::backup);
    tools->addSeparator()->setObjectName(QStringLiteral("mnuTool_Bar"));
    connect(addItem(tools, "mnuReInstall", QStringLiteral("최신버전 업데이트")), &QAction::triggered, this,
            &frmMain::reinstall);

    QAction* request = bar->addAction(QStringLiteral("개선건의(&Q)"));
    request->setObjectName(QStringLiteral("mnuRequest"));
    connect(request, &QAction::triggered, this, [this] { showChild(kSuggestion); });
    QAction* support = bar->addAction(QStringLiteral("원격지원(&E)"));
    support->setObjectName(QStringLiteral("mnuSupport"));
    connect(support, &QAction::triggered, this, [] { GoRemoteSupport(); });
    QAction* aboutAction = bar->addAction(QStringLiteral("About"));
    aboutAction->setObjectName(QStringLiteral("mnuAbout"));
    connect(aboutAction, &QAction::triggered, this, &frmMain::about);
    QAction* home = bar->addAction(QStringLiteral("홈페이지(&H)"));
    home->setObjectName(QStringLiteral("mnuHomePage"));
    connect(home, &QAction::triggered, this, [] { GoHomePage(); });

    m_mnuWindow = bar->addMenu(QStringLiteral("창(&W)"));
    m_mnuWindow->setObjectName(QStringLiteral("mnuWindow"));
    connect(m_mnuWindow, &QMenu::aboutToShow, this, &frmMain::fillWindowMenu);
    // Filled once here, so the menu is not empty before it is first opened.
    fillWindowMenu();

    QAction* exit = bar->addAction(QStringLiteral("종료(&X)"));
    exit->setObjectName(QStringLiteral("mnuExit"));
    connect(exit, &QAction::triggered, this, &QWidget::close);
}

void frmMain::fillWindowMenu()
{
    // Rebuilt at each opening, so titles, order and the tick are current. clear() also deletes the
    // old actions, which belong to the menu alone, and their connections with them.
    m_mnuWindow->clear();
    connect(addItem(m_mnuWindow, "mnuWindow_AllClose", QStringLiteral("모든 창 닫기(&C)")), &QAction::triggered, this,
            [this] { UnloadAllFormsExcept(objectName()); });
    const QList<QMdiSubWindow*> windows = m_mdi->subWindowList();
    if (!windows.isEmpty())
        m_mnuWindow->addSeparator();
    int n = 1;
    for (QMdiSubWindow* sub : windows) {
        // The ampersand makes the number's first digit the access key: the second window reads "&2
        // title" and answers to 2.
        QAction* a = m_mnuWindow->addAction(QStringLiteral("&%1 %2").arg(n++).arg(sub->windowTitle()));
        a->setCheckable(true);
        a->setChecked(sub == m_mdi->activeSubWindow());
        // The child window may be gone before the entry is chosen; QPointer then turns null and
        // the click does nothing.
        connect(a, &QAction::triggered, this, [sub = QPointer<QMdiSubWindow>(sub)] {
            if (sub && sub->widget())
                FormFocus(sub->widget());
        });
    }
}

void frmMain::buildToolbar()
{
    m_toolbar = addToolBar(QStringLiteral("Toolbar1"));
    m_toolbar->setObjectName(QStringLiteral("Toolbar1"));
    m_toolbar->setMovable(false);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    for (const ToolButtonDef& def : kToolButtons) {
        const QString key = QString::fromUtf8(def.key);
        QAction* a = m_toolbar->addAction(Artwork(def.picture), key);
        a->setData(key);
        m_toolbar->widgetForAction(a)->setObjectName(QStringLiteral("btn_") + key);
        connect(a, &QAction::triggered, this, [this, key] { toolbarCommand(key); });
    }
    // The title panel keeps to the right end of the toolbar whatever its width.
    auto* spacer = new QWidget(m_toolbar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_toolbar->addWidget(spacer);
    m_pnlUserName = new QLabel(QString::fromLatin1(kProgramTitle), m_toolbar);
    m_pnlUserName->setObjectName(QStringLiteral("pnlUserName"));
    m_pnlUserName->setAlignment(Qt::AlignCenter);
    m_pnlUserName->setFixedSize(TwipsToPixelsX(3885), TwipsToPixelsY(540));
    m_toolbar->addWidget(m_pnlUserName);
}

void frmMain::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    m_panelDate = addPanel(bar, "pnlDate", 0);
    m_panelWeekday = addPanel(bar, "pnlWeekday", 0);
    m_panelTime = addPanel(bar, "pnlTime", 0);
    m_panelDB = addPanel(bar, "pnlDBName", 1);
    m_panelDB->setText(QStringLiteral("DB Name"));
    m_clock = new QTimer(this);
    // Only connected here; load() starts the timer and closeEvent() stops it.
    connect(m_clock, &QTimer::timeout, this, &frmMain::refreshClock);
}

void frmMain::refreshClock()
{
    const QDateTime now = Now();
    m_panelDate->setText(now.date().toString(QStringLiteral("yyyy-MM-dd")));
    m_panelTime->setText(ClockText(now.time()));
}

// To be called once after construction, when g_sDBFile is set and unloaded() is connected.
void frmMain::load()
{
    setWindowTitle(caption());
    m_panelWeekday->setText(GetWeekdayName(Today(), true));
    m_panelDB->setText(g_sDBFile);
    // Called directly first, because the timer's first tick comes a second later and the panels
    // would stay blank until then.
    refreshClock();
    m_clock->start(1000);
    SetUserPanelStyle(m_pnlUserName);
    QApplication::setWindowIcon(Artwork("program"));
    setWindowIcon(QApplication::windowIcon());
    m_background->LoadMainBG(true);

    showMaximized();
    CheckSched();
    // Comes after showMaximized(), so the register opens in a work area that is already on screen.
    showChild(kCustomerRegister);
}

void frmMain::toolbarCommand(const QString& key)
{
    // Compares with the keys of kToolButtons; a key without a branch here does nothing.
    if (key == QStringLiteral("고객관리"))
        showChild(kCustomerRegister);
    else if (key == QStringLiteral("발송내역"))
        showChild(kSmsReport);
    else if (key == QStringLiteral("입출관리"))
        showChild(kCashBook);
    else if (key == QStringLiteral("스케줄"))
        showChild(kSchedule);
    else if (key == QStringLiteral("자료백업"))
        backup();
    else if (key == QStringLiteral("개선건의"))
        showChild(kSuggestion);
    else if (key == QStringLiteral("종료"))
        close();
}

void frmMain::showChild(const QString& name)
{
    ShowChildWindow(m_mdi, name);
}

void frmMain::changePassword()
{
    frmCngPwd dialog(this);
    dialog.exec();
}

void frmMain::about()
{
    frmAbout box(this);
    box.exec();
}

void frmMain::reinstall()
{
    // A false result means no update is under way, so the program stays open.
    if (!GoReInst(QStringLiteral("DBS"), QStringLiteral("verevuda.exe")))
        return;
    // Set before close(), because closeEvent() runs inside that call and uses the flag to leave
    // out the automatic backup.
    m_bClosingForUpdate = true;
    close();
}

void frmMain::backup()
{
    // Any g_iCSType other than 0 gets only the message; neither a backup nor an exit follows.
    if (g_iCSType != 0) {
        MsgInfo(QStringLiteral("이기능은 서버에서만 가능합니다."));
        return;
    }
    // Only prepares the backup. It starts in closeEvent() after the database has been closed, and
    // without a prepared backup the window stays open.
    m_pendingBackup = PrepareBackUp(0, false, g_sDBPath + QLatin1Char('/'));
    if (m_pendingBackup)
        close();
}

// Closes the children one by one and stops at the first that refuses; those closed before it stay
// closed.
bool frmMain::closeChildren()
{
    for (QMdiSubWindow* sub : m_mdi->subWindowList()) {
        if (!sub->close())
            return false;
    }
    return true;
}

void frmMain::closeEvent(QCloseEvent* event)
{
    // After a completed exit further close events are simply accepted, so the backup and
    // unloaded() cannot happen twice.
    if (m_unloaded) {
        event->accept();
        return;
    }
    // Taking the request out of the member also empties it. If a child then refuses to close, a
    // later exit does not carry out this old request but asks ExecBackUpAuto() afresh.
    std::optional<PendingBackUp> backup = std::exchange(m_pendingBackup, std::nullopt);
    // The automatic backup is considered only for an ordinary exit. One requested from the menu is
    // already prepared, and an update leaves without it.
    if (!backup && !m_bClosingForUpdate) {
        ExitDecision decision = ExecBackUpAuto(g_sDBPath + QLatin1Char('/'));
        // The decision can also call off the exit; nothing has been closed at this point, so the
        // program simply goes on.
        if (!decision.closes) {
            event->ignore();
            return;
        }
        backup = std::move(decision.backup);
    }
    // A window that refuses to close cancels the exit and the backup with it.
    if (!closeChildren()) {
        event->ignore();
        return;
    }
    // From here on the exit can no longer be cancelled, which is why the clock runs until now.
    m_clock->stop();
    UnloadAllFormsExcept(objectName());
    m_unloaded = true;
    event->accept();
    if (backup) {
        // The tool copies the database file: only a closed one.
        DBTerminate();
        StartBackUp(*backup);
    }
    // Comes last, because the slot set up at the start shuts the program down and ends the event
    // loop.
    emit unloaded();
}

} // namespace shell
