/*
 * Shows an SMS account's sending results and charges for a chosen period in two grids. Query gets
 * the server's day, derives m_period and m_carryOver from it, then fills the upper grid with
 * results and the lower one with charges; both refreshes depend on those two members. Each history
 * row also carries its code and whole day in hidden columns, and OpenSendDetail reads them back
 * from the grid to open the detail dialog. Double click, the button in column 5 and Enter all lead
 * there.
 */
#include "sms/ui/SmsHistoryPanel.h"

#include "grid/fpSpread.h"
#include "grid/modSpread60.h"
#include "platform/gui/DialogKeys.h"
#include "shell/db/modMDB_Func.h"
#include "shell/startup/modMain.h"
#include "shell/ui/Twips.h"
#include "sms/modSMS_SK.h"
#include "sms/ui/FrmSMSDetail.h"
#include "sms/ui/SmsLook.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>

namespace sms {
namespace {

using grid::HeaderRow;
using shell::TwipsRect;
constexpr int kLeft = 3645; // the panel's left edge in the window
const QColor kTotalBack(224, 240, 224);
const QColor kCarryBack(224, 255, 224);

// Takes twips in window coordinates and shifts them to the panel: a left of 3645 becomes 0, 7650
// becomes 4005.
QRect Place(int left, int top, int width, int height)
{
    return TwipsRect(left - kLeft, top, width, height);
}

// Gives both grids the same column plan, so FillRow, AppendTotalRow and OpenSendDetail can use
// fixed column numbers. The banner spans the first bannerCols columns.
void SetUpGrid(grid::fpSpread& g, const QString& banner, int bannerCols, const QStringList& heads,
               const QList<double>& widths)
{
    modSpread60::CommonSpreadDesign(g, true, true, false, true, false);
    g.SetMaxCols(7);
    g.SetColHeaderRows(2);
    g.SetText(1, HeaderRow(0), banner);
    g.AddCellSpan(1, HeaderRow(0), bannerCols, 1);
    // Headings under the banner go into the second header row, the others into the first. With 4
    // banner columns, columns 1 to 4 use row 1 and columns 5 to 7 row 0.
    for (int c = 0; c < heads.size(); ++c)
        g.SetText(c + 1, HeaderRow(c < bannerCols ? 1 : 0), heads[c]);
    g.SetColWidth(0, 4);
    for (int c = 0; c < widths.size(); ++c)
        g.SetColWidth(c + 1, widths[c]);
    // Hidden but filled: column 6 holds the code, column 7 the whole day.
    g.SetColHidden(6, true);
    g.SetColHidden(7, true);
    g.SetTypeNumber(3, grid::SpreadAll, grid::NumberFormat{0, true});
}

// One history row: day, kind (coloured), count, note, code and the whole day.
void FillRow(grid::fpSpread& g, int r, const QString& day, const QString& kind, const QColor& kindColor,
             const QString& count, const QString& note, const QString& code)
{
    // Column 1 shows the last two characters; the full text stays in column 7 for the detail
    // query.
    g.SetText(1, r, day.right(2));
    g.SetText(2, r, kind);
    // An invalid QColor means the default text colour. Column 5 is left to the caller.
    if (kindColor.isValid())
        g.SetForeColor(2, r, kindColor);
    g.SetText(3, r, count);
    g.SetText(4, r, note);
    g.SetText(6, r, code);
    g.SetText(7, r, day);
}

// Appends the total row "합계" with the sum in column 3; its row number.
int AppendTotalRow(grid::fpSpread& g, long sum)
{
    // The total is always one row below the data. Its columns 6 and 7 stay empty, so it must not
    // be treated as a history row.
    const int last = g.MaxRows() + 1;
    g.SetMaxRows(last);
    g.SetText(1, last, QStringLiteral("합계"));
    g.SetText(3, last, QString::number(sum));
    g.SetBlockBackColor(1, last, 7, last, kTotalBack);
    return last;
}

// Event filter that makes Enter on the grid open the active row. It is a child of the grid and is
// deleted with it; other events pass through untouched.
class EnterOpensDetail : public QObject
{
public:
    EnterOpensDetail(SmsHistoryPanel* panel, grid::fpSpread* g) : QObject(g), m_panel(panel), m_grid(g) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        m_panel->OpenSendDetail(m_grid->ActiveRow());
        // Uses up the key, so the grid does not act on it as well.
        return true;
    }

private:
    SmsHistoryPanel* m_panel;
    grid::fpSpread* m_grid;
};

} // namespace

