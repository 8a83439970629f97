#include "shell/ui/SSPanel.h"

#include <QPalette>

namespace shell {

SSPanel::SSPanel(QWidget* parent) : SSPanel(QString(), parent)
{
}

SSPanel::SSPanel(const QString& caption, QWidget* parent)
    : QLabel(caption, parent), m_back(palette().color(QPalette::Button)), m_fore(palette().color(QPalette::ButtonText))
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setAlignment(Qt::AlignCenter);
    setAutoFillBackground(true);
    applyColors();
}

void SSPanel::setBackColor(const QColor& color)
{
    m_back = color;
    applyColors();
}

void SSPanel::setForeColor(const QColor& color)
{
    m_fore = color;
    applyColors();
}

void SSPanel::applyColors()
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, m_back);
    pal.setColor(QPalette::WindowText, m_fore);
    setPalette(pal);
}

} // namespace shell
