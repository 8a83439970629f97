// Where the list windows open on a real desktop, where the main frame takes
// its maximised size from the window manager only after it is shown.
#include "shell/db/modMDB_Func.h"
#include "tests/desktop/DesktopSession.h"

#include <gtest/gtest.h>

namespace {

using testing_support::DesktopSession;

TEST(DesktopLayout, TheCustomerRegisterOpensCentredOnTheMaximisedFrame)
{
    DesktopSession desk;
    ASSERT_TRUE(desk.ready());
    ASSERT_TRUE(desk.env().openDatabase());
    testing_support::AddOneCustomer();
    shell::DBTerminate();
    ASSERT_TRUE(desk.start());
    ASSERT_NO_FATAL_FAILURE(desk.logIn());
    // The register (15300 twips wide) opens at left = (the frame's width - 15300) / 2: on the
    // 1280 pixels wide screen its middle is the screen's, give or take its frame.
    std::optional<QPoint> middle;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            middle = desk.where(QStringLiteral("FBCust_admin"));
            return middle && std::abs(middle->x() - 640) <= 12;
        },
        testing_support::kDesktopWaitMs))
        << (middle ? middle->x() : -1);
}

} // namespace
