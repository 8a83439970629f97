#pragma once
// Date rules of the date boxes and the quick-period dialog, with today passed
// in: box-text tests, the day stepper, the 27 preset periods and the 12
// shift arrows. Dates travel as "YYYY-MM-DD".
#include "shell/rules/DateInput.h"

#include <QDate>
#include <QString>
#include <optional>

namespace controls {

inline const QString kEmptyDateMask = QStringLiteral("____-__-__");

using shell::DateText;

// The date a box text "YYYY-MM-DD" stands for (years 100 to 9999); nothing
// for an incomplete or impossible text.
std::optional<QDate> BoxDate(const QString& text);
// A date given by a program: "YYYY-MM-DD" or another full form such as
// "2008/7/1" or "2008.07.01", a time after a blank ignored.
std::optional<QDate> ReadDateValue(const QString& text);

// The day stepper: a date moves by `days`, the empty mask becomes today,
// anything else (or a step past 100-01-01 .. 9999-12-31) gives nothing.
std::optional<QString> MoveDay(const QString& boxText, int days, const QDate& today);

struct Period
{
    QDate from;
    QDate to;
    bool operator==(const Period&) const = default;
};

inline constexpr int kPresetCount = 27;
inline constexpr int kShiftCount = 12;
// Preset period i (0..26) of the quick-period dialog.
Period PresetPeriod(int index, const QDate& today);
// Shift arrow i (0..11): even back, odd forward; by day, week, month, year,
// quarter and half. The month-based arrows snap to whole months.
Period ShiftPeriod(int arrow, const Period& period);

} // namespace controls
