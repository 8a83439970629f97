#include "shell/ui/modBasic.h"

#include "shell/ui/WindowList.h"

#include <QFrame>
#include <QLineEdit>

namespace shell {

bool IsFormLoaded(const QString& name)
{
    const QList<LoadedWindow> windows = LoadedWindows();
    return std::any_of(windows.begin(), windows.end(), [&name](const LoadedWindow& w) {
        return w.closeTarget && w.name.compare(name, Qt::CaseInsensitive) == 0;
    });
}

void SetUserPanelStyle(QFrame* panel)
{
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, QColor(234, 233, 233));
    pal.setColor(QPalette::WindowText, QColor(87, 159, 174));
    panel->setPalette(pal);
    panel->setAutoFillBackground(true);
    QFont font = panel->font();
    font.setPointSize(16);
    font.setBold(true);
    panel->setFont(font);
    panel->setLineWidth(2);
}

void SetPasswordBoxStyle(QLineEdit* box)
{
    box->setEchoMode(QLineEdit::Password);
    QFont font(QStringLiteral("굴림"));
    font.setPointSizeF(9.75);
    font.setBold(true);
    box->setFont(font);
    QPalette pal = box->palette();
    pal.setColor(QPalette::Base, QColor(238, 255, 238));
    box->setPalette(pal);
}

} // namespace shell
