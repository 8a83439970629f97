#include "tests/support/hooked/TestHooks.h"

#include "shell/ui/modMsgBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSaveFile>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <optional>

namespace shell {
namespace {

QString g_folder;
bool g_firstShown = false;

void appendLine(const QString& file, const QString& line)
{
    QFile f(g_folder + QLatin1Char('/') + file);
    if (f.open(QIODevice::Append | QIODevice::Text))
        f.write((line + QLatin1Char('\n')).toUtf8());
}

class LoggingPresenter final : public MsgBoxPresenter
{
public:
    int present(const MsgBoxRequest& r) override
    {
        QString text = r.text;
        text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
            .replace(QLatin1Char('\r'), QStringLiteral("\\r"))
            .replace(QLatin1Char('\n'), QStringLiteral("\\n"));
        appendLine(QStringLiteral("msgbox.log"), r.title + QLatin1Char('\t') + text);
        if (!m_real)
            return r.defaultButton;
        // The real, modal box, answered by the test's keys.
        SetMsgBoxPresenter(nullptr);
        const int answer = ShowMsgBox(r);
        SetMsgBoxPresenter(this);
        return answer;
    }

    bool m_real = !qEnvironmentVariableIsEmpty("ORVANE_TEST_REAL_BOXES");
};

QString nameOf(const QWidget* w)
{
    return w ? w->objectName() : QString();
}

// A window by its name, an unnamed one (a message box) by its class.
QString windowName(const QWidget* w)
{
    return w && w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : nameOf(w);
}

// The child window of the main frame that holds `w`, if any.
const QWidget* childWindowOf(const QWidget* w)
{
    for (; w; w = w->parentWidget())
        if (auto* frame = qobject_cast<const QMdiSubWindow*>(w->parentWidget()))
            return frame->widget() == w ? w : nullptr;
    return nullptr;
}

// The main frame opens maximised; it has its place once the window manager
// has given it the whole work area (and its child windows have followed).
bool mainFramePlaced()
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() != QStringLiteral("frmMain") || !top->isVisible())
            continue;
        const QScreen* screen = top->screen();
        return top->isMaximized() && screen && top->frameGeometry() == screen->availableGeometry();
    }
    return false;
}

// Where the keyboard works now, for tests that drive the program from
// outside: the active top-level window, the main frame's active child window
// and the focused control with the child window that holds it.
QString focusState()
{
    const QWidget* active = QApplication::activeWindow();
    const QWidget* focus = QApplication::focusWidget();
    QString activeChild;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* area = top->findChild<QMdiArea*>()) {
            if (QMdiSubWindow* sub = area->activeSubWindow())
                activeChild = nameOf(sub->widget());
            break;
        }
    }
    // The list the focus is in (its cell editor included): its current cell.
    QString cell;
    for (const QWidget* w = focus; w; w = w->parentWidget()) {
        if (auto* view = qobject_cast<const QAbstractItemView*>(w)) {
            const QModelIndex i = view->currentIndex();
            cell = QStringLiteral("%1 %2 %3").arg(nameOf(view)).arg(i.column() + 1).arg(i.row() + 1);
            break;
        }
    }
    return QStringLiteral("active=%1\tchild=%2\tfocus=%3\tfocuschild=%4\tcell=%5\tmodal=%6\tplaced=%7\n")
        .arg(windowName(active), activeChild, nameOf(focus), nameOf(childWindowOf(focus)), cell,
             windowName(QApplication::activeModalWidget()), mainFramePlaced() ? QStringLiteral("1") : QString());
}

void writeFocusState()
{
    static QString last;
    const QString state = focusState();
    if (state == last)
        return;
    QSaveFile f(g_folder + QStringLiteral("/focus"));
    if (f.open(QIODevice::WriteOnly) && f.write(state.toUtf8()) == state.toUtf8().size() && f.commit())
        last = state;
}

