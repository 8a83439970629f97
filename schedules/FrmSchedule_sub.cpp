/*
 * Builds a modal dialog that lists the schedule entries of one day and adds, changes, closes and
 * deletes them through the functions of ScheduleStore. SetDate puts a day into the date picker and
 * has RefreshSheet fill the grid; LoadRow then copies a grid row into the input boxes. m_nSeq ties
 * the parts together: it holds the key of the loaded entry, or 0 for a new one, and saveClicked
 * chooses between insert and update by it. The grid doubles as a record cache, so a save writes
 * its values back into the row instead of reading the day again.
 */
#include "schedules/FrmSchedule_sub.h"

#include "controls/DateBox.h"
#include "controls/FrmCalendar.h"
#include "grid/modSpread60.h"
#include "platform/gui/DialogKeys.h"
#include "schedules/FormParts.h"
#include "schedules/ScheduleRules.h"
#include "schedules/ScheduleStore.h"
#include "shell/rules/Clock.h"
#include "shell/rules/DateInput.h"
#include "shell/ui/Twips.h"
#include "shell/ui/modCommonLook.h"
#include "shell/ui/modFloatMsg.h"
#include "shell/ui/modFrmCtrl.h"
#include "shell/ui/modMsgBox.h"
#include "shell/ui/modOptionBtn.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QShortcut>

using grid::fpSpread;
using shell::TwipsRect;

