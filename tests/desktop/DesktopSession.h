#pragma once
// The real program (orvane-hooked) on an X server of its own with the openbox
// window manager, driven by key presses and clicks sent through the X server
// (xdotool), as a user at a desktop would. The program's hooks tell where the
// keyboard works (the active window, child window and control) and where a
// named control lies on the screen.
//
//   DesktopSession desk;          // Xvfb on a free display, openbox on it
//   desk.start();                 // the program, with the throwaway installation
//   desk.keys({"Return"});        // xdotool key names
//   EXPECT_EVENTUALLY(desk.takesKeys(desk.state(), "frmMain"));
//
// Keys go to whatever window holds the input when they arrive: before each
// key, wait until the window and control it is meant for take the keys (no
// modal window up, no notice still to come).
#include "customers/CustomerTables.h"
#include "platform/core/SettingsStore.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPoint>
#include <QProcess>
#include <QSaveFile>
#include <QString>
#include <QStringList>
#include <QTest>

#include <cstdio>
#include <optional>
#include <string>

namespace testing_support {

struct FocusState
{
    QString active;      // the active top-level window
    QString child;       // the main frame's active child window
    QString focus;       // the focused control
    QString focusChild;  // the child window holding the focused control
    QString cell;        // "<list> <column> <row>": the current cell of the list holding the focus
    QString modal;       // the modal window (a dialog, a notice) that takes every key now
    bool placed = false; // the main frame fills the work area: windows stand where they will stay
};

inline std::string Describe(const FocusState& s)
{
    return QStringLiteral("active=%1 child=%2 focus=%3 in %4 cell=%5 modal=%6 placed=%7")
        .arg(s.active, s.child, s.focus, s.focusChild, s.cell, s.modal, QString::number(s.placed))
        .toStdString();
}

// The sanitizer build starts slowly.
inline constexpr int kDesktopWaitMs = 30000;

// Later steps mean nothing once the program is not where a step left it.
#define ASSERT_ON_DESKTOP(desk, cond)                                                                                  \
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(cond); }, testing_support::kDesktopWaitMs))                          \
        << "still false: " #cond << "\n"                                                                               \
        << testing_support::Describe((desk).state())

// One customer in the installation's database, so the customer register opens as a list.
inline void AddOneCustomer()
{
    customers::Customer c;
    c.name1 = QStringLiteral("홍길동");
    c.hpno = QStringLiteral("010-1234-5678");
    EXPECT_GT(customers::SaveCustomer(c), 0);
}

