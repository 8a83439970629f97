/*
 * Lets the user filter sent messages, lists them in a grid, and prints or exports that grid. The
 * constructor builds the controls, then designs the sheet and fills the filters; no query runs
 * until the user asks for one. Button, Enter in the name field and a group choice go through
 * queryWithHourglass to QueryList, which reads the filters afresh and reloads spList. Printing and
 * export work on what spList holds at that moment, not on the database.
 */
#include "sms/ui/FrmSMSRpt1.h"

#include "controls/HCTerm.h"
#include "grid/fpSpread.h"
#include "grid/modExcel_sp.h"
#include "grid/modSpread60.h"
#include "grid/print/cFpPreview.h"
#include "platform/gui/DialogKeys.h"
#include "shell/db/modMDB_Func.h"
#include "shell/rules/modString.h"
#include "shell/ui/Twips.h"
#include "shell/ui/modCommonLook.h"
#include "shell/ui/modFloatMsg.h"
#include "shell/ui/modFormIni.h"
#include "shell/ui/modFrmCtrl.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>

namespace sms {
namespace {

using shell::TwipsRect;
// Twips, converted to pixels where they are used.
constexpr int kTopHeight = 480, kBottomHeight = 885, kGridMargin = 60;
// Twips; the report opens centred on the main frame's width.
constexpr int kDesignedWidth = 9930;

QFrame* MakePanel(QWidget* parent, const QString& name)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::StyledPanel);
    return panel;
}

QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& text, const QRect& place)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setGeometry(place);
    // Reached by Tab but not focused by a click, so clicking a button leaves the focus in the
    // filter or list.
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

QLabel* FilterLabel(QWidget* parent, const QString& text, const QRect& place)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(place);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

// buildControls has to come before the calls that use hmDate, cboGroup and spList. The resize
// ahead of it is harmless to the null panels: Qt delivers the resize event of a hidden widget when
// it is shown.
FrmSMSRpt1::FrmSMSRpt1(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmSMSRpt1"));
    setWindowTitle(QStringLiteral("발송내역"));
    // Closing destroys the window, so a caller must not use a kept pointer afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(TwipsRect(0, 0, kDesignedWidth, 9075).size() - QSize(0, shell::TwipsToPixelsY(450)));
    shell::SetStandardMinSize(this);
    buildControls();
    shell::CommonFormDesign(this, true);
    DesignSheet();
    hmDate->ToDay();
    shell::FillGroupCombo(cboGroup[0], 0, 0, true);
    shell::FillGroupCombo(cboGroup[1], 1, 0, true);
    new shell::FormLayoutKeeper(this, {}, shell::CentredAtTop(kDesignedWidth));
}

