/*
 * Runs the customer register window: filters, a grid of matching customers, and commands that act
 * on the current row or the marked ones. A query checks the field being edited, collects the
 * filters into a RegisterQuery and streams the rows into the grid; column 20 holds the seq by
 * which later commands find their record. SyncUpdateCust copies an editor's fields back into the
 * grid without a new query. The mark count and row colours are kept by m_marks, so a new listing
 * has to be followed by its Reset.
 */
#include "customers/FBCust_admin.h"

#include "controls/DateBox.h"
#include "controls/HCDate.h"
#include "controls/HCTerm.h"
#include "controls/HCText.h"
#include "customers/CustomerMarks.h"
#include "customers/CustomerTables.h"
#include "customers/MonthDayBox.h"
#include "customers/frmZipcode.h"
#include "grid/fpSpread.h"
#include "grid/modExcel_sp.h"
#include "grid/modSpread60.h"
#include "grid/print/cFpPreview.h"
#include "platform/gui/DialogKeys.h"
#include "shell/db/modMDB_Func.h"
#include "shell/rules/Clock.h"
#include "shell/startup/modMain.h"
#include "shell/ui/ChildWindows.h"
#include "shell/ui/Twips.h"
#include "shell/ui/modComboBox.h"
#include "shell/ui/modCommonLook.h"
#include "shell/ui/modFloatMsg.h"
#include "shell/ui/modFormIni.h"
#include "shell/ui/modFrmCtrl.h"
#include "shell/ui/modMsgBox.h"
#include "shell/ui/modOptionBtn.h"
#include "sms/ComposerHandOff.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTimer>

