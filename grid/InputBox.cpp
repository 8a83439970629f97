/*
 * Asks for one line of text through QInputDialog, or through a runner set in its place, which gets
 * the same resolved title.
 */
#include "grid/InputBox.h"

#include "shell/startup/modMain.h"

#include <QInputDialog>

namespace grid {
namespace {

InputBoxRunner g_runner;

} // namespace

void SetInputBoxRunner(InputBoxRunner runner)
{
    g_runner = std::move(runner);
}

QString InputBox(QWidget* parent, const QString& prompt, const QString& title, const QString& defaultText)
{
    const QString shownTitle = title.isEmpty() ? shell::g_sAppTitle : title;
    if (g_runner)
        return g_runner(prompt, shownTitle, defaultText);
    bool ok = false;
    const QString answer = QInputDialog::getText(parent, shownTitle, prompt, QLineEdit::Normal, defaultText, &ok);
    // An empty line accepted with OK and a Cancel both test as empty.
    return ok ? answer : QString();
}

} // namespace grid