void FrmSMSRpt1::buildControls()
{
    pnlTop = MakePanel(this, QStringLiteral("pnlTop"));
    btnPrint =
        MakeButton(pnlTop, QStringLiteral("btnPrint"), QStringLiteral("인쇄 F7  "), TwipsRect(60, 60, 1095, 360));
    btnExcel =
        MakeButton(pnlTop, QStringLiteral("btnExcel"), QStringLiteral("엑셀 F8  "), TwipsRect(1185, 60, 1095, 360));
    btnClose =
        MakeButton(pnlTop, QStringLiteral("btnClose"), QStringLiteral("닫기 &C   "), TwipsRect(2310, 60, 1095, 360));

    pnlBottom = MakePanel(this, QStringLiteral("pnlBottom"));
    FilterLabel(pnlBottom, QStringLiteral("기간:"), TwipsRect(60, 90, 600, 330));
    hmDate = new controls::HCTerm(pnlBottom);
    hmDate->setObjectName(QStringLiteral("hmDate_0"));
    hmDate->setGeometry(TwipsRect(690, 90, 4200, 330));
    FilterLabel(pnlBottom, QStringLiteral("고객명:"), TwipsRect(4950, 90, 750, 330));
    txtName = new QLineEdit(pnlBottom);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtName->setGeometry(TwipsRect(5730, 90, 1500, 330));
    for (int i = 0; i < 2; ++i) {
        FilterLabel(pnlBottom, QStringLiteral("그룹%1:").arg(i + 1), TwipsRect(60 + i * 3300, 480, 600, 330));
        cboGroup[i] = new QComboBox(pnlBottom);
        cboGroup[i]->setObjectName(QStringLiteral("cboGroup_%1").arg(i));
        cboGroup[i]->setGeometry(TwipsRect(690 + i * 3300, 480, 2550, 330));
        // activated comes from a choice by the user, not from setting the index in code, so
        // filling the combos starts no query.
        connect(cboGroup[i], &QComboBox::activated, this, [this] {
            if (isVisible())
                queryWithHourglass();
        });
    }
    btnQuery =
        MakeButton(pnlBottom, QStringLiteral("btnQuery"), QStringLiteral("조회 F5  "), TwipsRect(7410, 90, 1380, 720));

    pnlList = MakePanel(this, QStringLiteral("pnlList"));
    spList = new grid::fpSpread(pnlList);
    spList->setObjectName(QStringLiteral("spList"));

    // Tab runs through the filters in reading order and the list, then the buttons; the window opens in the period.
    const QList<QWidget*> order{cboGroup[1], spList, btnQuery, btnPrint, btnExcel, btnClose};
    platform::SetTabChain(order);
    hmDate->setFocus();

    connect(btnQuery, &QPushButton::clicked, this, &FrmSMSRpt1::queryWithHourglass);
    connect(btnPrint, &QPushButton::clicked, this, &FrmSMSRpt1::printList);
    connect(btnExcel, &QPushButton::clicked, this, &FrmSMSRpt1::exportList);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    connect(txtName, &QLineEdit::returnPressed, this, &FrmSMSRpt1::queryWithHourglass);
    connect(spList, &grid::fpSpread::RightClick, this,
            [this](int, int, const QPoint&) { modSpread60::SpreadPopupMenu(this, *spList, false, {}, false, false); });
    txtName->installEventFilter(this);

    const auto key = [this](QKeySequence seq, auto slot) {
        auto* shortcut = new QShortcut(seq, this, this, slot);
        // The keys work while the focus is in this window or its children, so another window of
        // the main frame can use the same keys.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    };
    key(QKeySequence(Qt::Key_F5), &FrmSMSRpt1::QueryList);
    key(QKeySequence(Qt::Key_F7), &FrmSMSRpt1::printList);
    key(QKeySequence(Qt::Key_F8), &FrmSMSRpt1::exportList);
}

// The headings stand in the order of the SELECT list in QueryList; change both together. Sheet
// columns count from 1, the arrays from 0.
void FrmSMSRpt1::DesignSheet()
{
    modSpread60::CommonSpreadDesign(*spList, true, true, true, true, true);
    spList->SetMaxCols(7);
    const QString heads[7] = {QStringLiteral("전송일자"), QStringLiteral("시간"),  QStringLiteral("고객명"),
                              QStringLiteral("약칭"),     QStringLiteral("그룹1"), QStringLiteral("그룹2"),
                              QStringLiteral("전송번호")};
    const double widths[7] = {10, 6, 11.33, 10.58, 11.75, 11.75, 13.5}; // the number column fits 010-1234-5678
    for (int c = 0; c < 7; ++c) {
        spList->SetText(c + 1, grid::HeaderRow(0), heads[c]);
        spList->SetColWidth(c + 1, widths[c]);
    }
}

bool FrmSMSRpt1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtName && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, txtName, &QLineEdit::selectAll);
    return QWidget::eventFilter(watched, event);
}