namespace schedules {
namespace {

// Grid columns count from 1, so arrays holding one item per column are read with c - 1. ColSeq is
// hidden and carries the database key by which LoadRow and closeMarkChanged find a row's entry.
enum Column { ColClosed = 1, ColTime, ColCycle, ColNote, ColSeq, ColCount = ColSeq };

// Highest hour and minute, indexed like TxtTime and UpDown1: 0 is the hour, 1 the minute.
constexpr int kTimeMax[2] = {23, 59};

} // namespace

// The order of the steps matters: buildList takes its position from txtMemo and its height from
// the fixed window size, so both must be set before it runs. The date picker is connected only
// once the grid exists, because its handler RefreshSheet writes to the grid at once.
FrmSchedule_sub::FrmSchedule_sub(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmSchedule_sub"));
    setWindowTitle(QStringLiteral("스케줄 추가 및 수정"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    // The outer size less a single fixed border and the caption.
    setFixedSize(shell::TwipsToPixelsX(8430) - 6, shell::TwipsToPixelsY(7170) - 26);

    buildTimeRow();
    buildCommandRow();

    txtMemo = new QPlainTextEdit(this);
    txtMemo->setObjectName(QStringLiteral("txtMemo"));
    txtMemo->setGeometry(TwipsRect(30, 900, 8280, 1185));
    txtMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtMemo->setTabChangesFocus(true);
    txtMemo->setEnabled(false);

    buildList();
    // The entry's inputs and the day's list below them in reading order, then the buttons.
    QList<QWidget*> order{chkDate, TxtTime[0], TxtTime[1], DTPicker1};
    for (QRadioButton* option : optCycle)
        order << option;
    order << txtMemo << spList << btnNew << btnSave << btnRecDel << btnClose;
    platform::SetTabChain(order);

    connect(btnNew, &QPushButton::clicked, this, &FrmSchedule_sub::newClicked);
    connect(btnSave, &QPushButton::clicked, this, &FrmSchedule_sub::saveClicked);
    connect(btnRecDel, &QPushButton::clicked, this, &FrmSchedule_sub::deleteClicked);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(DTPicker1, &QDateEdit::dateChanged, this, [this] { RefreshSheet(); });
    // F2 and F4 work wherever the focus is, also while their buttons are disabled.
    auto* f2 = new QShortcut(QKeySequence(Qt::Key_F2), this);
    connect(f2, &QShortcut::activated, this, &FrmSchedule_sub::saveClicked);
    auto* f4 = new QShortcut(QKeySequence(Qt::Key_F4), this);
    connect(f4, &QShortcut::activated, this, &FrmSchedule_sub::deleteClicked);

    shell::CommonFormDesign(this, true);

    // Cleared for each new dialog, so that a change flagged during an earlier one is not taken for
    // a change made here.
    g_bSchedChanged = false;
    m_nSeq = 0;
    // The present time is only a starting value: the boxes stay disabled, and a save ignores them,
    // until chkDate is ticked.
    const QTime now = shell::Now().time();
    TxtTime[0]->setText(TwoDigits(now.hour()));
    TxtTime[1]->setText(TwoDigits(now.minute()));
}

void FrmSchedule_sub::buildTimeRow()
{
    chkDate = new QCheckBox(QStringLiteral("Time(&T)"), this);
    chkDate->setObjectName(QStringLiteral("chkDate"));
    chkDate->setGeometry(TwipsRect(60, 60, 1100, 330));
    QPalette pal = chkDate->palette();
    pal.setColor(QPalette::WindowText, QColor(0, 0, 255));
    chkDate->setPalette(pal);
    connect(chkDate, &QCheckBox::toggled, this, &FrmSchedule_sub::timeChecked);

    const int boxLeft[2] = {1200, 2250};
    const char* unit[2] = {"시", "분"};
    for (int i = 0; i < 2; ++i) {
        auto* box = new QLineEdit(QStringLiteral("00"), this);
        box->setObjectName(QStringLiteral("TxtTime_%1").arg(i));
        box->setGeometry(TwipsRect(boxLeft[i], 45, 420, 330));
        box->setMaxLength(2);
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The validator limits typing to two digits but not to the clock's range, so 75 can be
        // entered; TimeText checks the range when the entry is saved.
        box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,2}")), box));
        box->setEnabled(false);
        box->installEventFilter(this);
        TxtTime[i] = box;

        auto* ud = new controls::UpDown(this);
        ud->setObjectName(QStringLiteral("UpDown1_%1").arg(i));
        ud->setGeometry(TwipsRect(boxLeft[i] + 420, 45, 240, 330));
        ud->setEnabled(false);
        // i is captured by value, so each spinner keeps the index of its own box after the loop
        // ends. Only the sign of the step counts; its size is ignored.
        connect(ud, &controls::UpDown::stepped, this, [this, i](int step) { spin(i, step > 0); });
        UpDown1[i] = ud;

        Label1[i] = new QLabel(QString::fromUtf8(unit[i]), this);
        Label1[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));
        Label1[i]->setGeometry(TwipsRect(boxLeft[i] + 700, 60, 300, 300));
    }

    // Index 2 of Label1 is not filled here and stays null from its initializer, so a loop over the
    // array must allow for that.
    Label1[3] = new QLabel(QStringLiteral("검색일:"), this);
    Label1[3]->setObjectName(QStringLiteral("Label1_3"));
    QFont bold = Label1[3]->font();
    bold.setBold(true);
    Label1[3]->setFont(bold);
    Label1[3]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label1[3]->setGeometry(TwipsRect(4600, 60, 1000, 300));

    DTPicker1 = new QDateEdit(this);
    DTPicker1->setObjectName(QStringLiteral("DTPicker1"));
    DTPicker1->setCalendarPopup(true);
    DTPicker1->setLocale(shell::KoreanLocale());
    controls::SetCalendarLook(DTPicker1->calendarWidget());
    DTPicker1->setDisplayFormat(QStringLiteral("yyyy.MM.dd (ddd)"));
    DTPicker1->setGeometry(TwipsRect(5650, 30, 2660, 360));
}

// The repeat buttons share fraCycle as parent, which makes Qt keep just one of them checked. Their
// index is also the stored repeat code (0 none, 1 monthly, 2 yearly), so their order must match
// CycleName.
void FrmSchedule_sub::buildCommandRow()
{
    fraCycle = new QFrame(this);
    fraCycle->setObjectName(QStringLiteral("fraCycle"));
    fraCycle->setFrameShape(QFrame::StyledPanel);
    fraCycle->setGeometry(TwipsRect(30, 450, 3800, 405));
    Label2 = new QLabel(QStringLiteral("반복주기:"), fraCycle);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(TwipsRect(60, 45, 950, 300));
    const char* names[3] = {"없음", "매월", "매년"};
    for (int i = 0; i < 3; ++i) {
        optCycle[i] = new QRadioButton(QString::fromUtf8(names[i]), fraCycle);
        optCycle[i]->setObjectName(QStringLiteral("optCycle_%1").arg(i));
        optCycle[i]->setGeometry(TwipsRect(1050 + i * 900, 45, 880, 300));
    }
    optCycle[0]->setChecked(true);

    btnNew = MakeButton(this, QStringLiteral("btnNew"), QStringLiteral("신규(&N)  "), TwipsRect(3960, 450, 1060, 405));
    QFont bold = btnNew->font();
    bold.setBold(true);
    btnNew->setFont(bold);
    btnSave = MakeButton(this, QStringLiteral("btnSave"), QStringLiteral("저장 F2  "), TwipsRect(5040, 450, 1060, 405));
    btnRecDel =
        MakeButton(this, QStringLiteral("btnRecDel"), QStringLiteral("삭제 F4  "), TwipsRect(6120, 450, 1060, 405));
    SetRedText(btnRecDel);
    btnClose =
        MakeButton(this, QStringLiteral("btnClose"), QStringLiteral("닫기 &C   "), TwipsRect(7200, 450, 1110, 405));
}

// Needs txtMemo and the window's final height. The signals are connected last, so the setup calls
// above cannot reach the handlers.
void FrmSchedule_sub::buildList()
{
    spList = new fpSpread(this);
    spList->setObjectName(QStringLiteral("spList"));
    const QRect memo = txtMemo->geometry();
    // QRect::bottom() is the last pixel row inside the memo, so adding 4 leaves three free rows
    // between memo and grid. The height below leaves four at the window's lower edge.
    const int top = memo.bottom() + 4;
    spList->setGeometry(memo.left(), top, memo.width(), height() - top - 4);
    spList->SetMaxCols(ColCount);
    modSpread60::CheckListSpreadDesign(*spList, ColClosed, false, false);
    spList->SetSelBackColor(QColor(253, 226, 142));
    spList->SetBackColorStyle(1);
    spList->SetNoBeep(true);
    spList->SetCursorType(0);
    spList->SetCursorStyle(2);
    const char* headers[ColCount] = {"종결", "Time", "반복", "내용", "seq"};
    const double widths[ColCount] = {4.75, 8.12, 4.87, 45.35, 0};
    for (int c = 1; c <= ColCount; ++c) {
        spList->SetText(c, 0, QString::fromUtf8(headers[c - 1]));
        spList->SetColWidth(c, widths[c - 1]);
    }
    spList->SetCellType(ColClosed, grid::SpreadAll, grid::CellTypeCheckBox);
    spList->SetTypeHAlign(ColClosed, grid::SpreadAll, grid::HAlignCenter);
    spList->SetTypeHAlign(ColTime, grid::SpreadAll, grid::HAlignCenter);
    spList->SetTypeHAlign(ColCycle, grid::SpreadAll, grid::HAlignCenter);
    spList->SetColHidden(ColSeq, true);
    spList->SetMaxRows(0);

    connect(spList, &fpSpread::LeaveCell, this, &FrmSchedule_sub::listMoved);
    connect(spList, &fpSpread::Click, this, &FrmSchedule_sub::listClicked);
    connect(spList, &fpSpread::ButtonClicked, this, &FrmSchedule_sub::closeMarkChanged);
}

// newClicked has to follow RefreshSheet: listing the day loads its first entry and sets m_nSeq,
// which newClicked puts back to 0 so that the next save inserts.
void FrmSchedule_sub::SetDate(const QDate& wDate, bool bAutoNewRec)
{
    setWindowTitle(QStringLiteral("스케줄 추가 및 수정 ( %1 %2 )")
                       .arg(shell::DateText(wDate), shell::GetWeekdayName(wDate, true)));
    {
        // The list is made once below, whether or not the day changes.
        const QSignalBlocker quiet(DTPicker1);
        DTPicker1->setDate(wDate);
    }
    RefreshSheet();
    if (bAutoNewRec)
        newClicked();
}

// Moves the focus to the memo on the first showing only. newClicked skips its own setFocus while
// the dialog is hidden, so a new entry begun by SetDate gets the focus here.
void FrmSchedule_sub::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_firstActivation) {
        m_firstActivation = false;
        if (txtMemo->isEnabled())
            txtMemo->setFocus();
    }
}