SmsHistoryPanel::SmsHistoryPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlHistory"));
    buildControls();
    DesignSheet();
    resize(TwipsRect(0, 0, 10185 - kLeft, 8985).size());
}

QList<QWidget*> SmsHistoryPanel::tabStops() const
{
    // The pointers are null until buildControls has created the controls.
    return {optTerm[0], optTerm[1], optTerm[2], optTerm[3], chkSum, spList[0], spList[1], cmdQuery};
}

void SmsHistoryPanel::buildControls()
{
    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setGeometry(Place(3645, 0, 3930, 555));
    const QString terms[4] = {QStringLiteral("오늘"), QStringLiteral("최근 5일"), QStringLiteral("이번달"),
                              QStringLiteral("지난달")};
    const int lefts[4] = {90, 855, 1935, 2880};
    for (int i = 0; i < 4; ++i) {
        optTerm[i] = new QRadioButton(terms[i], frame);
        optTerm[i]->setObjectName(QStringLiteral("optTerm_%1").arg(i));
        optTerm[i]->setGeometry(TwipsRect(lefts[i], 225, i == 1 ? 1080 : 960, 255));
        // clicked is not emitted by setChecked, so the preset below starts no query.
        connect(optTerm[i], &QRadioButton::clicked, this, &SmsHistoryPanel::Query);
    }
    optTerm[0]->setChecked(true);
    chkSum = new QCheckBox(QStringLiteral("실패건 집계"), this);
    chkSum->setObjectName(QStringLiteral("chkSum"));
    chkSum->setGeometry(Place(7650, 248, 1305, 255));
    chkSum->setChecked(true);
    cmdQuery = new QPushButton(QStringLiteral("조회(&Q)"), this);
    cmdQuery->setObjectName(QStringLiteral("cmdQuery"));
    cmdQuery->setGeometry(Place(9000, 135, 1005, 420));

    for (int i = 0; i < 2; ++i) {
        spList[i] = new grid::fpSpread(this);
        spList[i]->setObjectName(QStringLiteral("spList_%1").arg(i));
    }
    spList[0]->setGeometry(Place(3645, 630, 6360, 4785));
    spList[1]->setGeometry(Place(3645, 5985, 6360, 2850));
    // Has to follow the creation of both grids, since they are in the list.
    platform::SetTabChain(tabStops());

    // Created after the grids and therefore stacked above the first one, whose area it partly
    // covers when shown.
    fraNoData = new QFrame(this);
    fraNoData->setObjectName(QStringLiteral("fraNoData_0"));
    fraNoData->setGeometry(Place(4005, 1620, 5505, 735));
    FillBackground(fraNoData, QColor(224, 224, 224));
    auto* noData = new QLabel(QStringLiteral("기간내 해당하는 자료가 한 건도 없습니다."), fraNoData);
    noData->setObjectName(QStringLiteral("lblNoData_0"));
    noData->setFont(QFont(QStringLiteral("굴림"), 9, QFont::Bold));
    noData->setAlignment(Qt::AlignCenter);
    noData->setGeometry(fraNoData->rect());
    fraNoData->hide();

    MakeLabel(this, QStringLiteral("Label5_1"), QStringLiteral("※ 발신내역은 최장 2개월까지만 보관이 됩니다."),
              Place(3645, 5490, 6360, 225));
    MakeLabel(this, QStringLiteral("Label5_0"),
              QStringLiteral("※ 전송실패건은 2일후에 자동 보상처리됩니다.(아래 충전내역에서 확인가능)"),
              Place(3645, 5715, 6360, 225));

    connect(cmdQuery, &QPushButton::clicked, this, &SmsHistoryPanel::Query);
    connect(chkSum, &QCheckBox::clicked, this, &SmsHistoryPanel::sumClicked);
    connect(spList[0], &grid::fpSpread::DblClick, this, [this](int, int row) { OpenSendDetail(row); });
    connect(spList[0], &grid::fpSpread::ButtonClicked, this, [this](int col, int row, int) {
        if (col == 5)
            OpenSendDetail(row);
    });
    // The grid owns the filter object, so nothing here has to delete it.
    spList[0]->installEventFilter(new EnterOpensDetail(this, spList[0]));
}