namespace customers {
namespace {

// Twips; the register opens centred on the main frame's width.
constexpr int kDesignedWidth = 15300;

// Grid columns 2 to 20 in the order of the query's fields.
QList<int> QueryColumns()
{
    // Column 1 is left out because it holds the marks, so field n of the SELECT (from 0) lands in
    // column n + 2.
    QList<int> cols;
    for (int c = 2; c <= 20; ++c)
        cols << c;
    return cols;
}

} // namespace

FBCust_admin::FBCust_admin(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FBCust_admin"));
    setWindowTitle(QStringLiteral("고객관리"));
    resize(shell::TwipsRect(0, 0, kDesignedWidth, 9075).size());
    shell::SetStandardMinSize(this);
    buildTopStrip();
    buildFilterStrip();
    buildGroupStrip();
    buildList();
    m_marks = std::make_unique<CustomerMarks>(*spList);
    shell::CommonFormDesign(this, true);
    DesignSheet();

    const QString today = shell::Today().toString(QStringLiteral("MM-dd"));
    for (MonthDayBox* box : txtDate)
        box->setText(today);
    for (controls::HCTerm* term : hmDate)
        term->ToDay();
    m_reloading = true;
    for (int i = 0; i < 2; ++i)
        shell::FillGroupCombo(cboGroup[size_t(i)], i, 0, true);
    m_reloading = false;
    // Connected only after the dates and group lists have their first values, so that filling them
    // starts no query and moves no filter option.
    connectEvents();
    new shell::FormLayoutKeeper(this, {}, shell::CentredAtTop(kDesignedWidth));

    // Tab runs through the filters row by row (each option before its boxes), the group lists and the
    // list, then the buttons; the window opens in the customer name.
    QList<QWidget*> order{Option1[0], txtName,    Option1[2],  txtDate[2],  txtDate[3], Option1[4], hmDate[0],
                          Option1[1], txtDate[0], txtDate[1],  Option1[3],  txtDate[4], txtDate[5], Option1[5],
                          hmDate[1],  chkAll,     cboGroup[0], cboGroup[1], spList,     btnQuery,   btnSend};
    for (QPushButton* b : cmdCaln)
        order << b;
    order << btnRefresh[0] << btnRefresh[1] << btnAdd << btnEdit << btnDel << btnPrint << btnExcel << btnClose;
    platform::SetTabChain(order);
    txtName->setFocus();
}

FBCust_admin::~FBCust_admin() = default;

void FBCust_admin::connectEvents()
{
    connect(btnAdd, &QPushButton::clicked, this, &FBCust_admin::AddCustomer);
    connect(btnEdit, &QPushButton::clicked, this, &FBCust_admin::EditCustomer);
    connect(btnDel, &QPushButton::clicked, this, &FBCust_admin::DeleteCustomer);
    connect(btnPrint, &QPushButton::clicked, this, &FBCust_admin::PrintList);
    connect(btnExcel, &QPushButton::clicked, this, &FBCust_admin::ExportList);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    connect(btnQuery, &QPushButton::clicked, this, &FBCust_admin::RunQueryButton);
    connect(btnSend, &QPushButton::clicked, this, &FBCust_admin::SendMessage);

    connect(txtName, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!text.isEmpty())
            Option1[0]->setChecked(true);
    });
    connect(txtName, &QLineEdit::returnPressed, this, &FBCust_admin::RunQueryButton);
    for (int i = 0; i < 6; ++i) {
        // Boxes 0-1, 2-3 and 4-5 are the from and to pairs of filters 1, 2 and 3: box 5 gives 1 +
        // 5 / 2 = 3. The visibility test keeps values set in code before the window shows from
        // changing the filter.
        connect(txtDate[size_t(i)], &QLineEdit::textChanged, this, [this, i] {
            if (isVisible())
                Option1[size_t(1 + i / 2)]->setChecked(true);
        });
        connect(cmdCaln[size_t(i)], &QPushButton::clicked, this, [this, i] { OpenMonthView(i); });
    }
    for (int i = 0; i < 2; ++i) {
        connect(hmDate[size_t(i)], &controls::HCTerm::Change, this, [this, i] {
            if (isVisible())
                Option1[size_t(4 + i)]->setChecked(true);
        });
        // A new group choice queries at once, except while ReloadGroups refills the list, when
        // index changes are only a side effect.
        connect(cboGroup[size_t(i)], &QComboBox::currentIndexChanged, this, [this] {
            if (isVisible() && !m_reloading)
                RunQueryButton();
        });
        connect(btnRefresh[size_t(i)], &QPushButton::clicked, this, [this, i] { ReloadGroups(i); });
    }
    // Bound to clicked and not toggled, because QueryList unchecks the box in code and must not
    // start SetAllMarks by it.
    connect(chkAll, &QCheckBox::clicked, this, [this](bool on) { m_marks->SetAllMarks(on ? 1 : 0); });

    connect(spList, &grid::fpSpread::ButtonClicked, this, [this](int col, int row, int down) {
        if (col == kMarkCol && row > 0)
            m_marks->MarkChanged(row, down == 1);
    });
    connect(spList, &grid::fpSpread::BlockSelected, this, [this](int, int row1, int col2, int row2) {
        // The block may be dragged upwards, so the ends are ordered and then clamped: rows 9 to 4
        // in a grid of 7 rows toggle 4 to 7. A block starting in the header toggles nothing.
        const int first = std::max(1, std::min(row1, row2));
        const int last = std::min(spList->MaxRows(), std::max(row1, row2));
        if (row1 < 1 || last < first)
            return;
        m_marks->ToggleRows(first, last);
        spList->SetActiveCell(col2, row2);
    });
    connect(spList, &grid::fpSpread::DblClick, this, [this](int col, int row) {
        if (row > 0 && col != kMarkCol)
            EditCustomer();
    });
    connect(spList, &grid::fpSpread::RightClick, this,
            [this] { modSpread60::SpreadPopupMenu(this, *spList, false, QString(), false, false); });
    spList->installEventFilter(this);
    txtName->installEventFilter(this);

    connect(MonthView1, &QCalendarWidget::clicked, this, &FBCust_admin::PickMonthDay);
    connect(MonthView1, &QCalendarWidget::activated, this, &FBCust_admin::PickMonthDay);
    MonthView1->installEventFilter(this);
    // The calendar closes when the focus leaves it. Bound to the calendar alone, so
    // that focus changes while the register is destroyed reach no member of it.
    QWidget* calendar = MonthView1;
    connect(qApp, &QApplication::focusChanged, calendar, [calendar](QWidget*, QWidget* now) {
        if (calendar->isVisible() && (!now || (now != calendar && !calendar->isAncestorOf(now))))
            calendar->hide();
    });
}

