#pragma once
// The register's month-day box ("MM-DD"): on leaving it the typed short form
// is rewritten, and a text that names no date keeps the focus after a box.
#include <QLineEdit>

namespace customers {

class MonthDayBox : public QLineEdit
{
    Q_OBJECT
public:
    explicit MonthDayBox(QWidget* parent = nullptr);
    // Applies the input rule now; false (after the box) when the text is refused.
    bool Validate();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_refusing = false;
};

} // namespace customers