// A visible widget by object name, in any window; "<window>/<name>" names
// one inside another.
QWidget* visibleWidget(const QString& path)
{
    const QStringList names = path.split(QLatin1Char('/'));
    QWidget* found = nullptr;
    for (QWidget* w : QApplication::allWidgets()) {
        if (w->objectName() == names.first() && w->isVisible()) {
            found = w;
            break;
        }
    }
    for (qsizetype i = 1; found && i < names.size(); ++i) {
        QWidget* inner = nullptr;
        for (QWidget* w : found->findChildren<QWidget*>(names[i]))
            if (w->isVisible() && !inner)
                inner = w;
        found = inner;
    }
    return found;
}

// The screen point of a place a test names (see visibleWidget): "<name>" the middle of that
// widget, "<name>#current" the middle of that list's current cell,
// "<name>#close" the close button on the frame of that child window,
// "<name>#title" the middle of that frame's title bar.
std::optional<QPoint> locate(const QString& place)
{
    const QString name = place.section(QLatin1Char('#'), 0, 0);
    const QString part = place.section(QLatin1Char('#'), 1);
    QWidget* w = visibleWidget(name);
    if (!w)
        return std::nullopt;
    if (part == QStringLiteral("current")) {
        auto* view = qobject_cast<QAbstractItemView*>(w);
        if (!view || !view->currentIndex().isValid())
            return std::nullopt;
        return view->viewport()->mapToGlobal(view->visualRect(view->currentIndex()).center());
    }
    if (part == QStringLiteral("title")) {
        auto* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        if (!frame)
            return std::nullopt;
        const int height = frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, frame);
        return frame->mapToGlobal(QPoint(frame->width() / 2, height / 2));
    }
    if (part == QStringLiteral("close")) {
        auto* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        if (!frame)
            return std::nullopt;
        QStyleOptionTitleBar bar;
        bar.initFrom(frame);
        bar.rect = QRect(0, 0, frame->width(), frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, &bar, frame));
        bar.subControls = QStyle::SC_All;
        bar.titleBarFlags = frame->windowFlags();
        bar.titleBarState = int(frame->windowState());
        const QRect button =
            frame->style()->subControlRect(QStyle::CC_TitleBar, &bar, QStyle::SC_TitleBarCloseButton, frame);
        return frame->mapToGlobal(button.center());
    }
    return w->mapToGlobal(w->rect().center());
}

// Answers <folder>/locate (one place, see locate) in <folder>/located as
// "x y", or "none"; the request is removed once answered.
void answerLocate()
{
    QFile request(g_folder + QStringLiteral("/locate"));
    if (!request.open(QIODevice::ReadOnly))
        return;
    const QString place = QString::fromUtf8(request.readAll()).trimmed();
    request.close();
    const std::optional<QPoint> at = locate(place);
    const QByteArray answer =
        at ? QStringLiteral("%1 %2\n").arg(at->x()).arg(at->y()).toUtf8() : QByteArrayLiteral("none\n");
    QSaveFile f(g_folder + QStringLiteral("/located"));
    if (f.open(QIODevice::WriteOnly) && f.write(answer) == answer.size() && f.commit())
        request.remove();
}

// Logs each floating notice as it shows: a notice is modal for its half
// second and takes the keys sent meanwhile, so a test waits for it to pass.
class NoticeLogger final : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->objectName() == QStringLiteral("FrmFloatMsg")) {
            const auto* label = watched->findChild<QLabel*>(QStringLiteral("lblMsg"));
            appendLine(QStringLiteral("notices.log"), label ? label->text() : QString());
        }
        return false;
    }
};

} // namespace

bool InstallTestHooks()
{
    g_folder = qEnvironmentVariable("ORVANE_TEST_HOOKS");
    if (g_folder.isEmpty())
        return false;
    static LoggingPresenter presenter;
    SetMsgBoxPresenter(&presenter);
    qApp->installEventFilter(new NoticeLogger(qApp));
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, qApp, [] {
        writeFocusState();
        answerLocate();
    });
    poll->start(20);
    return true;
}

void NotifyWindowShown(QWidget* window)
{
    if (g_folder.isEmpty() || g_firstShown)
        return;
    g_firstShown = true;
    const auto ns =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    appendLine(QStringLiteral("shown"), window->objectName() + QLatin1Char('\t') + QString::number(ns));
    if (QFile::exists(g_folder + QStringLiteral("/quit-on-show")))
        QTimer::singleShot(0, window, [window] { window->close(); });
}

} // namespace shell
