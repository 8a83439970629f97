#pragma once
// Checks every support-tool window test makes: each visible control lies
// inside the window and shows its whole text. With ORVANE_SCREENSHOT_DIR set
// the window is also saved there as a picture to look at.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

namespace tessaly_test {

inline void ExpectControlsInside(QWidget* window)
{
    const QRect inside = window->rect();
    for (QWidget* child : window->findChildren<QWidget*>()) {
        if (!child->isVisibleTo(window) || child->isWindow())
            continue;
        const QRect area(child->mapTo(window, QPoint(0, 0)), child->size());
        EXPECT_TRUE(inside.contains(area)) << child->objectName().toStdString() << " lies outside its window";
        QString text;
        if (auto* b = qobject_cast<QAbstractButton*>(child))
            text = b->text();
        else if (auto* l = qobject_cast<QLabel*>(child); l && l->pixmap().isNull())
            text = l->text();
        text.remove(QLatin1Char('&'));
        if (!text.isEmpty()) {
            EXPECT_LE(child->fontMetrics().horizontalAdvance(text), child->width())
                << child->objectName().toStdString() << " cuts its text \"" << text.toStdString() << '"';
        }
    }
}

inline void SaveScreenshot(QWidget* window, const QString& name)
{
    const QString folder = qEnvironmentVariable("ORVANE_SCREENSHOT_DIR");
    if (!folder.isEmpty() && QDir().mkpath(folder))
        window->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace tessaly_test
