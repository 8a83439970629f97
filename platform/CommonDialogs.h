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

CommonDialogs& Dialogs();
void SetDialogs(CommonDialogs* dialogs);

} // namespace platform
