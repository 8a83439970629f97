#pragma once
// The date box: one "YYYY-MM-DD" date typed into a mask or picked from the
// calendar popup beside it.
#include "controls/DateBox.h"

namespace controls {

class HCDate : public DateBox
{
    Q_OBJECT
public:
    explicit HCDate(QWidget* parent = nullptr) : DateBox(parent, false, false) {}
};

// The date box with a day stepper between box and calendar button, in a grey frame.
class HCDateAdv : public DateBox
{
    Q_OBJECT
public:
    explicit HCDateAdv(QWidget* parent = nullptr) : DateBox(parent, true, true) {}
};

} // namespace controls
