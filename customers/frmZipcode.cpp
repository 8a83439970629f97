/*
 * Shows the postal-code search window and hands the chosen code and address to the shell's lookup.
 * One window is kept for the whole run; Register gives the shell a factory whose adapter clears it
 * at the start of each use and hides it at the end. A search runs through RefreshSheet into the
 * list, and TakeRow copies a row into m_post and m_addr, which the adapter reads afterwards. An
 * update closes the connection, downloads and installs a new database and opens the connection
 * again, whatever the outcome.
 */
#include "customers/frmZipcode.h"

#include "customers/PostalDb.h"
#include "customers/PostalDownload.h"
#include "grid/fpSpread.h"
#include "grid/modSpread60.h"
#include "platform/gui/DialogKeys.h"
#include "shell/db/InstallSettings.h"
#include "shell/db/modMDB_Func.h"
#include "shell/startup/modMain.h"
#include "shell/ui/SSPanel.h"
#include "shell/ui/Twips.h"
#include "shell/ui/modCommonLook.h"
#include "shell/ui/modFrmCtrl.h"
#include "shell/ui/modMsgBox.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QShortcut>

namespace customers {
namespace {

// A QPointer turns null when the window is deleted, so Instance can create a new one.
QPointer<frmZipcode> g_instance;

// The window as the shell's lookup uses it: each use loads it afresh and
// unloads it at the end.
class ZipLookupAdapter : public shell::ZipLookup
{
public:
    explicit ZipLookupAdapter(frmZipcode* frm) : m_frm(frm) { m_frm->Load(); }
    ~ZipLookupAdapter() override
    {
        // The window is hidden, not deleted, so its database connection stays open for the next
        // use. The pointer is null if the window was destroyed first, as at the program's end.
        if (m_frm)
            m_frm->hide();
    }
    int initForm(const QString& sData) override { return m_frm->InitForm(sData); }
    QString post() const override { return m_frm->Post(); }
    QString addr() const override { return m_frm->Addr(); }
    void showModal(QWidget* owner) override
    {
        // The window may still be the active one from its last use.
        shell::ShowModalOwned(m_frm, owner == m_frm.data() ? nullptr : owner);
    }

private:
    QPointer<frmZipcode> m_frm;
};

} // namespace

frmZipcode::frmZipcode(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmZipcode"));
    setWindowTitle(QStringLiteral("우편번호 검색"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* label = new shell::SSPanel(QStringLiteral("읍/면/동"), this);
    label->setObjectName(QStringLiteral("pnlLabel_2"));
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(shell::TwipsRect(120, 120, 1200, 330));
    txtInput = new QLineEdit(this);
    txtInput->setObjectName(QStringLiteral("txtInput"));
    txtInput->setGeometry(shell::TwipsRect(1350, 120, 2100, 330));
    auto* hint = new QLabel(QStringLiteral("(읍/면/동을 입력하세요.)"), this);
    hint->setObjectName(QStringLiteral("Label1"));
    hint->setGeometry(shell::TwipsRect(3540, 150, 2700, 285));
    btnSel = new QPushButton(QStringLiteral("선택 &S"), this);
    btnSel->setObjectName(QStringLiteral("btnSel"));
    btnSel->setGeometry(shell::TwipsRect(6360, 90, 1080, 390));
    btnClose = new QPushButton(QStringLiteral("닫기 &C"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setGeometry(shell::TwipsRect(7530, 90, 1080, 390));
    spList = new grid::fpSpread(this);
    spList->setObjectName(QStringLiteral("spList"));
    spList->setGeometry(shell::TwipsRect(120, 600, 8490, 4400));
    btnDBUpdate = new QPushButton(QStringLiteral("최신 우편번호 업그레이드"), this);
    btnDBUpdate->setObjectName(QStringLiteral("btnDBUpdate"));
    btnDBUpdate->setGeometry(shell::TwipsRect(5610, 5100, 3000, 390));
    setFixedSize(shell::TwipsRect(0, 0, 8730, 5610).size());

    // An auto-default button would be pressed by Enter, which here starts a search or takes a row.
    btnSel->setAutoDefault(false);
    btnClose->setAutoDefault(false);
    btnDBUpdate->setAutoDefault(false);
    // Tab: the search word and the list under it, then the buttons.
    platform::SetTabChain({txtInput, spList, btnSel, btnClose, btnDBUpdate});
    connect(btnSel, &QPushButton::clicked, this, &frmZipcode::Choose);
    connect(btnClose, &QPushButton::clicked, this, &frmZipcode::reject);
    connect(btnDBUpdate, &QPushButton::clicked, this, &frmZipcode::UpdatePostDb);
    // Row 0 holds the headings, so a double click there chooses nothing.
    connect(spList, &grid::fpSpread::DblClick, this, [this](int, int row) {
        if (row > 0)
            Choose();
    });
    txtInput->installEventFilter(this);
    spList->installEventFilter(this);
    auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), this);
    connect(f3, &QShortcut::activated, txtInput, [this] { txtInput->setFocus(Qt::ShortcutFocusReason); });
    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    connect(f5, &QShortcut::activated, this, &frmZipcode::Search);

    DesignSheet();
    shell::CommonFormDesign(this, true);
    // A failure is reported to the user inside OpenPostDb and leaves the connection closed;
    // Instance asks for that state after construction.
    OpenPostDb();
}

frmZipcode::~frmZipcode() = default;

frmZipcode* frmZipcode::Instance()
{
    if (!g_instance) {
        auto* frm = new frmZipcode;
        // A window without its database is discarded and not remembered, so the next lookup tries
        // again, for example after the file has been put in place.
        if (!frm->IsDbOpen()) {
            delete frm;
            return nullptr;
        }
        g_instance = frm;
        // Deletes the window while the application object still exists, as widgets must not
        // outlive it.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { DestroyInstance(); });
    }
    return g_instance;
}

void frmZipcode::DestroyInstance()
{
    delete g_instance.data();
}

void frmZipcode::Register()
{
    shell::SetZipLookupFactory([]() -> std::unique_ptr<shell::ZipLookup> {
        frmZipcode* frm = Instance();
        // No lookup is offered when the database could not be opened.
        if (!frm)
            return nullptr;
        return std::make_unique<ZipLookupAdapter>(frm);
    });
}

bool frmZipcode::OpenPostDb()
{
    const QString file = shell::ZipDatabasePath();
    if (!QFile::exists(file)) {
        shell::MsgWarn(QStringLiteral("우편번호 DB를 찾을 수 없습니다.") + QStringLiteral("\r\n") + file);
        return false;
    }
    if (!shell::OpenConnection(m_conn, file, QString()))
        return false;
    // A damaged or hostile file must not keep a search running for good.
    m_deadline.attach(m_conn.handle());
    return true;
}

void frmZipcode::DesignSheet()
{
    spList->SetMaxCols(5);
    const char* const headings[] = {"우편번호", "시/도", "구/군", "동/면", "번지"};
    const double widths[] = {8, 8, 14, 16, 14};
    for (int c = 1; c <= 5; ++c) {
        // Columns count from 1 and the arrays from 0; row 0 is the heading row.
        spList->SetText(c, 0, QString::fromUtf8(headings[c - 1]));
        spList->SetColWidth(c, widths[c - 1]);
    }
    spList->SetLock(grid::SpreadAll, grid::SpreadAll, true);
    spList->SetOperationMode(3);
    spList->SetOddEvenRowColor(Qt::white, Qt::black, QColor(245, 245, 245), Qt::black);
    spList->setCursor(Qt::ArrowCursor);
    spList->SetMaxRows(0);
}

void frmZipcode::Load()
{
    // The window is reused, so the last choice has to go; otherwise a lookup that is closed
    // without a choice would return the previous address.
    m_post.clear();
    m_addr.clear();
    txtInput->clear();
    spList->SetMaxRows(0);
}

void frmZipcode::RefreshSheet()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Emptied first, so that a failed or interrupted search leaves zero rows. Callers read
    // MaxRows() as the result and treat a failure like a search without matches.
    spList->SetMaxRows(0);
    const Statement st = PostalSearch(txtInput->text());
    shell::RecordsetPtr rs;
    // Every search gets the full time anew.
    m_deadline.restart(limits.searchTimeMs);
    if (m_conn.isOpen() && shell::OpenConnRS(m_conn, rs, st.sql, st.params)) {
        spList->LoadRecordset(*rs);
        spList->SetMaxRows(rs->recordCount());
    }
    shell::CloseRS(rs);
    QApplication::restoreOverrideCursor();
}

// Searches without showing the window and returns 0 when there is nothing to take, 1 when a single
// match was taken, and 2 when the user has to choose. For "135-080" with one stored row "135080",
// the list gets one row, TakeRow(1) sets m_post to "135-080", and the result is 1.
int frmZipcode::InitForm(const QString& sData)
{
    // An empty word would list the entire table, so the query is skipped and the choice is left to
    // the window.
    if (sData.isEmpty())
        return 2;
    txtInput->setText(sData);
    RefreshSheet();
    const int rows = spList->MaxRows();
    if (rows == 0)
        return 0;
    if (rows >= 2)
        return 2;
    if (!TakeRow(1)) {
        shell::MsgInfo(QStringLiteral("데이터에 문제가 있어 우편번호를 찾을 수 없습니다."));
        return 0;
    }
    return 1;
}

bool frmZipcode::TakeRow(int row)
{
    // Row 0 is the heading and is refused, as is a row past the end.
    if (row <= 0 || row > spList->MaxRows())
        return false;
    const QString code = spList->Text(1, row);
    if (code.isEmpty())
        return false;
    // Both values are set after the checks, so a refused row leaves the earlier choice as it was.
    // The address takes columns 2 to 4; the fifth, BUNJI, is left out.
    m_post = PostFormOf(code);
    m_addr = AddressOf(spList->Text(2, row), spList->Text(3, row), spList->Text(4, row));
    return true;
}

void frmZipcode::Choose()
{
    // accept() closes the window with the choice stored; without a usable row the window stays
    // open.
    if (TakeRow(spList->ActiveRow()))
        accept();
    else
        shell::MsgInfo(QStringLiteral("리스트에서 선택하세요."));
}

void frmZipcode::Search()
{
    const QString word = txtInput->text();
    // RefreshSheet would answer an empty word with all rows, so it is stopped here.
    if (word.isEmpty()) {
        shell::MsgInfo(QStringLiteral("검색어를 입력하세요."));
        return;
    }
    RefreshSheet();
    if (spList->MaxRows() > 0) {
        // Makes the first match active and focuses the list, so a second Enter chooses it.
        spList->SetActiveCell(1, 1);
        spList->setFocus();
    } else {
        shell::MsgInfo(QStringLiteral("'") + word + QStringLiteral("' 를 찾을 수 없습니다."));
        txtInput->setFocus();
    }
}

void frmZipcode::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_conn.isOpen()) {
        // Queued, so that the window is rejected after it has been shown and not in the middle of
        // it. The connection can be closed here when reopening it after an update failed.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    // Rows are already there when InitForm found several matches; the user can then choose at
    // once.
    if (spList->MaxRows() > 0) {
        spList->SetActiveCell(1, 1);
        spList->setFocus();
    } else {
        txtInput->setFocus();
    }
}

void frmZipcode::keyPressEvent(QKeyEvent* event)
{
    // Enter belongs to the search box and the list; it never closes the window.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;
    // Other keys keep the dialog's usual behaviour; Escape, for instance, rejects it.
    QDialog::keyPressEvent(event);
}

bool frmZipcode::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == txtInput)
                Search();
            else if (watched == spList && spList->ActiveRow() > 0)
                Choose();
            // Enter is consumed even when the list has no active row, so neither the widget nor
            // the dialog acts on it.
            return true;
        }
    } else if (event->type() == QEvent::FocusIn && watched == txtInput) {
        // The filter sees the event before the box does, and a mouse press would clear a selection
        // made now, so selecting is put off until both are handled.
        QMetaObject::invokeMethod(txtInput, &QLineEdit::selectAll, Qt::QueuedConnection);
    }
    return QDialog::eventFilter(watched, event);
}

