#pragma once
// Option-button groups kept as arrays indexed from 0.
#include <QList>

class QAbstractButton;

namespace shell {

// Index of the first checked button, 0 when none is (or after reporting a gap in the array).
int GetSelOptionIdx(const QList<QAbstractButton*>& options);

} // namespace shell
