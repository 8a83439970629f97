// The composer's skins and its controls: the byte counter lies on the message
// screen drawn in every skin, with room below it before the screen's edge.
#include "shell/startup/modMain.h"
#include "sms/ui/frmOrvane.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>

namespace {

TEST(ComposerLook, TheByteCounterLiesOnTheMessageScreenOfEverySkin)
{
    testing_support::TestEnv env{false};
    shell::g_sAppTitle = QString::fromLatin1(shell::kProgramTitle);
    sms::frmOrvane composer;
    const auto* count = composer.findChild<QLabel*>(QStringLiteral("lblCountByte"));
    const auto* unit = composer.findChild<QLabel*>(QStringLiteral("Label2_0"));
    ASSERT_TRUE(count && unit);
    const QRect counter = count->geometry() | unit->geometry();
    const QColor screen(254, 249, 241);
    for (int skin = 1; skin <= 4; ++skin) {
        SCOPED_TRACE(skin);
        // Each skin is drawn at the window's corner at its own size.
        const QImage art(QStringLiteral(":/sms/skin%1.png").arg(skin));
        ASSERT_FALSE(art.isNull());
        for (int y = counter.top(); y <= counter.bottom() + 3; ++y)
            for (int x : {counter.left(), counter.center().x(), counter.right()})
                ASSERT_EQ(QColor(art.pixel(x, y)), screen) << x << "," << y;
    }
}

} // namespace
