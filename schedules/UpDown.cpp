/*
 * Stacks two arrow buttons and forwards their clicks as UpClick and DownClick, holding no value
 * itself.
 */
#include "schedules/UpDown.h"

#include <QToolButton>

namespace schedules {

UpDown::UpDown(QWidget* parent) : QWidget(parent), m_up(new QToolButton(this)), m_down(new QToolButton(this))
{
    for (QToolButton* b : {m_up, m_down}) {
        // Holding an arrow repeats its click signal, so one press can report many steps.
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
    }
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    m_up->setObjectName(QStringLiteral("up"));
    m_down->setObjectName(QStringLiteral("down"));
    connect(m_up, &QToolButton::clicked, this, &UpDown::UpClick);
    connect(m_down, &QToolButton::clicked, this, &UpDown::DownClick);
}

void UpDown::resizeEvent(QResizeEvent*)
{
    const int half = height() / 2;
    m_up->setGeometry(0, 0, width(), half);
    // The lower button takes the odd pixel: height 21 gives 10 above and 11 below.
    m_down->setGeometry(0, half, width(), height() - half);
}

} // namespace schedules
