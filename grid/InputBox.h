#pragma once
// A one-line question with a prompt, a title and a default answer. Cancel
// gives the empty text. Tests replace the box with a scripted answer.
#include <QString>

#include <functional>

class QWidget;

namespace grid {

QString InputBox(QWidget* parent, const QString& prompt, const QString& title, const QString& defaultText);

using InputBoxRunner = std::function<QString(const QString& prompt, const QString& title, const QString& def)>;
// nullptr restores the real box.
void SetInputBoxRunner(InputBoxRunner runner);

} // namespace grid
