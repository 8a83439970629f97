/*
 * Joins the shell to parts it does not create itself: the print preview goes in as a pair of
 * functions, one to create and one to release, and each subsystem registers its own windows.
 */
#include "app/orvane/OrvaneParts.h"

#include "cashbook/modCashBook_Link.h"
#include "customers/FBCust_admin.h"
#include "grid/print/cFpPreview.h"
#include "platform/gui/DialogKeys.h"
#include "platform/gui/KoreanLook.h"
#include "schedules/ScheduleWindows.h"
#include "shell/startup/modMain.h"
#include "sms/ui/SmsWindows.h"

namespace orvane {

void SetUpParts()
{
    platform::SetUpKoreanLook();
    platform::SetUpDialogKeys();
    shell::SetPrintPreviewHooks(&grid::CreateFpPreview, &grid::ReleaseFpPreview);
    schedules::RegisterScheduleWindows();
    cashbook::RegisterCashBookWindows();
    sms::RegisterSmsWindows();
    customers::RegisterCustomerWindows();
}

} // namespace orvane