void FBCust_admin::DesignSheet()
{
    const char* const headers[] = {"0",       "고객명", "고객약칭", "그룹1",    "그룹2",  "최종전송일", "주민번호",
                                   "핸드폰",  "전화1",  "전화2",    "팩스",     "E-메일", "생일",       "기념일1",
                                   "기념일2", "시작일", "마감일",   "우편번호", "주소",   "일련번호"};
    const double widths[] = {4.62, 8.58, 7.62, 9, 9, 10, 11, 13, 9.25, 9.08, 9.33, 14, 10, 10, 10, 10, 10, 8, 15.25, 8};
    spList->SetMaxCols(20);
    modSpread60::CheckListSpreadDesign(*spList, kMarkCol, true, true);
    for (int c = 1; c <= 20; ++c) {
        spList->SetText(c, 0, QString::fromUtf8(headers[c - 1]));
        spList->SetColWidth(c, widths[c - 1]);
    }
    spList->SetCellType(kMarkCol, grid::SpreadAll, grid::CellTypeCheckBox);
    for (int c : {6, 13, 14, 15, 16, 17})
        spList->SetTypeHAlign(c, grid::SpreadAll, grid::HAlignCenter);
    modSpread60::SpreadIntCol(*spList, kSeqCol, true);
}

void FBCust_admin::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_loaded)
        return;
    m_loaded = true;
    ShowRecCount();
    // Runs once the window is up, as the user sees it open.
    QTimer::singleShot(0, this, [this] {
        // A first listing without rows leads straight into adding a customer; later empty queries
        // only show a message.
        QueryList();
        if (spList->MaxRows() == 0)
            AddCustomer();
    });
}

void FBCust_admin::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutStrips();
}

void FBCust_admin::LayoutStrips()
{
    if (!pnlList || !shell::EnsureMinSize(this))
        return;
    const int w = width();
    for (QFrame* strip : {pnlTop, pnlBottom, pnlBottom2})
        strip->resize(w, strip->height());
    // The panel takes what is left below its top edge; the limits at 0 keep a very low window from
    // giving negative sizes.
    pnlList->setGeometry(0, pnlList->y(), w, std::max(0, height() - pnlList->y()));
    const int margin = spList->x();
    spList->resize(std::max(0, w - 2 * margin),
                   std::max(0, pnlList->height() - spList->y() - shell::TwipsToPixelsY(50)));
}

void FBCust_admin::ShowRecCount()
{
    // Counts the whole table, not the listed rows. A negative count shows as 0, and the English
    // locale groups thousands, 12345 as "12,345".
    lblRecCount->setText(QLocale(QLocale::English).toString(qlonglong(std::max(0L, CustomerCount()))));
}

RegisterQuery FBCust_admin::CurrentQuery() const
{
    RegisterQuery q;
    QList<QAbstractButton*> options;
    for (QRadioButton* option : Option1)
        options << option;
    q.filter = RegisterFilter(shell::GetSelOptionIdx(options));
    q.name = txtName->text();
    const int f = int(q.filter);
    if (f >= 1 && f <= 3) {
        q.from = txtDate[size_t(2 * (f - 1))]->text();
        q.to = txtDate[size_t(2 * (f - 1) + 1)]->text();
    } else if (f >= 4) {
        q.from = hmDate[size_t(f - 4)]->Text1();
        q.to = hmDate[size_t(f - 4)]->Text2();
    }
    for (int i = 0; i < 2; ++i) {
        QComboBox* combo = cboGroup[size_t(i)];
        // Entry 0 and an empty selection (-1) both mean any group, which the query expresses by
        // leaving the condition out.
        const long group = combo->currentIndex() > 0 ? shell::CmbGetItemData(combo, 0) : 0;
        (i == 0 ? q.group1 : q.group2) = group;
    }
    return q;
}

