// One main for every test program: a temporary home folder, a real
// QApplication on the offscreen platform with the programs' Korean look and
// dialog keys, then GoogleTest. With ORVANE_SKIP_LOG naming a file (test.sh
// sets it), every skipped test adds a line "program Suite.Test: reason" to it.
#include "platform/gui/DialogKeys.h"
#include "platform/gui/KoreanLook.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Nothing a test does reaches the real home folder: Qt's own settings (the
// file dialogs' history), the per-user settings store and whatever a started
// program writes land below a home of the test's own, removed at the end.
void useTemporaryHome(const QTemporaryDir& home)
{
    const QByteArray root = QFile::encodeName(home.path());
    qputenv("HOME", root);
    qputenv("XDG_CONFIG_HOME", root + "/.config");
    qputenv("XDG_DATA_HOME", root + "/.local/share");
    qputenv("XDG_STATE_HOME", root + "/.local/state");
    qputenv("XDG_CACHE_HOME", root + "/.cache");
}

// Test programs run side by side: each line goes out in one write to a file
// opened for appending.
class SkipLog final : public ::testing::EmptyTestEventListener
{
public:
    SkipLog(QByteArray file, QByteArray program) : m_file(std::move(file)), m_program(std::move(program)) {}

    // UnitTest::current_test_info() would wait on the lock GoogleTest holds while it reports a result.
    void OnTestStart(const ::testing::TestInfo& test) override
    {
        m_test = QByteArray(test.test_suite_name()) + '.' + test.name();
    }

    void OnTestPartResult(const ::testing::TestPartResult& result) override
    {
        if (!result.skipped())
            return;
        QByteArray reason = QByteArray(result.message()).trimmed();
        if (const qsizetype end = reason.indexOf('\n'); end >= 0)
            reason.truncate(end); // the first line; the test's output has the rest
        const QByteArray line =
            m_program + ' ' + m_test + ": " + (reason.isEmpty() ? "(no reason given)" : reason) + '\n';
        const int fd = ::open(m_file.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, line.constData(), size_t(line.size())) != line.size())
            fprintf(stderr, "cannot add to %s: %s", m_file.constData(), line.constData());
        if (fd >= 0)
            ::close(fd);
    }

private:
    QByteArray m_file;
    QByteArray m_program;
    QByteArray m_test;
};

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/orvane-test-home-XXXXXX"));
    if (!home.isValid()) {
        fprintf(stderr, "no temporary home folder: %s\n", qPrintable(home.errorString()));
        return 1;
    }
    useTemporaryHome(home);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::SetUpKoreanLook();
    platform::SetUpDialogKeys();
    ::testing::InitGoogleTest(&argc, argv);
    if (const QByteArray skipLog = qgetenv("ORVANE_SKIP_LOG"); !skipLog.isEmpty())
        ::testing::UnitTest::GetInstance()->listeners().Append(
            new SkipLog(skipLog, QFile::encodeName(QFileInfo(QCoreApplication::applicationFilePath()).fileName())));
    return RUN_ALL_TESTS();
}