// Fills the grid in two steps: DayEntries reads the day's own entries plus every repeating one,
// then DueOn keeps those that fall on the day. The result can therefore be empty although rows
// were read, which is why emptiness is tested twice.
void FrmSchedule_sub::RefreshSheet()
{
    spList->SetMaxRows(0);
    const QDate day = DTPicker1->date();
    const std::optional<QList<ScheduleEntry>> rows = DayEntries(day);
    if (!rows)
        return; // reported by the database layer
    if (rows->isEmpty()) {
        // Silent while SetDate fills the dialog before it is shown; the message appears when the
        // user picks another day.
        if (isVisible())
            shell::ShowFloatMsg(QStringLiteral("검색된 결과가 없습니다."), 500, 1);
        m_nSeq = 0;
        return;
    }
    const QList<ScheduleEntry> listed = DueOn(*rows, day);
    spList->SetMaxRows(int(listed.size()));
    for (int i = 0; i < listed.size(); ++i) {
        const ScheduleEntry& e = listed[i];
        const int r = i + 1;
        spList->SetText(ColClosed, r, e.hidden ? QStringLiteral("1") : QStringLiteral("0"));
        spList->SetText(ColTime, r, e.stime);
        spList->SetText(ColCycle, r, CycleName(e.cyclic));
        spList->SetText(ColNote, r, e.note);
        spList->SetText(ColSeq, r, QString::number(e.seq));
    }
    if (listed.isEmpty()) {
        ClearMemo();
        m_nSeq = 0;
        return;
    }
    // The first entry is loaded by a direct call, so loading does not depend on the grid reporting
    // a cell change.
    spList->SetActiveCell(ColClosed, 1);
    LoadRow(1);
}