// F5 starts a query without moving the focus, so a half-typed date would otherwise skip its check.
// False means that the query must not run.
bool FBCust_admin::LeaveFocusedField()
{
    QWidget* focused = QApplication::focusWidget();
    if (auto* box = qobject_cast<MonthDayBox*>(focused))
        return box->Validate();
    if (focused && (hmDate[0]->isAncestorOf(focused) || hmDate[1]->isAncestorOf(focused))) {
        // These boxes are checked by leaving them: the focus moves to the grid and the posted
        // events are delivered now, so that CheckPending is asked after they have run and before
        // the dates are read.
        spList->setFocus(Qt::TabFocusReason);
        QApplication::sendPostedEvents();
        return !controls::DateBox::CheckPending();
    }
    return true;
}

void FBCust_admin::RunQueryButton()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QueryList();
    QApplication::restoreOverrideCursor();
}

void FBCust_admin::QueryList()
{
    if (!LeaveFocusedField())
        return;
    const RegisterQuery q = CurrentQuery();
    const QString refused = ReversedRangeMessage(q);
    if (!refused.isEmpty()) {
        shell::MsgInfo(refused);
        // A refusal comes only from filters 1 to 3, so the index is 1, 3 or 5: the end box of the
        // range.
        txtDate[size_t(2 * (int(q.filter) - 1) + 1)]->setFocus(Qt::OtherFocusReason);
        return;
    }
    // From here to SetRedraw(true) there must be no return, or the grid would stay frozen.
    spList->SetRedraw(false);
    const int previousRow = spList->ActiveRow();
    chkAll->setChecked(false);

    // The rows go from the statement straight into the grid, into the old
    // rows' storage: the old listing is freed cell by cell as it is overwritten.
    const Statement st = BuildCustomerQuery(q);
    std::vector<QString> values;
    const bool read = shell::ForEachRow(st.sql, st.params, [&](const shell::DbRow& row) {
        // The first row fixes the field count and starts the load. A result without rows therefore
        // never reaches BeginLoad, and the old listing stays until SetMaxRows(0) below.
        if (values.empty()) {
            values.resize(size_t(row.columnCount()));
            spList->BeginLoad(int(values.size()), QueryColumns(), true);
        }
        for (int c = 0; c < int(values.size()); ++c)
            values[size_t(c)] = row.cellText(c);
        spList->AppendTexts(values.data(), int(values.size()));
    });
    if (!values.empty())
        spList->EndLoad();
    // A read that failed midway also empties the grid, so a partial list is never taken for the
    // full result.
    if (!read || values.empty())
        spList->SetMaxRows(0);
    const int rows = spList->MaxRows();
    spList->SetRedraw(true);
    m_marks->Reset();
    // The cursor stays on the same row number where it still exists: row 50 in a new list of 20
    // falls back to row 1.
    if (rows > 0)
        spList->SetActiveCell(2, previousRow >= 1 && previousRow <= rows ? previousRow : 1);
    else if (isVisible())
        shell::ShowFloatMsg(QStringLiteral("검색된 결과가 없습니다."), 500, 1);
}

void FBCust_admin::ReloadGroups(int i)
{
    // The flag holds back the query that changes of the list's index would start; the listing
    // stays as it is until the next query.
    m_reloading = true;
    shell::FillGroupCombo(cboGroup[size_t(i)], i, 0, true);
    m_reloading = false;
    cboGroup[size_t(i)]->setFocus(Qt::OtherFocusReason);
}

long FBCust_admin::GetRowCode(int row) const
{
    // 0 stands for no record: an empty grid, or a seq cell that is not a number. Callers treat it
    // as nothing selected.
    if (spList->MaxRows() == 0)
        return 0;
    bool ok = false;
    const long code = modSpread60::SpreadGetText(*spList, kSeqCol, row).toLong(&ok);
    return ok ? code : 0;
}

void FBCust_admin::RunEditor(FBCust_save& editor, QWidget* anchor)
{
    shell::PlacePopup(&editor, anchor, 2, 3);
    // Listeners get the editor prepared but not yet running. It is a local of the caller, so they
    // must not keep the pointer.
    emit editorOpening(&editor);
    shell::ShowModalOwned(&editor, this);
    spList->setFocus(Qt::OtherFocusReason);
}

void FBCust_admin::AddCustomer()
{
    FBCust_save editor(this);
    editor.SetFormMode(1, this, QString());
    editor.chkContinueAdd->setVisible(true);
    editor.chkContinueAdd->setChecked(true);
    RunEditor(editor, pnlBottom);
}

