#pragma once
// The 3D panel of the windows: a framed caption whose back and fore colours
// are properties of their own, so the colour scheme can find and compare them.
#include <QColor>
#include <QLabel>

namespace shell {

class SSPanel : public QLabel
{
    Q_OBJECT
public:
    explicit SSPanel(QWidget* parent = nullptr);
    SSPanel(const QString& caption, QWidget* parent = nullptr);

    QColor backColor() const { return m_back; }
    void setBackColor(const QColor& color);
    QColor foreColor() const { return m_fore; }
    void setForeColor(const QColor& color);

private:
    void applyColors();
    QColor m_back;
    QColor m_fore;
};

} // namespace shell
