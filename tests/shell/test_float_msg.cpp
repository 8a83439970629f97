/*
 * Drives the floating notice through ShowFloatMsg, whose last argument makes it modal (1) or
 * modeless (0). A modal call returns only when the notice has closed, so its checks are queued
 * with onNotice beforehand and run in the modal event loop. They report back through local flags,
 * which the test reads once the call returns. Guard closes a notice that stays up too long, and
 * the fixture clears away leftovers so that the next test starts with none.
 */
#include "shell/ui/FrmFloatMsg.h"
#include "shell/ui/Twips.h"
#include "shell/ui/modFloatMsg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>

using namespace shell;

namespace {

// Searches Qt's top-level widgets, since ShowFloatMsg hands back no pointer here. Closed notices
// that still await deletion are left out by isVisible().
QList<FrmFloatMsg*> visibleNotices()
{
    QList<FrmFloatMsg*> out;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* frm = qobject_cast<FrmFloatMsg*>(w); frm && frm->isVisible())
            out << frm;
    }
    return out;
}

// Null when there is no notice and also when there are several, so a notice that failed to be
// replaced makes the caller fail.
FrmFloatMsg* theNotice()
{
    const QList<FrmFloatMsg*> notices = visibleNotices();
    return notices.size() == 1 ? notices.first() : nullptr;
}

// Closes a notice that a test failed to close, so a broken close path fails instead of hanging.
class Guard
{
public:
    // 15 seconds lies well above the 500 ms of a notice that closes by itself and well below the
    // 600000 ms used where something else must close it.
    explicit Guard(int ms = 15000)
    {
        m_timer.setSingleShot(true);
        // Capturing this is sound because the timer is a member: its connection ends with the
        // Guard.
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_fired = true;
            for (FrmFloatMsg* frm : visibleNotices())
                frm->close();
        });
        m_timer.start(ms);
    }
    bool fired() const { return m_fired; }

private:
    QTimer m_timer;
    bool m_fired = false;
};

// Runs `action` on the notice once it is up (inside a modal ShowFloatMsg).
void onNotice(std::function<void(FrmFloatMsg*)> action)
{
    // Must be queued before the modal call, as nothing after that call runs while the notice is
    // up. It fires once, and without exactly one visible notice the action is skipped silently.
    QTimer::singleShot(0, [action] {
        if (FrmFloatMsg* frm = theNotice())
            action(frm);
    });
}

class FloatMsgTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        for (FrmFloatMsg* frm : visibleNotices())
            frm->close();
        // No event loop runs between tests, so pending deleteLater() calls are carried out here by
        // hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(FloatMsgTest, ModalNoticeShowsTextAndReturnsWhenItsTimerFires)
{
    Guard guard;
    // Proves that the queued checks ran; if they were skipped, their expectations could not fail.
    bool inspected = false;
    bool timerFired = false;
    onNotice([&](FrmFloatMsg* frm) {
        inspected = true;
        // Tells a close by the notice's own timer from one by the Guard.
        QObject::connect(frm->Timer1(), &QTimer::timeout, [&] { timerFired = true; });
        EXPECT_EQ(QApplication::activeModalWidget(), frm);
        EXPECT_TRUE(frm->Timer1()->isActive());
        EXPECT_EQ(frm->Timer1()->interval(), 500);
        EXPECT_EQ(frm->lblMsg()->text(), QStringLiteral("자료가 저장되었습니다."));
        EXPECT_TRUE(frm->lblMsg()->alignment().testFlag(Qt::AlignHCenter));
        EXPECT_TRUE(frm->lblMsg()->font().bold());
        EXPECT_EQ(frm->lblMsg()->font().pointSize(), 12);
        EXPECT_EQ(frm->lblMsg()->palette().color(QPalette::WindowText), QColor(0, 0, 64));
        EXPECT_TRUE(frm->windowFlags().testFlag(Qt::FramelessWindowHint));
        EXPECT_EQ(frm->windowType(), Qt::Tool);
        // With 1440 twips to the inch, 96 dpi gives 15 twips per pixel and a size of 426 by 51.
        EXPECT_EQ(frm->size(), QSize(TwipsToPixelsX(6390), TwipsToPixelsY(765)));
        const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
        // Allows 2 pixels in x and y together for rounding when the size is halved.
        EXPECT_LE((frm->frameGeometry().center() - screenCentre).manhattanLength(), 2);
    });
    ShowFloatMsg(QStringLiteral("자료가 저장되었습니다."), 500, 1);
    EXPECT_TRUE(inspected);
    EXPECT_TRUE(timerFired);
    EXPECT_FALSE(guard.fired());
    EXPECT_TRUE(visibleNotices().isEmpty());
}