void FBCust_admin::EditCustomer()
{
    const long code = GetRowCode(grid::SpreadActive);
    if (code == 0) {
        shell::MsgInfo(QStringLiteral("먼저 그리드에서 수정할 자료를 선택하세요."));
        spList->setFocus(Qt::OtherFocusReason);
        return;
    }
    FBCust_save editor(this);
    editor.SetFormMode(2, this, QString::number(code));
    RunEditor(editor, pnlTop);
}

void FBCust_admin::SyncUpdateCust(FBCust_save& Frm, long& eUpdateMode)
{
    int row = spList->ActiveRow();
    // Mode 1 adds a row at the end, whatever the filters say. Other modes rewrite the active row,
    // which must still be the one the editor was opened for.
    if (eUpdateMode == 1) {
        spList->SetMaxRows(spList->MaxRows() + 1);
        row = spList->MaxRows();
        ShowRecCount();
    }
    if (row < 1)
        return;
    // Each pair is a grid column and the htField index whose text it shows, so {18, 10} puts field
    // 10 in the post code column.
    const std::pair<int, int> texts[] = {{2, 0}, {3, 1}, {7, 2}, {8, 5}, {9, 3}, {10, 4}, {11, 6}, {12, 7}, {18, 10}};
    for (const auto& [col, field] : texts)
        spList->SetText(col, row, Frm.htField[size_t(field)]->Text());
    // The telephone columns as stored.
    const Customer stored = PreparedForSave(Frm.FieldsRecord());
    // Overwrites columns 8 to 11, already filled above from the fields as typed, so this has to
    // come second.
    spList->SetText(8, row, stored.hpno);
    spList->SetText(9, row, stored.tel1);
    spList->SetText(10, row, stored.tel2);
    spList->SetText(11, row, stored.fax);
    for (int i = 0; i < 5; ++i)
        spList->SetText(13 + i, row, Frm.hdField[size_t(i)]->Text());
    spList->SetText(4, row, Frm.cboGroup[0]->currentText());
    spList->SetText(5, row, Frm.cboGroup[1]->currentText());
    spList->SetText(19, row, Frm.htField[11]->Text() + QLatin1Char(' ') + Frm.htField[12]->Text());
    // Gives a new row its seq; without it GetRowCode returns 0 and the row could be neither edited
    // nor deleted.
    spList->SetText(kSeqCol, row, QString::number(Frm.m_nCode));
    spList->SetActiveCell(std::max(1, spList->ActiveCol()), row);
}

void FBCust_admin::DeleteCustomer()
{
    const int row = spList->ActiveRow();
    // Marks are cleared first, even if the user then declines, so the count cannot include the row
    // that goes away. It also makes the colour read below the unmarked one.
    m_marks->SetAllMarks(0);
    const long code = row > 0 ? GetRowCode(row) : 0;
    if (code == 0) {
        shell::MsgInfo(QStringLiteral("먼저 그리드에서 삭제할 자료를 선택하세요."));
        spList->setFocus(Qt::OtherFocusReason);
        return;
    }
    const QColor before = spList->CellBackColor(std::max(1, spList->ActiveCol()), row);
    spList->SetBlockBackColor(1, row, spList->MaxCols(), row, QColor(255, 0, 0));
    if (shell::MsgYesNo(QStringLiteral("선택된 자료(빨간색)를 정말로 삭제 하시겠습니까?")) != shell::vbYes) {
        spList->SetBlockBackColor(1, row, spList->MaxCols(), row, before);
    } else if (customers::DeleteCustomer(code) > 0) {
        // The qualified call in the condition is needed: inside the class the plain name finds
        // this member instead.
        modSpread60::SpreadDelRow(*spList, row, true, true);
        ShowRecCount();
    } else {
        shell::MsgWarn(QStringLiteral("자료를 삭제 할 수 없습니다.\r\n\r\n이미 삭제되었거나, 삭제할 수 없는 경우가 "
                                      "발생했습니다."));
    }
    spList->setFocus(Qt::OtherFocusReason);
}

