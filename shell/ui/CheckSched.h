#pragma once
// The start reminder: one information box listing the schedule entries that
// fall on today, shown once when the main window opens.
namespace shell {

// Does nothing when the user switched the reminder off ("Config"/"스케줄알림").
void CheckSched();

} // namespace shell
