/*
 * Shows one month of schedules as a grid of seven day columns, where each week is a date row above
 * a text row. The year and month controls lead to DrawMonth, which rebuilds m_grid, writes the day
 * numbers and lets RefreshSheet append the stored entries. In the other direction CellToDate turns
 * the cursor's cell into a day for the editor and for deletion, and both redraw the month after a
 * change. The strip has to be built before the grid, which takes its place and width from it.
 */
#include "schedules/FrmSchedule.h"

#include "controls/DateBox.h"
#include "grid/modSpread60.h"
#include "platform/gui/DialogKeys.h"
#include "schedules/FormParts.h"
#include "schedules/FrmSchedule_sub.h"
#include "schedules/ScheduleStore.h"
#include "shell/rules/Clock.h"
#include "shell/rules/DateInput.h"
#include "shell/ui/Twips.h"
#include "shell/ui/modComboBox.h"
#include "shell/ui/modCommonLook.h"
#include "shell/ui/modFormIni.h"
#include "shell/ui/modFrmCtrl.h"
#include "shell/ui/modMsgBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>

#include <memory>

using grid::fpSpread;
using shell::TwipsRect;

namespace schedules {
namespace {

// Six weeks of two rows each: odd rows carry the day numbers, even rows the entries.
constexpr int kRows = 12;
constexpr int kFirstYear = 1990;
constexpr int kLastYear = 2100;

const QColor kSunday(255, 0, 0);
const QColor kSaturday(0, 0, 255);
const QColor kGrey(128, 128, 128);
const QColor kToday(255, 210, 76);
const QColor kHasEntries(255, 255, 192);
const QColor kClockText(0, 128, 128);

// Used in the delete messages: 5 March 2024 reads "2024년 03월 05일".
QString LongDate(const QDate& d)
{
    return d.toString(QStringLiteral("yyyy년 MM월 dd일"));
}

} // namespace

FrmSchedule::FrmSchedule(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmSchedule"));
    setWindowTitle(QStringLiteral("스케줄"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(shell::TwipsToPixelsX(13575) - 6, shell::TwipsToPixelsY(8790) - 26);

    buildStrip();
    buildGrid();
    shell::CommonFormDesign(this, true);

    chkShowmsg->setChecked(ScheduleReminderOn());
    // Left = the work area's width / 16, top 0, unless the layout file places it.
    new shell::FormLayoutKeeper(this, {}, [](const QSize& workArea) { return QPoint(workArea.width() / 16, 0); });

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &FrmSchedule::tick);
    Timer1->start();
    lblToday->clear();
    // The timer first fires a second after it starts, so the clock is filled once by hand.
    tick();

    const QDate today = shell::Today();
    // monthChosen takes the year from this box, so it is filled before the month signal is
    // connected.
    txtYear->setText(QString::number(today.year()));
    shell::CmbSetSize(cmbMonth, long(shell::PixelsToTwipsX(cmbMonth->width())), 2800);
    for (int m = 1; m <= 12; ++m)
        cmbMonth->addItem(TwoDigits(m));
    connect(cmbMonth, &QComboBox::currentIndexChanged, this, &FrmSchedule::monthChosen);
    cmbMonth->setCurrentIndex(today.month() - 1);
    MoveToToday();
    // Tab: the year, the month, the two check boxes and the month's grid in reading order, then the buttons.
    const QList<QWidget*> order{txtYear,         cmbMonth, chkhide, chkShowmsg, spList,  btnMoveMonth[0],
                                btnMoveMonth[1], btnToday, btnList, btnRecDel,  btnClose};
    platform::SetTabChain(order);
    spList->setFocus();
}

FrmSchedule::~FrmSchedule() = default;

void FrmSchedule::buildStrip()
{
    Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(0, 0, width(), shell::TwipsToPixelsY(465));
    QFont bold = font();
    bold.setBold(true);

    btnMoveMonth[0] =
        MakeButton(Picture1, QStringLiteral("btnMoveMonth_0"), QStringLiteral("◀ "), TwipsRect(60, 60, 450, 345));
    txtYear = new QLineEdit(Picture1);
    txtYear->setObjectName(QStringLiteral("txtYear"));
    txtYear->setReadOnly(true);
    txtYear->setMaxLength(4);
    txtYear->setFont(bold);
    txtYear->setAlignment(Qt::AlignCenter);
    txtYear->setGeometry(TwipsRect(555, 60, 720, 345));
    txtYear->installEventFilter(this);
    udYear = new controls::UpDown(Picture1);
    udYear->setObjectName(QStringLiteral("udYear"));
    udYear->setGeometry(TwipsRect(1275, 60, 240, 345));
    Label1[0] = new QLabel(QStringLiteral("년"), Picture1);
    Label1[0]->setObjectName(QStringLiteral("Label1_0"));
    Label1[0]->setGeometry(TwipsRect(1560, 90, 300, 285));
    cmbMonth = new QComboBox(Picture1);
    cmbMonth->setObjectName(QStringLiteral("cmbMonth"));
    cmbMonth->setFont(bold);
    cmbMonth->setGeometry(TwipsRect(1860, 60, 780, 345));
    Label1[1] = new QLabel(QStringLiteral("월"), Picture1);
    Label1[1]->setObjectName(QStringLiteral("Label1_1"));
    Label1[1]->setGeometry(TwipsRect(2685, 90, 300, 285));
    btnMoveMonth[1] =
        MakeButton(Picture1, QStringLiteral("btnMoveMonth_1"), QStringLiteral("▶ "), TwipsRect(2985, 60, 450, 345));

    chkhide = new QCheckBox(QStringLiteral("종결숨김"), Picture1);
    chkhide->setObjectName(QStringLiteral("chkhide"));
    chkhide->setGeometry(TwipsRect(3600, 75, 1260, 315));
    // Ticked before toggled is connected below, so the starting value does not cause a draw.
    chkhide->setChecked(true);
    chkShowmsg = new QCheckBox(QStringLiteral("시작시 알림"), Picture1);
    chkShowmsg->setObjectName(QStringLiteral("chkShowmsg"));
    chkShowmsg->setGeometry(TwipsRect(4890, 75, 1500, 315));

    lblToday = new QLabel(QStringLiteral("오늘날짜"), Picture1);
    lblToday->setObjectName(QStringLiteral("lblToday"));
    lblToday->setAlignment(Qt::AlignCenter);
    lblToday->setFont(bold);
    QPalette clock = lblToday->palette();
    clock.setColor(QPalette::WindowText, kClockText);
    lblToday->setPalette(clock);
    lblToday->setGeometry(TwipsRect(6420, 75, 3300, 315));

    btnToday =
        MakeButton(Picture1, QStringLiteral("btnToday"), QStringLiteral("오늘(&T)  "), TwipsRect(9750, 45, 900, 375));
    btnList =
        MakeButton(Picture1, QStringLiteral("btnList"), QStringLiteral("목록(&L)  "), TwipsRect(10680, 45, 900, 375));
    btnRecDel =
        MakeButton(Picture1, QStringLiteral("btnRecDel"), QStringLiteral("삭제 F4  "), TwipsRect(11610, 45, 900, 375));
    SetRedText(btnRecDel);
    btnClose =
        MakeButton(Picture1, QStringLiteral("btnClose"), QStringLiteral("닫기 &C   "), TwipsRect(12540, 45, 870, 375));

    connect(btnMoveMonth[0], &QPushButton::clicked, this, [this] { moveMonth(-1); });
    connect(btnMoveMonth[1], &QPushButton::clicked, this, [this] { moveMonth(1); });
    connect(udYear, &controls::UpDown::stepped, this, &FrmSchedule::stepYear);
    // toggled also fires for changes made by code; while the window is hidden nothing is redrawn.
    connect(chkhide, &QCheckBox::toggled, this, [this] {
        if (isVisible())
            DrawMonth(ShownYear(), ShownMonth());
    });
    // clicked, unlike toggled, stays silent when code sets the box, so loading the stored setting
    // in the constructor does not save it again.
    connect(chkShowmsg, &QCheckBox::clicked, this, [this](bool ticked) {
        if (isVisible())
            SaveScheduleReminder(ticked);
    });
    connect(btnToday, &QPushButton::clicked, this, &FrmSchedule::todayClicked);
    connect(btnList, &QPushButton::clicked, this, &FrmSchedule::listClicked);
    connect(btnRecDel, &QPushButton::clicked, this, &FrmSchedule::deleteDay);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    auto* f4 = new QShortcut(QKeySequence(Qt::Key_F4), this);
    // F4 deletes only while the focus is in this window or one of its children, not anywhere else
    // in the program.
    f4->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f4, &QShortcut::activated, this, &FrmSchedule::deleteDay);
}

void FrmSchedule::buildGrid()
{
    spList = new fpSpread(this);
    spList->setObjectName(QStringLiteral("spList"));
    // Picture1 must exist by now: the grid starts right below the strip and takes the rest of the
    // window's height.
    const QRect strip = Picture1->geometry();
    spList->setGeometry(0, strip.bottom() + 1, strip.width(), height() - strip.bottom() - 1);
    spList->SetMaxCols(7);
    spList->SetMaxRows(kRows);
    modSpread60::CommonSpreadDesign(*spList, true, false, false, false, false);
    spList->SetRowHeadersShow(false);
    spList->SetBackColorStyle(1);
    spList->SetNoBeep(true);
    spList->SetCursorType(0);
    spList->SetCursorStyle(2);
    spList->setCursor(Qt::ArrowCursor);
    spList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    spList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    const char* headers[7] = {"일요일(日)", "월요일(月)",     "화요일(火)", "수요일(水)",
                              "목요일(木)", "금요일(\uF90A)", "토요일(土)"};
    for (int c = 1; c <= 7; ++c) {
        spList->SetText(c, 0, QString::fromUtf8(headers[c - 1]));
        spList->SetFontSize(c, 0, 11);
        spList->SetFontBold(c, 0, true);
    }
    for (int c : {1, 7}) {
        spList->SetCellType(c, 0, grid::CellTypeStaticText);
        spList->SetTypeHAlign(c, 0, grid::HAlignCenter);
        spList->SetTypeVAlign(c, 0, grid::VAlignCenter);
    }
    spList->SetForeColor(1, 0, kSunday);
    spList->SetForeColor(7, 0, kSaturday);
    // The header draws with its own font, not the header cells' fonts.
    QFont headerFont = spList->horizontalHeader()->font();
    headerFont.setPointSizeF(11);
    headerFont.setBold(true);
    spList->horizontalHeader()->setFont(headerFont);
    // A cut line shows its first 19 bytes as they are, without an ellipsis.
    spList->setTextElideMode(Qt::ElideNone);
    spList->SetRowHeight(0, 14.32);
    for (int r = 1; r <= kRows; ++r) {
        const bool dateRow = MonthGrid::isDateRow(r);
        spList->SetRowHeight(r, dateRow ? 12.95 : 45.68);
        if (dateRow) {
            spList->SetBlockFontBold(1, r, 7, r, true);
            for (int c = 1; c <= 7; ++c)
                spList->SetFontSize(c, r, 11);
        } else {
            for (int c = 1; c <= 7; ++c) {
                spList->SetTypeVAlign(c, r, grid::VAlignTop);
                spList->SetFontSize(c, r, 9);
            }
        }
    }
    // Matches the twelve visible rows just set up, so the first ShowRows that changes anything is
    // one for a five-week month.
    m_sixWeeksShown = true;
    fitGrid();

    spList->installEventFilter(this);
    connect(spList, &fpSpread::LeaveCell, this, &FrmSchedule::cursorMoved);
    connect(spList, &fpSpread::DblClick, this, &FrmSchedule::cellDoubleClicked);
}

// A cell outside the seven columns and twelve rows, the header row 0 included, gives an invalid
// date, which OpenDayEditor ignores.
QDate FrmSchedule::CellToDate(int col, int row) const
{
    if (col < 1 || col > 7 || row < 1 || row > kRows)
        return {};
    return m_grid.dateOf(MonthGrid::indexOfCell(col, row));
}

// Hides or shows the sixth week (rows 11 and 12) and shares the height out again among the text
// rows. Nothing is done when the number of weeks stays the same.
void FrmSchedule::ShowRows(bool sixWeeks)
{
    if (sixWeeks == m_sixWeeksShown)
        return;
    m_sixWeeksShown = sixWeeks;
    spList->SetRowHidden(11, !sixWeeks);
    spList->SetRowHidden(12, !sixWeeks);
    const int textRows = sixWeeks ? 12 : 10;
    // With date rows of 12.95, five weeks take 5 x (12.95 + 60.5) = 367.25 and six take 6 x (12.95
    // + 48.5) = 368.7, so the month fills almost the same height either way.
    for (int r = 2; r <= textRows; r += 2)
        spList->SetRowHeight(r, sixWeeks ? 48.5 : 60.5);
}

// Redraws the whole sheet from nothing. The order matters: texts and colours are cleared first
// because AddCellText appends to what a cell holds, then come the day numbers, the mark on today
// and last the entries. Painting is held back until the end so that the half-filled sheet is not
// seen.
void FrmSchedule::DrawMonth(int year, int month)
{
    m_grid = MonthGrid(year, month);
    spList->SetRedraw(false);
    for (int r = 1; r <= kRows; ++r) {
        for (int c = 1; c <= 7; ++c)
            spList->SetText(c, r, QString());
        spList->SetBlockBackColor(1, r, 7, r, Qt::white);
        spList->SetBlockForeColor(1, r, 7, r, Qt::black);
        if (MonthGrid::isDateRow(r)) {
            spList->SetForeColor(1, r, kSunday);
            spList->SetForeColor(7, r, kSaturday);
        }
    }
    // All 42 cells (6 x 7) get a number, also those of a sixth week that ShowRows then hides.
    for (int i = 0; i < 42; ++i) {
        const int col = MonthGrid::colOf(i);
        const int row = MonthGrid::dateRowOf(i);
        spList->SetText(col, row, QString::number(m_grid.dateOf(i).day()));
        // Set after the weekend colours, so a Sunday or Saturday of a neighbouring month is grey
        // rather than red or blue.
        if (m_grid.isNeighbour(i))
            spList->SetForeColor(col, row, kGrey);
    }
    ShowRows(m_grid.sixthWeekShown());

    const QDate today = shell::Today();
    // Today is marked only in its own month; as a grey day at the edge of another month it stays
    // unmarked.
    if (today.year() == year && today.month() == month) {
        const int i = m_grid.indexOf(today);
        const int col = MonthGrid::colOf(i);
        const int row = MonthGrid::dateRowOf(i);
        spList->SetBackColor(col, row, kToday);
        spList->SetText(col, row, QString::number(today.day()) + QStringLiteral("   [오늘]"));
    }
    RefreshSheet(m_grid.first(), m_grid.last());
    // Reached after a failed read too, since RefreshSheet simply returns: the month then shows its
    // dates without entries.
    spList->SetRedraw(true);
}

// Adds the stored entries of the period to the text rows. It does not clear anything, so calling
// it twice without DrawMonth in between would show every line twice.
void FrmSchedule::RefreshSheet(const QDate& from, const QDate& to)
{
    const std::optional<QList<ScheduleEntry>> entries = MonthEntries(from, to, chkhide->isChecked());
    if (!entries)
        return; // reported by the database layer
    for (const ScheduleEntry& e : *entries) {
        const int i = MonthCellOf(m_grid, e.cyclic, e.sdate);
        // A negative index means the entry has no cell on this sheet.
        if (i < 0)
            continue;
        AddCellText(MonthGrid::colOf(i), MonthGrid::textRowOf(i), ScheduleLine(e.stime, e.note));
    }
}

// Appends one line to a day and colours the cell when its first line arrives. Every line ends in a
// line break, so entries A and B leave "A\r\nB\r\n". The empty test relies on DrawMonth having
// cleared the cell.
void FrmSchedule::AddCellText(int col, int row, const QString& line)
{
    const QString text = spList->Text(col, row);
    if (text.isEmpty())
        spList->SetBackColor(col, row, kHasEntries);
    spList->SetText(col, row, text + line + QStringLiteral("\r\n"));
}

// Leaves the cursor where it is when today is not on the sheet. It searches m_grid, so the wanted
// month has to be drawn before the call.
void FrmSchedule::MoveToToday()
{
    const int i = m_grid.indexOf(shell::Today());
    if (i >= 0)
        spList->SetActiveCell(MonthGrid::colOf(i), MonthGrid::textRowOf(i));
}

// Runs the day editor modally and returns after it has closed. `newEntry` is handed on to the
// editor: true from a double click, Enter or Space, false from the list button.
void FrmSchedule::OpenDayEditor(const QDate& date, bool newEntry)
{
    if (!date.isValid())
        return;
    auto editor = std::make_unique<FrmSchedule_sub>(this);
    editor->SetDate(date, newEntry);
    shell::ShowModalOwned(editor.get(), this);
    editor.reset();
    // A shared flag that is only read here, not reset; when it is false the sheet stays as drawn.
    if (g_bSchedChanged)
        DrawMonth(ShownYear(), ShownMonth());
}

// Draws the given month once, by one of two ways. A new combo index raises monthChosen, which
// draws; an unchanged index raises no signal, so the draw is made directly. The year text goes
// first because monthChosen reads it.
void FrmSchedule::showYearMonth(int year, int month)
{
    txtYear->setText(QString::number(year));
    if (cmbMonth->currentIndex() == month - 1)
        DrawMonth(year, month);
    else
        cmbMonth->setCurrentIndex(month - 1);
}

void FrmSchedule::moveMonth(int step)
{
    // Counting from the 1st avoids month lengths and carries the year: December 2024 plus one step
    // is 2025-01-01, so the year box gets 2025 and the combo index goes from 11 to 0.
    const QDate first = QDate(ShownYear(), ShownMonth(), 1).addMonths(step);
    showYearMonth(first.year(), first.month());
}

void FrmSchedule::stepYear(int step)
{
    // At the limits the year stays put: 2100 with a step of 1 is bounded back to 2100, and the
    // return below saves a needless redraw.
    const int year = qBound(kFirstYear, txtYear->text().toInt() + step, kLastYear);
    if (year == txtYear->text().toInt())
        return;
    txtYear->setText(QString::number(year));
    DrawMonth(year, ShownMonth());
}

void FrmSchedule::monthChosen()
{
    // The index is -1 when no month is selected, and then there is nothing to draw.
    if (cmbMonth->currentIndex() >= 0)
        DrawMonth(txtYear->text().toInt(), cmbMonth->currentIndex() + 1);
}

void FrmSchedule::todayClicked()
{
    const QDate today = shell::Today();
    showYearMonth(today.year(), today.month());
    // Comes after showYearMonth, which has put today's month into m_grid.
    MoveToToday();
    spList->setFocus();
}

void FrmSchedule::listClicked()
{
    OpenDayEditor(CellToDate(spList->ActiveCol(), spList->ActiveRow()), false);
}

void FrmSchedule::cellDoubleClicked(int col, int row)
{
    if (row >= 1 && row <= kRows && col >= 1)
        OpenDayEditor(CellToDate(col, row), true);
}

// Shared by the delete button, F4 and the Delete key in the grid. Each way out gives the focus
// back to the grid, so the keyboard keeps working there after a message.
void FrmSchedule::deleteDay()
{
    const int col = spList->ActiveCol();
    const int row = spList->ActiveRow();
    if (col < 1 || row < 1) {
        spList->setFocus();
        return;
    }
    const QDate day = CellToDate(col, row);
    // The cursor may stand on either row of a week: date row 3 leads to text row 4, while row 4 is
    // used as it is.
    const int textRow = MonthGrid::isDateRow(row) ? row + 1 : row;
    if (spList->Text(col, textRow).isEmpty()) {
        shell::MsgInfo(LongDate(day) + QStringLiteral("에 등록된 스케줄이 없습니다."), QStringLiteral("삭제"));
    } else if (shell::MsgYesNo(LongDate(day) + QStringLiteral("의 전체 스케줄을 삭제하시겠습니까?")) == shell::vbYes) {
        if (DeleteScheduleDay(day) > 0)
            DrawMonth(ShownYear(), ShownMonth()); // repeats of other days that fall here stay shown
        else
            shell::MsgInfo(QStringLiteral("자료를 삭제 할 수 없습니다.\r\n\r\n이미 삭제되었거나, 삭제할 수 없는 경우가 "
                                          "발생했습니다."));
    }
    spList->setFocus();
}

// Moves the cursor on when it is about to land on a date row. Down from row 4 arrives at 5 and is
// sent to 6; Up from row 6 arrives at 5 and is sent to 4. The direction comes from m_upFlag, which
// eventFilter sets before the grid handles the key.
void FrmSchedule::cursorMoved(int col, int row, int newCol, int newRow)
{
    if (m_redirecting || newRow < 1 || !MonthGrid::isDateRow(newRow))
        return;
    // The cursor never rests on a date row.
    int target = newRow + 1;
    int targetCol = newCol;
    if (m_upFlag) {
        target = newRow - 1;
        // Up from row 2 arrives at row 1 and would go on to the header, so the cursor returns to
        // the cell it came from, or to row 2 when there was none.
        if (target < 1) {
            target = row >= 1 ? row : 2;
            targetCol = row >= 1 ? col : newCol;
        }
    }
    // SetActiveCell can raise LeaveCell again; the flag makes that nested call return at once.
    m_redirecting = true;
    spList->SetActiveCell(targetCol, target);
    m_redirecting = false;
}

void FrmSchedule::tick()
{
    // The weekday (ddd) and the morning or afternoon mark (AP) are words taken from the locale
    // passed here, not from the system's language.
    lblToday->setText(shell::KoreanLocale().toString(shell::Now(), QStringLiteral("yyyy.MM.dd(ddd) AP hh:mm:ss")));
}

void FrmSchedule::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitGrid();
}