void FBCust_admin::PrintList()
{
    if (grid::g_oFpPreview)
        grid::g_oFpPreview->SpreadPreview(spList, objectName(), windowTitle(), QString(), QString(), 2, 0.5, 0.5, 0.5,
                                          0.5, true, 1, QString());
}

void FBCust_admin::ExportList()
{
    modExcel_sp::ExportToExcelFile(*spList, QStringLiteral("Sheet1"), true, false, false, true, true);
}

// The marked customers' mobile numbers (digits only) become the composer's
// recipients, none when no marked customer has one; with nothing marked the
// composer keeps the recipients it has.
void FBCust_admin::SendMessage()
{
    const bool marked = m_marks->AnyMarked();
    sms::OpenComposer(marked ? m_marks->MarkedMobileNumbers() : QStringList(), marked);
}

void FBCust_admin::OpenMonthView(int i)
{
    // Remembered for PickMonthDay and the Escape key, which have to find the box the calendar was
    // opened for.
    m_monthBox = i;
    const std::optional<QString> md = MonthDayText(txtDate[size_t(i)]->text(), shell::Today());
    // Text that names no date leaves the calendar's earlier selection; an empty box opens on
    // today.
    if (md)
        MonthView1->setSelectedDate(QDate(shell::Today().year(), md->left(2).toInt(), md->right(2).toInt()));
    shell::PlacePopup(MonthView1, cmdCaln[size_t(i)], 2, 3, 0, 30);
    MonthView1->show();
    MonthView1->raise();
    MonthView1->setFocus(Qt::OtherFocusReason);
}

void FBCust_admin::PickMonthDay(const QDate& date)
{
    MonthView1->hide();
    MonthDayBox* box = txtDate[size_t(m_monthBox)];
    // The year is dropped, so 29 February picked in a leap year can still be refused as a
    // month-day of a common year. A changed text also selects the box's filter.
    box->setText(date.toString(QStringLiteral("MM-dd")));
    box->setFocus(Qt::OtherFocusReason);
}

void FBCust_admin::keyPressEvent(QKeyEvent* event)
{
    // The function keys reach the window from whichever of its controls has the focus.
    const std::pair<int, void (FBCust_admin::*)()> keys[] = {
        {Qt::Key_F2, &FBCust_admin::AddCustomer}, {Qt::Key_F4, &FBCust_admin::DeleteCustomer},
        {Qt::Key_F5, &FBCust_admin::QueryList},   {Qt::Key_F7, &FBCust_admin::PrintList},
        {Qt::Key_F8, &FBCust_admin::ExportList},
    };
    for (const auto& [key, command] : keys) {
        // Only the bare key counts, so Alt+F4 does not delete a customer.
        if (event->key() == key && event->modifiers() == Qt::NoModifier) {
            (this->*command)();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

bool FBCust_admin::eventFilter(QObject* watched, QEvent* event)
{
    // The name box takes its whole text however it gets the focus (a click included), so typing replaces it.
    if (watched == txtName && event->type() == QEvent::FocusIn) {
        // Delayed until the pending events are through, because the mouse press that brought the
        // focus would place the caret and undo the selection. By then the focus may have moved on,
        // hence the second test.
        QTimer::singleShot(0, txtName, [box = txtName] {
            if (box->hasFocus())
                box->selectAll();
        });
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (watched == MonthView1 && key == Qt::Key_Escape) {
            MonthView1->hide();
            txtDate[size_t(m_monthBox)]->setFocus(Qt::OtherFocusReason);
            return true;
        }
        // Consumed, so the grid does not also act on Enter.
        if (watched == spList && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            EditCustomer();
            return true;
        }
        // In the mark column Space is left to the grid's own check box; toggling here as well
        // would flip the mark twice.
        if (watched == spList && key == Qt::Key_Space && spList->ActiveCol() != kMarkCol && spList->ActiveRow() > 0) {
            m_marks->ToggleRows(spList->ActiveRow(), spList->ActiveRow());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void RegisterCustomerWindows()
{
    // The factory makes a new window without a parent each time it is called.
    shell::RegisterChildWindow(QStringLiteral("FBCust_admin"), [] { return new FBCust_admin; });
    frmZipcode::Register();
}

} // namespace customers