void SmsHistoryPanel::DesignSheet()
{
    SetUpGrid(*spList[0], QStringLiteral("발신내역"), 5,
              {QStringLiteral("일자"), QStringLiteral("구분"), QStringLiteral("건수"), QStringLiteral("비고"),
               QStringLiteral("상세"), QStringLiteral("실패코드"), QStringLiteral("일자전체")},
              {4, 7, 6, 24.87, 3.75});
    SetUpGrid(*spList[1], QStringLiteral("충전내역"), 4,
              {QStringLiteral("일자"), QStringLiteral("구분"), QStringLiteral("건수"), QStringLiteral("비고"),
               QStringLiteral("여분"), QStringLiteral("구분코드"), QStringLiteral("일자전체")},
              {4, 4, 6, 31.87});
    // The lower grid has no detail button, so its spare column 5 is hidden too.
    spList[1]->SetColHidden(5, true);
    spList[0]->SetLock(5, grid::SpreadAll, false);
    spList[1]->SetLock(5, grid::SpreadAll, false);
}

HistoryTerm SmsHistoryPanel::chosenTerm() const
{
    for (int i = 0; i < 4; ++i)
        if (optTerm[i]->isChecked())
            return HistoryTerm(i);
    return HistoryTerm::Today;
}

// The period comes first: the carry-over is asked for its carryDay, and the charge sheet prints
// that carry-over. Changing this order would show figures of the previous period.
void SmsHistoryPanel::Query()
{
    const QDate today = ServerDate(SMS_GetSvrDay());
    if (!today.isValid()) { // no server time read yet: without a period key every day would be listed
        for (grid::fpSpread* g : spList)
            g->SetMaxRows(0);
        fraNoData->show();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_period = PeriodFor(chosenTerm(), today);
    m_carryOver = SMS_GetPrevRestCnt(m_period.carryDay);
    Refresh_ResultSheet();
    Refresh_ChargeSheet();
    QApplication::restoreOverrideCursor();
}

void SmsHistoryPanel::sumClicked()
{
    // A completed Query leaves at least the carry-over row in the lower grid, so rows there mean
    // m_period is set. The check box affects the result list alone, and the charges need no
    // reload.
    if (spList[1]->MaxRows() > 0)
        Refresh_ResultSheet();
    else
        Query();
}

void SmsHistoryPanel::Refresh_ResultSheet()
{
    grid::fpSpread& g = *spList[0];
    g.SetRedraw(false);
    fraNoData->hide();
    g.SetMaxRows(0);
    platform::RecordsetPtr rs;
    const long count = SMS_OpenRS(rs, ResultSummarySql(shell::g_sSMSLoginID, m_period, chkSum->isChecked()));
    // A null recordset or a count of 0 or less gives 0 rows, so a failed open ends in the same
    // notice as an empty period.
    const int rows = rs && count > 0 ? rs->recordCount() : 0;
    g.SetMaxRows(rows);
    if (rows > 0) {
        long sum = 0;
        // r starts at 1, as row 0 is a header. recordCount has sized the sheet for this loop.
        for (int r = 1; !rs->isEOF(); ++r, rs->moveNext()) {
            const QString day = rs->text(QStringLiteral("dealdate"));
            const QString code = rs->text(QStringLiteral("RSLT_VAL"));
            const CodeText text = ResultCodeText(code);
            const QString count = rs->text(QStringLiteral("cnt"));
            FillRow(g, r, day, text.status, text.failure ? QColor(255, 0, 0) : QColor(), count, text.reason, code);
            g.SetTypeButtonText(5, r, QStringLiteral("..."));
            // Summed from the database text, not from the cell, so cell formatting has no
            // influence.
            sum += CountFromText(count);
        }
        AppendTotalRow(g, sum);
    } else {
        fraNoData->show();
    }
    SMS_CloseRS(rs);
    g.SetRedraw(true);
}

// Row 1 is the carry-over and is there even without charges; the charges follow from row 2.
// Without any charge there is no total row.
void SmsHistoryPanel::Refresh_ChargeSheet()
{
    grid::fpSpread& g = *spList[1];
    g.SetRedraw(false);
    g.SetMaxRows(0);
    platform::RecordsetPtr rs;
    const long count = SMS_OpenRS(rs, ChargeHistorySql(shell::g_sSMSLoginID, m_period));
    const int rows = rs && count > 0 ? rs->recordCount() : 0;
    // One more than the charges, for the carry-over; AppendTotalRow adds its own row later.
    g.SetMaxRows(rows + 1);
    g.SetText(2, 1, QStringLiteral("이월"));
    g.SetText(3, 1, QString::number(m_carryOver));
    g.SetText(4, 1, m_period.carryLabel);
    g.SetBlockBackColor(1, 1, 7, 1, kCarryBack);
    if (rows > 0) {
        long sum = 0;
        for (int r = 2; !rs->isEOF(); ++r, rs->moveNext()) {
            const QString day = rs->text(QStringLiteral("dealdate"));
            const QString regtype = rs->text(QStringLiteral("regtype"));
            const ChargeText text = ChargeKindText(regtype, rs->text(QStringLiteral("bigo")));
            const QString count = rs->text(QStringLiteral("cnt"));
            FillRow(g, r, day, text.kind, text.blue ? QColor(0, 0, 255) : QColor(), count, text.note, regtype);
            sum += CountFromText(count);
        }
        const int last = AppendTotalRow(g, sum);
        // The total counts the charges alone, the note adds the carry-over. With 1000 carried over
        // and charges of 150 and 100, column 3 holds 250 and the note ends in 1,250; the English
        // locale sets the comma.
        g.SetText(4, last,
                  QStringLiteral("( 이월 + 합계 = ") +
                      QLocale(QLocale::English).toString(qlonglong(m_carryOver + sum)) + QStringLiteral(" )"));
    }
    SMS_CloseRS(rs);
    g.SetRedraw(true);
}

// Accepts any row number, since clicks on headers and the active row of an empty grid arrive here
// too.
void SmsHistoryPanel::OpenSendDetail(int row)
{
    grid::fpSpread& g = *spList[0];
    // The last row is the total. With three history rows MaxRows is 4, so rows 1 to 3 open and 4
    // does not; with no rows nothing does.
    if (row <= 0 || row >= g.MaxRows())
        return;
    const QString day = g.Text(7, row);
    const int code = int(CountFromText(g.Text(6, row)));
    const QString reason = g.Text(4, row);
    // Gives kind and note joined by a colon, or the kind alone when the note is empty.
    const QString title = g.Text(2, row) + (reason.isEmpty() ? QString() : QLatin1Char(':') + reason);
    FrmSMSDetail detail(window());
    // The sheet is filled before exec, which blocks until the dialog is closed; the dialog is then
    // destroyed with this scope.
    detail.Refresh_Sheet(day, code, title);
    detail.exec();
}

} // namespace sms