QString frmZipcode::UpdateUrl()
{
    return QStringLiteral("http://") + shell::Install().webHost + QStringLiteral("/download/zipcode/adozip/dbPost.zip");
}

bool frmZipcode::DownloadFile(const QString& url, const QString& localFile)
{
    QProgressDialog progress(QStringLiteral("우편번호 DB를 내려받는 중입니다..."), QStringLiteral("취소"), 0, 0, this);
    progress.setObjectName(QStringLiteral("prgDownload"));
    progress.setWindowTitle(shell::g_sAppTitle);
    progress.setWindowModality(Qt::ApplicationModal);
    // With the automatic reset and close, the dialog would vanish as soon as the value reached the
    // maximum, before the download had returned.
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    progress.setMinimumDuration(0);
    progress.show();
    DownloadOptions options;
    options.timeoutMs = limits.idleTimeoutMs;
    options.totalTimeoutMs = limits.totalTimeoutMs;
    options.maxBytes = limits.maxDownloadBytes;
    options.progress = [&progress](qint64 received, qint64 total) {
        // Counted in units of 1024 bytes to stay within int: 64 MiB gives 65536. An unknown total
        // arrives as -1 and sets the maximum to 0, which shows a busy bar without a percentage.
        progress.setMaximum(total > 0 ? int(total / 1024) : 0);
        progress.setValue(int(received / 1024));
    };
    options.cancelled = [&progress] { return progress.wasCanceled(); };
    // The qualification is needed because this member hides the free function of the same name.
    // The callbacks refer to `progress`, which lives until the call has returned.
    return customers::DownloadFile(url, localFile, options);
}

