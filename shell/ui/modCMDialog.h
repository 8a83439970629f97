#pragma once
// The picture-file and colour dialogs.
#include <QColor>
#include <QString>

class QWidget;

namespace shell {

// Filters are written "description|patterns|description|patterns", patterns separated by ";".
// An empty filter means "Pictures (*.bmp;*.jpg;*.gif)|*.bmp;*.jpg;*.gif". Starts in the folder of
// the last file chosen in this run (the program folder at first, or when that folder is gone).
// Returns the chosen path, "" when cancelled.
QString ShowOpenDlg(QWidget* parent, const QString& title, const QString& fileName = {}, const QString& filter = {});
// Colours are numbers with red in the low byte (R | G << 8 | B << 16); -1 when cancelled.
long ShowColorDlg(QWidget* parent, const QString& title, long color);
QColor ColorFromVb(long color);
long VbFromColor(const QColor& color);

} // namespace shell
