/*
 * Shows the messages behind one summary line as a two-column list of time and phone number. The
 * constructor builds the fixed-size window and lays out the sheet through DesignSheet; the list
 * stays empty until Refresh_Sheet is called, which can be repeated for another line. The rows are
 * read over the SMS connection that is already open, and the dialog neither opens nor closes it.
 */
#include "sms/ui/FrmSMSDetail.h"

#include "grid/fpSpread.h"
#include "shell/rules/modVerifyRule.h"
#include "shell/startup/modMain.h"
#include "shell/ui/Twips.h"
#include "shell/ui/modCommonLook.h"
#include "shell/ui/modFrmCtrl.h"
#include "sms/SmsHistory.h"
#include "sms/modSMS_SK.h"
#include "sms/ui/SmsLook.h"

#include <QLabel>
#include <QPushButton>

namespace sms {

// The label, button and list are children of the dialog, so Qt deletes them with it. The list must
// exist before DesignSheet runs.
FrmSMSDetail::FrmSMSDetail(QWidget* parent) : QDialog(parent)
{
    using shell::TwipsRect;
    setObjectName(QStringLiteral("FrmSMSDetail"));
    setWindowTitle(QStringLiteral("전송결과 상세조회"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    if (QWidget* main = shell::MainWindow())
        setWindowIcon(main->windowIcon());
    FillBackground(this, kSmsBackColor);

    lblDesc = MakeLabel(this, QStringLiteral("lblDesc"), QStringLiteral("♤ "), TwipsRect(120, 60, 3300, 420));
    lblDesc->setWordWrap(true); // a long reason takes a second line rather than running under the button
    cmdClose = new QPushButton(QStringLiteral("닫기(&C)"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    // The right edge, 3480 + 1035 = 4515, matches the list's 120 + 4395; move both together.
    cmdClose->setGeometry(TwipsRect(3480, 60, 1035, 375));
    // Keeps Enter from pressing the button while the focus is elsewhere in the dialog.
    cmdClose->setAutoDefault(false);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    spList = new grid::fpSpread(this);
    spList->setObjectName(QStringLiteral("spList"));
    spList->setGeometry(TwipsRect(120, 510, 4395, 4860));
    DesignSheet();

    shell::FixWindowSize(this, 4725, 5865);
    if (parent)
        shell::PlacePopup(this, parent, 2, 5);
    else
        shell::CenterOnScreen(this);
}

// Sets what stays the same between fillings: columns, headings and the lock. Column 0 and row 0
// are headers, so data starts at 1.
void FrmSMSDetail::DesignSheet()
{
    spList->SetMaxCols(2);
    spList->SetMaxRows(0);
    spList->SetColWidth(0, 6);
    // A little wider than designed: the time and a 0505 number fit in full in this font.
    spList->SetColWidth(1, 18);
    spList->SetColWidth(2, 14.5);
    spList->SetText(1, grid::HeaderRow(0), QStringLiteral("발신일시"));
    spList->SetText(2, grid::HeaderRow(0), QStringLiteral("전화번호"));
    // Locks all cells at once, including those of rows added later by Refresh_Sheet.
    spList->SetBlockLock(grid::SpreadAll, grid::SpreadAll, grid::SpreadAll, grid::SpreadAll, true);
    spList->SetOperationMode(3);
    spList->SetText(0, 0, QStringLiteral("0건"));
}

// Replaces the whole content. Without a link, after a failed query or with no match, the list ends
// empty and the corner shows "0건".
void FrmSMSDetail::Refresh_Sheet(const QString& sDate, int iType, const QString& sType)
{
    // Drawing is off while the rows change and must be switched on again below, so no path may
    // return in between.
    spList->SetRedraw(false);
    // Drops the old rows first, so none survive when the new query brings nothing.
    spList->SetMaxRows(0);
    platform::RecordsetPtr rs;
    // The rows come from the composer's open link; without one the list stays empty.
    const long count = SMS_Connection() ? SMS_OpenRS(rs, SendDetailSql(shell::g_sSMSLoginID, sDate, iType)) : 0;
    // A failed statement gives -1, so the count is tested as well as the pointer.
    if (rs && count > 0) {
        // The rows are created before the loop writes into them.
        spList->SetMaxRows(rs->recordCount());
        for (int r = 1; !rs->isEOF(); ++r, rs->moveNext()) {
            spList->SetText(1, r, FormatServerTime(rs->text(0)));
            spList->SetText(2, r, shell::FormatTelNoEx(rs->text(1)));
        }
    }
    SMS_CloseRS(rs);
    spList->SetRedraw(true);
    lblDesc->setText(QStringLiteral("♤ ") + sType);
    // Taken from the sheet and not from `count`, which can be -1.
    spList->SetText(0, 0, QString::number(spList->MaxRows()) + QStringLiteral("건"));
}

} // namespace sms