void FrmSMSRpt1::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // When this returns false, the panels keep their places for this event.
    if (!shell::EnsureMinSize(this))
        return;
    const int w = width();
    // Despite its name pnlBottom lies directly under pnlTop. At 15 twips per pixel they are 32 and
    // 59 high, so the list starts at 91 and takes the rest.
    const int top = shell::TwipsToPixelsY(kTopHeight), bottom = shell::TwipsToPixelsY(kBottomHeight);
    pnlTop->setGeometry(0, 0, w, top);
    pnlBottom->setGeometry(0, top, w, bottom);
    pnlList->setGeometry(0, top + bottom, w, std::max(0, height() - top - bottom));
    const int mx = shell::TwipsToPixelsX(kGridMargin), my = shell::TwipsToPixelsY(kGridMargin);
    // Relative to pnlList. The lower bound 0 keeps a very small window from giving negative sizes.
    spList->setGeometry(mx, my, std::max(0, w - 2 * mx),
                        std::max(0, pnlList->height() - my - shell::TwipsToPixelsY(50)));
}

void FrmSMSRpt1::queryWithHourglass()
{
    // Override cursors are stacked: each set needs exactly one restore, so an early return between
    // the two would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QueryList();
    QApplication::restoreOverrideCursor();
}

// Replaces the rows with those matching the filters and tries to keep the active row. Values go in
// as parameters, and each one must be appended in the order of its question mark in the text.
void FrmSMSRpt1::QueryList()
{
    spList->SetRedraw(false);
    // Read before the rows are removed, since an empty sheet has no such row to ask for.
    const int activeRow = spList->ActiveRow();
    spList->SetMaxRows(0);
    // The inner joins leave out a message whose customer, or either of that customer's groups, has
    // no record.
    QString sql = QStringLiteral(
        "SELECT smslist.sdate, smslist.stime, customer.name1, customer.name2, group1.name, group2.name, "
        "smslist.hpno FROM smslist INNER JOIN customer ON smslist.ccode = customer.seq "
        "INNER JOIN group1 ON customer.group1 = group1.seq INNER JOIN group2 ON customer.group2 = group2.seq "
        "WHERE smslist.sdate BETWEEN ? AND ?");
    QVariantList params{hmDate->Text1(), hmDate->Text2()};
    for (int i = 0; i < 2; ++i) {
        // Index 0 is the entry for no restriction, and an empty combo has -1; neither adds a
        // condition. Index 0 of cboGroup belongs to customer.group1, index 1 to customer.group2.
        if (cboGroup[i]->currentIndex() > 0) {
            sql += QStringLiteral(" AND customer.group%1 = ?").arg(i + 1);
            params << cboGroup[i]->currentData().toLongLong();
        }
    }
    if (!txtName->text().isEmpty()) {
        // The C++ literal yields a single backslash, which has to be the escape character
        // LikeContains puts before wildcards.
        sql += QStringLiteral(" AND customer.name1 LIKE ? ESCAPE '\\'");
        params << shell::LikeContains(txtName->text()); // "%" and "_" typed there are letters
    }
    // seq settles the order within one day.
    sql += QStringLiteral(" ORDER BY smslist.sdate, smslist.seq");
    platform::RecordsetPtr rs;
    const int count = shell::OpenRS(rs, sql, params);
    if (count > 0) {
        spList->LoadRecordset(*rs);
        // With row 12 active before, 20 new rows keep 12, while 8 new rows go back to row 1.
        spList->SetActiveCell(1, activeRow >= 1 && activeRow <= spList->MaxRows() ? activeRow : 1);
    }
    shell::CloseRS(rs);
    spList->SetRedraw(true);
    // A negative count is not reported as an empty result; the sheet is left without rows and
    // without this message.
    if (count == 0 && isVisible())
        shell::ShowFloatMsg(QStringLiteral("검색된 결과가 없습니다."), 500, 1);
}

void FrmSMSRpt1::printList()
{
    // The preview object is global and reused: it is created when none exists yet.
    if (!grid::g_oFpPreview)
        grid::CreateFpPreview();
    grid::g_oFpPreview->SpreadPreview(spList, objectName(), windowTitle(), {}, {}, 1, 0.5, 0.5, 0.5, 0.5, true, 1, {});
}

void FrmSMSRpt1::exportList()
{
    modExcel_sp::ExportToExcelFile(*spList, QStringLiteral("Sheet1"), true, false, false, true, true);
}

} // namespace sms
