#pragma once
// Layout checks that every window test can call.
#include <QStringList>

class QWidget;

namespace testing_support {

// The visible controls of `window` that stick out of their container: one
// line each, with the control's and the container's rectangle. Children of a
// scrolling viewport may lie outside it (they scroll into view) and are
// checked against their own containers only.
QStringList ControlsOutside(QWidget* window);

// Fails the running test for every control that ControlsOutside names.
void ExpectAllControlsInside(QWidget* window);

} // namespace testing_support