TEST_F(FloatMsgTest, ClickOrEnterClosesEarlyOtherKeysDoNot)
{
    // Return and keypad Enter are different keys in Qt, and the label is a widget of its own, so
    // each way needs its own case.
    const QList<QPair<const char*, std::function<void(FrmFloatMsg*)>>> ways = {
        {"Return", [](FrmFloatMsg* f) { QTest::keyClick(f, Qt::Key_Return); }},
        {"keypad Enter", [](FrmFloatMsg* f) { QTest::keyClick(f, Qt::Key_Enter, Qt::KeypadModifier); }},
        {"click on the label", [](FrmFloatMsg* f) { QTest::mouseClick(f->lblMsg(), Qt::LeftButton); }},
        {"click on the bar", [](FrmFloatMsg* f) { QTest::mouseClick(f, Qt::LeftButton, {}, QPoint(3, 3)); }},
    };
    for (const auto& [name, closeIt] : ways) {
        SCOPED_TRACE(name);
        Guard guard;
        bool stillUpAfterOtherKeys = false;
        bool timerFired = false;
        // The init capture is needed because C++17 does not let a lambda capture a structured
        // binding directly.
        onNotice([&, closeIt = closeIt](FrmFloatMsg* frm) {
            QObject::connect(frm->Timer1(), &QTimer::timeout, [&] { timerFired = true; });
            QTest::keyClick(frm, Qt::Key_A);
            QTest::keyClick(frm, Qt::Key_Escape);
            QTest::keyClick(frm, Qt::Key_Space);
            // Recorded before closeIt, so it reflects the three other keys alone.
            stillUpAfterOtherKeys = frm->isVisible();
            closeIt(frm);
        });
        // Ten minutes, so the notice's own timer cannot be what closes it.
        ShowFloatMsg(QStringLiteral("검색된 결과가 없습니다."), 600000, 1);
        EXPECT_TRUE(stillUpAfterOtherKeys);
        EXPECT_FALSE(timerFired);
        EXPECT_FALSE(guard.fired());
        EXPECT_TRUE(visibleNotices().isEmpty());
    }
}

TEST_F(FloatMsgTest, SecondCallReplacesModelessNotice)
{
    ShowFloatMsg(QStringLiteral("첫째"), 600000, 0);
    // QPointer turns null on deletion, so the wait below proves that the old notice is destroyed
    // and not just hidden.
    QPointer<FrmFloatMsg> first = theNotice();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(first->windowModality(), Qt::NonModal);
    EXPECT_EQ(first->lblMsg()->text(), QStringLiteral("첫째"));

    ShowFloatMsg(QStringLiteral("둘째"), 600000, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }, 5000));
    FrmFloatMsg* second = theNotice();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->lblMsg()->text(), QStringLiteral("둘째"));
    // The first notice does not come back.
    QTest::qWait(50);
    EXPECT_EQ(visibleNotices().size(), 1);
}

TEST_F(FloatMsgTest, ModalCallReplacesModelessNotice)
{
    ShowFloatMsg(QStringLiteral("첫째"), 600000, 0);
    QPointer<FrmFloatMsg> first = theNotice();
    ASSERT_TRUE(first);
    Guard guard;
    // Stays -1 if the action never ran. That includes two notices being up at once, because
    // theNotice() then returns null.
    int noticesWhileModal = -1;
    onNotice([&](FrmFloatMsg* frm) {
        noticesWhileModal = visibleNotices().size();
        QTest::keyClick(frm, Qt::Key_Return);
    });
    ShowFloatMsg(QStringLiteral("둘째"), 600000, 1);
    EXPECT_EQ(noticesWhileModal, 1);
    EXPECT_FALSE(guard.fired());
    EXPECT_TRUE(visibleNotices().isEmpty());
}

// A delay of 0 or less would leave the timer off and a modal notice up for good: it closes after 500 ms.
TEST_F(FloatMsgTest, DelayZeroOrLessStillCloses)
{
    for (int delay : {0, -1}) {
        SCOPED_TRACE(delay);
        Guard guard;
        bool timerRan = false;
        onNotice([&](FrmFloatMsg* frm) { timerRan = frm->Timer1()->isActive(); });
        ShowFloatMsg(QStringLiteral("자료를 삭제하였습니다."), delay, 1);
        EXPECT_TRUE(timerRan);
        EXPECT_FALSE(guard.fired());

        // The Guard from the modal half is still running, but the wait below gives up first: about
        // 0.5 s plus 10 s is less than its 15 s, so it cannot hide a notice that stays open.
        ShowFloatMsg(QStringLiteral("자료를 삭제하였습니다."), delay, 0);
        FrmFloatMsg* frm = theNotice();
        ASSERT_TRUE(frm);
        EXPECT_TRUE(frm->Timer1()->isActive());
        EXPECT_TRUE(QTest::qWaitFor([] { return visibleNotices().isEmpty(); }, 10000));
    }
}

} // namespace
