#pragma once
// The telephone formatting rule every formatter of the system shares (numbers
// are stored and looked up in this form) and the resident registration
// number check.
#include <QString>

namespace shell {

// Area part, middle part and the last 4 digits joined by "-".
QString FormatTelNoEx(const QString& number);
// True for a 13-digit resident registration number (a "-" anywhere is
// ignored) whose check digit is right.
bool IDNo_Check(const QString& idNo);

} // namespace shell