// Takes the values from the grid and not from the database, so whatever changes an entry must also
// keep its row's cells up to date.
void FrmSchedule_sub::LoadRow(int row)
{
    ClearMemo();
    // An empty or non-numeric key cell converts to 0, the value that stands for no stored entry,
    // and loading stops there.
    m_nSeq = spList->Text(ColSeq, row).toLongLong();
    if (m_nSeq == 0)
        return;
    const QString time = spList->Text(ColTime, row);
    if (!time.isEmpty()) {
        chkDate->setChecked(true);
        // A time is kept as "HH:MM", so "09:05" gives "09" and "05".
        TxtTime[0]->setText(time.left(2));
        TxtTime[1]->setText(time.right(2));
    } else {
        chkDate->setChecked(false);
    }
    // Only none, monthly and yearly have a button; a row of another code keeps the choice.
    if (const int code = CycleCode(spList->Text(ColCycle, row)); code >= 0 && code < 3)
        optCycle[code]->setChecked(true);
    txtMemo->setPlainText(NoteForBox(spList->Text(ColNote, row)));
    btnNew->setEnabled(true);
    btnSave->setEnabled(true);
    btnRecDel->setEnabled(true);
}

void FrmSchedule_sub::ClearMemo()
{
    txtMemo->clear();
}