void frmZipcode::UpdatePostDb()
{
    if (shell::MsgYesNo(QStringLiteral("정말 최신 우편번호로 업그레이드 하시겠습니까?\r\n\r\n컴퓨터환경에 따라 수분의 "
                                       "시간이 소요될수 있으며,\r\n업그레이드 도중 다른작업은 할 수 없습니다.")) !=
        shell::vbYes)
        return;
    // The rows come from the database about to be replaced. The connection is closed as well,
    // since an open one would go on reading the old file after the rename.
    spList->SetMaxRows(0);
    m_conn.close();

    const QString db = shell::ZipDatabasePath();
    const QString archive = shell::ProgramPath(QStringLiteral("DBS/dbPost.zip"));
    bool installed = false;
    if (DownloadFile(UpdateUrl(), archive) && QFile::exists(archive))
        installed = InstallPostArchive(archive, db, limits) == PostInstall::Installed;
    // The archive is removed after success and failure alike.
    QFile::remove(archive);
    if (installed)
        shell::MsgInfo(QStringLiteral("우편번호 최신 업그레이드가 정상적으로 완료 되었습니다."));
    else
        shell::MsgInfo(QStringLiteral("우편번호 최신 업그레이드 실패하였습니다."));
    // Opens the new database, or the previous one if the installation failed. Should this fail
    // too, searches find nothing and the window rejects itself when it is next shown.
    OpenPostDb();
}

} // namespace customers
