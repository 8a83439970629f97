/*
 * Registers under "FrmSchedule" a factory that makes a new, parentless FrmSchedule on each call.
 */
#include "schedules/ScheduleWindows.h"

#include "schedules/FrmSchedule.h"
#include "shell/ui/ChildWindows.h"

namespace schedules {

void RegisterScheduleWindows()
{
    shell::RegisterChildWindow(QStringLiteral("FrmSchedule"), [] { return new FrmSchedule; });
}

} // namespace schedules