// Setting m_nSeq to 0 is what makes the next save an insert. The time and repeat choices are left
// as they are and carry over to the new entry. Delete is disabled because nothing is stored yet.
void FrmSchedule_sub::newClicked()
{
    m_nSeq = 0;
    btnNew->setEnabled(false);
    btnSave->setEnabled(true);
    btnRecDel->setEnabled(false);
    txtMemo->setEnabled(true);
    txtMemo->clear();
    if (isVisible())
        txtMemo->setFocus();
}

// Checks the input, writes it, then brings the grid row in line with what was stored. F2 gets here
// even while btnSave is disabled, so the checks cannot rely on the button's state.
void FrmSchedule_sub::saveClicked()
{
    const QString note = NoteForStore(txtMemo->toPlainText());
    // Trimming serves the test only: a note of nothing but blanks or line breaks is refused, while
    // any other note is stored with its outer spaces.
    if (note.trimmed().isEmpty()) {
        shell::MsgInfo(QStringLiteral("내용이 입력되지 않았습니다."));
        if (txtMemo->isEnabled())
            txtMemo->setFocus();
        return;
    }
    ScheduleEntry entry;
    entry.seq = m_nSeq;
    entry.sdate = DateText(DTPicker1->date());
    // Without the tick stime stays empty, which marks an entry without a time; LoadRow reads it
    // back by clearing chkDate.
    if (chkDate->isChecked()) {
        const std::optional<QString> time = TimeText(TxtTime[0]->text().trimmed(), TxtTime[1]->text().trimmed());
        if (!time) {
            shell::MsgInfo(QStringLiteral("시간을 00:00부터 23:59 사이로 입력하십시오."));
            TxtTime[0]->setFocus();
            return;
        }
        entry.stime = *time;
    }
    entry.cyclic = shell::GetSelOptionIdx({optCycle[0], optCycle[1], optCycle[2]});
    entry.note = note;

    const bool inserting = m_nSeq == 0;
    // InsertSchedule replaces the 0 in entry.seq with the key the database gave, which the new
    // grid row needs.
    const int written = inserting ? InsertSchedule(entry, &entry.seq) : UpdateSchedule(entry);
    // No changed row and a failed statement are treated alike. Leaving here keeps the grid, m_nSeq
    // and the changed flag as they were.
    if (written <= 0) {
        shell::MsgInfo(QStringLiteral("수정된 내용이 없거나, 자료저장을 실패하였습니다."));
        return;
    }
    int row = spList->ActiveRow();
    // A new entry goes to the end of the grid, whatever its time; it takes its sorted place when
    // the day is next listed. An update writes to the active row instead.
    if (inserting) {
        m_nSeq = entry.seq;
        row = spList->MaxRows() + 1;
        spList->SetMaxRows(row);
        spList->SetText(ColClosed, row, QStringLiteral("0"));
    }
    btnNew->setEnabled(true);
    btnRecDel->setEnabled(true);
    // Row 0 holds the headers and must not be overwritten when no entry row is active.
    if (row >= 1) {
        spList->SetText(ColTime, row, entry.stime);
        spList->SetText(ColNote, row, entry.note);
        spList->SetText(ColCycle, row, CycleName(entry.cyclic));
        spList->SetText(ColSeq, row, QString::number(m_nSeq));
        spList->SetActiveCell(ColClosed, row);
    }
    shell::ShowFloatMsg(QStringLiteral("자료가 저장되었습니다."), 500, 1);
    g_bSchedChanged = true;
    // After an insert the dialog is ready for another entry. This has to come after SetActiveCell,
    // since a cell change that reaches listMoved would load the row and set m_nSeq again.
    if (inserting)
        newClicked();
    else
        btnNew->setFocus();
}

