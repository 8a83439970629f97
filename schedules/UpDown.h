#pragma once
// The up-down spinner placed beside a text box: two arrow buttons that
// report Up and Down. The box beside it decides what a step does.
#include <QWidget>

class QToolButton;

namespace schedules {

class UpDown : public QWidget
{
    Q_OBJECT
public:
    explicit UpDown(QWidget* parent = nullptr);

    QToolButton* upButton() const { return m_up; }
    QToolButton* downButton() const { return m_down; }

signals:
    void UpClick();
    void DownClick();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolButton* m_up;
    QToolButton* m_down;
};

} // namespace schedules