class DesktopSession
{
public:
    DesktopSession()
    {
        // The program's per-user settings are this process's too (a password sealed here opens there).
        QDir().mkpath(configHome());
        platform::UseSettingsFolder(configHome() + QStringLiteral("/Velsa"));
        m_xserver.setProgram(QStringLiteral("Xvfb"));
        // -displayfd: the server picks a free display and writes its number.
        // -noreset: a server resets when its last client leaves, and turns
        // away whoever connects meanwhile (the window manager after a probe).
        m_xserver.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-noreset"),
                                QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1280x1024x24"),
                                QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        m_xserver.start();
        if (!m_xserver.waitForStarted(10000)) {
            ADD_FAILURE() << "Xvfb did not start";
            return;
        }
        QByteArray number;
        for (int waited = 0; !number.contains('\n') && waited < 20000; waited += 50) {
            m_xserver.waitForReadyRead(50);
            number += m_xserver.readAllStandardOutput();
        }
        if (!number.contains('\n')) {
            ADD_FAILURE() << "Xvfb gave no display number; it "
                          << (m_xserver.state() == QProcess::Running ? "runs" : "ended")
                          << " and said: " << m_xserver.readAllStandardError().toStdString();
            return;
        }
        m_display = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
        // The window manager starts once the server has taken a client, so that a
        // window manager that does not take over is told apart from a server that
        // takes no one.
        int tries = 0;
        if (!QTest::qWaitFor(
                [this, &tries] {
                    ++tries;
                    return runTool(QStringLiteral("xprop"),
                                   {QStringLiteral("-root"), QStringLiteral("-len"), QStringLiteral("0")});
                },
                20000)) {
            ADD_FAILURE() << "Xvfb on " << m_display.toStdString() << " took no client";
            return;
        }
        m_clientTries = tries;

        QProcessEnvironment wmEnv = QProcessEnvironment::systemEnvironment();
        wmEnv.insert(QStringLiteral("DISPLAY"), m_display);
        m_windowManager.setProcessEnvironment(wmEnv);
        m_windowManager.setProcessChannelMode(QProcess::MergedChannels);
        m_windowManager.start(QStringLiteral("openbox"), {});
        if (!m_windowManager.waitForStarted(10000)) {
            ADD_FAILURE() << "openbox did not start";
            return;
        }
        // The window manager is up once it names its check window on the root.
        m_ready = QTest::qWaitFor(
            [this] {
                QString out;
                return runTool(QStringLiteral("xprop"),
                               {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")}, &out) &&
                       out.contains(QStringLiteral("window id"));
            },
            20000);
        if (!m_ready) {
            QString root;
            runTool(QStringLiteral("xprop"), {QStringLiteral("-root")}, &root);
            ADD_FAILURE() << "openbox did not take over " << m_display.toStdString()
                          << " (the server took a client after " << m_clientTries << " tries); openbox "
                          << (m_windowManager.state() == QProcess::Running
                                  ? std::string("runs")
                                  : "ended with " + std::to_string(m_windowManager.exitCode()) + " (" +
                                        (m_windowManager.exitStatus() == QProcess::CrashExit ? "a signal" : "exit") +
                                        ")")
                          << ", said: " << m_windowManager.readAll().toStdString() << "; X server "
                          << (m_xserver.state() == QProcess::Running ? "runs" : "ended")
                          << ", said: " << m_xserver.readAllStandardError().toStdString()
                          << "; root window: " << root.left(2000).toStdString();
        }
    }

    ~DesktopSession()
    {
        for (QProcess* p : {&m_program, &m_windowManager, &m_xserver}) {
            if (p->state() == QProcess::NotRunning)
                continue;
            p->terminate();
            if (!p->waitForFinished(5000)) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
        // A sanitizer report of the program fails the test that drove it.
        const QByteArray errors = m_program.readAllStandardError();
        fputs(errors.constData(), stderr);
        for (const char* report : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:"})
            EXPECT_FALSE(errors.contains(report)) << "the program's sanitizer report, above";
    }

    // False (with the reason added as a failure) when the X server or the
    // window manager did not come up.
    bool ready() const { return m_ready; }
    // The throwaway installation, to fill before start().
    TestEnv& env() { return m_env; }
    QProcess& program() { return m_program; }

    // The program's message boxes show for real (modal) and wait for the test's keys;
    // without this they are logged and answered at once. Before start().
    void useRealMessageBoxes() { m_realBoxes = true; }

    // Starts the program from the installation's program folder.
    bool start()
    {
        const QString root = m_env.settingsFolder() + QStringLiteral("/desktop");
        for (const char* sub : {"run", "hooks"})
            QDir().mkpath(root + QLatin1Char('/') + QLatin1String(sub));
        QFile::setPermissions(root + QStringLiteral("/run"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const QString exe = m_env.programFolder() + QStringLiteral("/orvane");
        QFile::remove(exe);
        if (!QFile::copy(qEnvironmentVariable("ORVANE_HOOKED_PROGRAM"), exe)) {
            ADD_FAILURE() << "no hooked program: " << qEnvironmentVariable("ORVANE_HOOKED_PROGRAM").toStdString();
            return false;
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root + QStringLiteral("/run"));
        env.insert(QStringLiteral("ORVANE_TEST_HOOKS"), hooksFolder());
        if (m_realBoxes)
            env.insert(QStringLiteral("ORVANE_TEST_REAL_BOXES"), QStringLiteral("1"));
        // In the sanitizer run, leaks are the offscreen process tests' to find: with
        // the X11 platform's threads LeakSanitizer's own tracer at times crashes at exit.
        if (env.contains(QStringLiteral("ASAN_OPTIONS")))
            env.insert(QStringLiteral("ASAN_OPTIONS"),
                       env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
        m_program.setProcessEnvironment(env);
        m_program.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        m_program.start(exe, {});
        return m_program.waitForStarted(10000);
    }

    // Past the program login (no password set) to the main frame, where the
    // customer register opens as a list when the database holds a customer.
    void logIn()
    {
        ASSERT_ON_DESKTOP(*this,
                          state().active == QStringLiteral("FrmLogin") && state().focus == QStringLiteral("txtPass"));
        keys({QStringLiteral("Return")});
        // Clicks land where the program said a control is: only once the window
        // manager has maximised the frame do the windows stand still.
        ASSERT_ON_DESKTOP(*this, takesKeys(state(), QStringLiteral("frmMain")) && state().placed &&
                                     state().focusChild == QStringLiteral("FBCust_admin"));
    }

    // True when `window` is active and takes the keys sent now: no modal
    // window above it (a notice that is up for its half second takes them).
    static bool takesKeys(const FocusState& s, const QString& window)
    {
        return s.active == window && (s.modal.isEmpty() || s.modal == window);
    }

    // The floating notices shown so far, oldest first.
    QStringList notices() const
    {
        QFile f(hooksFolder() + QStringLiteral("/notices.log"));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // xdotool key names, sent one after another to the focused window.
    void keys(const QStringList& names)
    {
        EXPECT_TRUE(
            runTool(QStringLiteral("xdotool"),
                    QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60")} + names));
    }
    // Plain text typed key by key.
    void type(const QString& text)
    {
        EXPECT_TRUE(runTool(QStringLiteral("xdotool"),
                            {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"), text}));
    }
    // A click (`count` 2: a double click) at a place the program locates (see TestHooks.h).
    bool click(const QString& place, int count = 1)
    {
        const std::optional<QPoint> at = locate(place);
        if (!at) {
            ADD_FAILURE() << "the program did not locate " << place.toStdString();
            return false;
        }
        return runTool(QStringLiteral("xdotool"),
                       {QStringLiteral("mousemove"), QString::number(at->x()), QString::number(at->y()),
                        QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(count),
                        QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1")});
    }

    // The screen point of a place the program locates (see TestHooks.h).
    std::optional<QPoint> where(const QString& place) { return locate(place); }

    FocusState state() const
    {
        QFile f(hooksFolder() + QStringLiteral("/focus"));
        FocusState s;
        if (!f.open(QIODevice::ReadOnly))
            return s;
        for (const QString& field : QString::fromUtf8(f.readAll()).trimmed().split(QLatin1Char('\t'))) {
            const QString key = field.section(QLatin1Char('='), 0, 0);
            const QString value = field.section(QLatin1Char('='), 1);
            if (key == QStringLiteral("active"))
                s.active = value;
            else if (key == QStringLiteral("child"))
                s.child = value;
            else if (key == QStringLiteral("focus"))
                s.focus = value;
            else if (key == QStringLiteral("focuschild"))
                s.focusChild = value;
            else if (key == QStringLiteral("cell"))
                s.cell = value;
            else if (key == QStringLiteral("modal"))
                s.modal = value;
            else if (key == QStringLiteral("placed"))
                s.placed = value == QStringLiteral("1");
        }
        return s;
    }

    // Every message box the program raised so far: "title TAB text" lines.
    QString boxes() const
    {
        QFile f(hooksFolder() + QStringLiteral("/msgbox.log"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QString display() const { return m_display; }
    QString hooksFolder() const { return m_env.settingsFolder() + QStringLiteral("/desktop/hooks"); }

private:
    QString configHome() const { return m_env.settingsFolder() + QStringLiteral("/desktop/config"); }

    std::optional<QPoint> locate(const QString& place)
    {
        const QString answer = hooksFolder() + QStringLiteral("/located");
        QFile::remove(answer);
        QSaveFile request(hooksFolder() + QStringLiteral("/locate"));
        if (!request.open(QIODevice::WriteOnly) || request.write(place.toUtf8()) < 0 || !request.commit())
            return std::nullopt;
        if (!QTest::qWaitFor([&answer] { return QFileInfo::exists(answer); }, 10000))
            return std::nullopt;
        QFile f(answer);
        if (!f.open(QIODevice::ReadOnly))
            return std::nullopt;
        const QStringList xy = QString::fromUtf8(f.readAll()).trimmed().split(QLatin1Char(' '));
        if (xy.size() != 2)
            return std::nullopt;
        return QPoint(xy[0].toInt(), xy[1].toInt());
    }

    bool runTool(const QString& tool, const QStringList& arguments, QString* output = nullptr) const
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        p.setProcessEnvironment(env);
        p.start(tool, arguments);
        if (!p.waitForFinished(20000))
            return false;
        if (output)
            *output = QString::fromLocal8Bit(p.readAllStandardOutput());
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    TestEnv m_env;
    QProcess m_xserver;
    QProcess m_windowManager;
    QProcess m_program;
    QString m_display;
    int m_clientTries = 0;
    bool m_ready = false;
    bool m_realBoxes = false;
};

} // namespace testing_support
