#pragma once
// Hands the schedule month view to the main frame as its child window "FrmSchedule".

namespace schedules {

void RegisterScheduleWindows();

} // namespace schedules
