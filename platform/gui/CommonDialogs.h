#pragma once
// The open-file and colour dialogs, behind one seam so tests can answer them.
#include <QColor>
#include <QString>
#include <optional>

class QWidget;

namespace platform {

class CommonDialogs
{
public:
    virtual ~CommonDialogs() = default;
    // The chosen file, or nothing when the user cancelled.
    virtual std::optional<QString> openFile(QWidget* parent, const QString& title, const QString& folder,
                                            const QString& fileName, const QString& filter) = 0;
    // The chosen colour, or nothing when the user cancelled.
    virtual std::optional<QColor> chooseColor(QWidget* parent, const QString& title, const QColor& initial) = 0;
};

// A filter as the windows give it, "Pictures|*.bmp;*.jpg|All|*.*", in Qt's
// form "Pictures (*.bmp *.jpg);;All (*.*)".
QString QtFileFilter(const QString& filter);

CommonDialogs& Dialogs();
// Replaces the dialogs (tests answer them); nullptr restores the real ones.
void SetDialogs(CommonDialogs* dialogs);

} // namespace platform