// The strip and the month take the window's width; the seven days share the
// grid's width, the last one taking what the division leaves.
void FrmSchedule::fitGrid()
{
    if (!spList)
        return;
    Picture1->resize(width(), Picture1->height());
    const int top = Picture1->geometry().bottom() + 1;
    // A window lower than the strip would give a negative height, hence the floor of zero.
    spList->setGeometry(0, top, width(), qMax(0, height() - top));
    const int room = spList->contentsRect().width();
    const int day = room / 7;
    // A width of 703 gives six columns of 100 and a last one of 703 - 600 = 103, so no gap is left
    // at the right edge.
    for (int c = 1; c <= 7; ++c)
        spList->SetColWidthPixels(c, c < 7 ? day : room - 6 * day);
}

void FrmSchedule::closeEvent(QCloseEvent* event)
{
    // Stops the clock at closing time instead of leaving it to run until WA_DeleteOnClose destroys
    // the window.
    Timer1->stop();
    QWidget::closeEvent(event);
}

// Sees the keys of the grid and the year box before they do. Returning true keeps a key from the
// control; whatever is not handled goes on to it.
bool FrmSchedule::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == spList && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Recorded for every key, so any key other than Up sets the direction back to downwards.
        m_upFlag = key == Qt::Key_Up;
        switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            OpenDayEditor(CellToDate(spList->ActiveCol(), spList->ActiveRow()), true);
            return true;
        case Qt::Key_Delete:
            deleteDay();
            return true;
        default:
            break;
        }
    } else if (watched == txtYear) {
        if (event->type() == QEvent::FocusIn) {
            // Queued so that it runs after a mouse press that brought the focus, which would
            // otherwise clear the selection.
            QMetaObject::invokeMethod(txtYear, &QLineEdit::selectAll, Qt::QueuedConnection);
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down || key == Qt::Key_Up) {
                // The key is passed to EnterKeyToTab and goes no further, so the line edit does
                // not act on it as well.
                shell::EnterKeyToTab(key);
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // On leaving, the year is put in order: an empty box gets the current year, 950
            // becomes "0950", and text that is no number counts as 0 and gives "0000".
            const QString text = txtYear->text().trimmed();
            txtYear->setText(text.isEmpty() ? QString::number(shell::Today().year())
                                            : QStringLiteral("%1").arg(text.toInt(), 4, 10, QLatin1Char('0')));
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace schedules