// Deletes the stored entry by its key after a confirmation. A repeating entry is one stored row,
// so deleting it removes it from all the days it falls on, not just the listed one.
void FrmSchedule_sub::deleteClicked()
{
    if (shell::MsgYesNo(QStringLiteral("선택된 자료를 정말로 삭제 하시겠습니까?")) != shell::vbYes)
        return;
    if (DeleteSchedule(m_nSeq) <= 0) {
        shell::MsgInfo(QStringLiteral("자료를 삭제 할 수 없습니다.\r\n\r\n이미 삭제되었거나, 삭제할 수 없는 경우가 "
                                      "발생했습니다."));
        return;
    }
    // The grid row goes only after the database delete succeeded. The active row is then read
    // afresh, as removing a row can put another entry under it or leave none.
    modSpread60::SpreadDelRow(*spList, grid::SpreadActive, true, true);
    const int row = spList->ActiveRow();
    if (row >= 1 && row <= spList->MaxRows())
        LoadRow(row);
    else
        ClearMemo();
    g_bSchedChanged = true;
}

void FrmSchedule_sub::timeChecked(bool ticked)
{
    for (int i = 0; i < 2; ++i) {
        TxtTime[i]->setEnabled(ticked);
        UpDown1[i]->setEnabled(ticked);
    }
}

// The box index also picks the limit: stepping the hour up from "23" gives "00", and stepping the
// minute down from "00" gives "59".
void FrmSchedule_sub::spin(int box, bool up)
{
    const QString text = TxtTime[box]->text();
    TxtTime[box]->setText(up ? SpinUp(text, kTimeMax[box]) : SpinDown(text, kTimeMax[box]));
}

// A move within the same row is ignored, so going from column to column does not reload the entry
// over text being edited. The bounds keep out the header and rows past the end.
void FrmSchedule_sub::listMoved(int, int row, int, int newRow)
{
    if (newRow >= 1 && newRow != row && newRow <= spList->MaxRows())
        LoadRow(newRow);
}

// Covers the case listMoved cannot: a click on row 1 while it is already active changes no row. It
// loads only when the memo is empty, so typed text is not lost.
void FrmSchedule_sub::listClicked(int, int row)
{
    if (row == 1 && spList->ActiveRow() == 1 && txtMemo->toPlainText().isEmpty())
        LoadRow(1);
}

// Stores the closed mark at once, without a press of Save. The key comes from the clicked row and
// not from m_nSeq, since the ticked row need not be the loaded one.
void FrmSchedule_sub::closeMarkChanged(int col, int row, int ticked)
{
    if (col != ColClosed || row < 1)
        return;
    const qint64 seq = spList->Text(ColSeq, row).toLongLong();
    if (SetScheduleClosed(seq, ticked != 0) > 0) {
        g_bSchedChanged = true;
        return;
    }
    shell::MsgInfo(QStringLiteral("종결처리도중 오류가 발생하였습니다."));
    // The box shows what is stored.
    spList->SetText(ColClosed, row, ticked ? QStringLiteral("0") : QStringLiteral("1"));
}

// Handles focus and keys of the two time boxes; events it does not consume go on to QDialog.
bool FrmSchedule_sub::eventFilter(QObject* watched, QEvent* event)
{
    for (int i = 0; i < 2; ++i) {
        if (watched != TxtTime[i])
            continue;
        switch (event->type()) {
        case QEvent::FocusIn:
            // Queued so that it runs after the current event: the mouse press that gives the focus
            // would otherwise place the cursor and drop the selection.
            QMetaObject::invokeMethod(TxtTime[i], &QLineEdit::selectAll, Qt::QueuedConnection);
            break;
        case QEvent::FocusOut:
            // Tidies the box when it is left: "7" becomes "07" and a blank one "00".
            TxtTime[i]->setText(LeftTimeText(TxtTime[i]->text()));
            break;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down || key == Qt::Key_Up) {
                shell::EnterKeyToTab(key);
                // Consuming the key keeps Enter from reaching the dialog, where it could press a
                // default button.
                return true;
            }
            break;
        }
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace schedules
