/*
 * Drives the picture viewer and the login form with simulated mouse and key input, and checks what
 * they show, store and hand to the browser. The login tests share a fixture that stands in for the
 * message boxes and the browser launch: questions are read from `boxes`, opened pages from
 * `launcher`. A login runs from the typed fields through a confirmation box to a local page file,
 * whose path the launcher records. A scripted answer or a failing launch has to be set before the
 * key press that starts the login.
 */
#include "platform/core/SettingsStore.h"
#include "shell/db/InstallSettings.h"
#include "support/FrmLogin.h"
#include "support/FrmZoom_Image.h"
#include "support/WebLogin.h"
#include "tests/support/ScriptedMsgBox.h"
#include "tests/support/TestEnv.h"
#include "tests/support_tool/Fakes.h"
#include "tests/support_tool/WindowChecks.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using testing_support::ScriptedMsgBox;

namespace {

// One step of the table: `which` indexes `picBig`, and `stretched` is expected where the window is
// smaller than the picture in both directions.
struct Layout
{
    int which;
    QSize window;
    bool stretched;
};

TEST(FrmZoom_Image, CentresOrStretchesThePicture)
{
    support::FrmZoom_Image viewer;
    // The cases share one viewer and run in this order, so they also cover the changes from
    // centred to stretched and back, and from one picture to the other.
    const Layout cases[] = {
        {0, {1024, 740}, false}, // the photo fits: centred at its size
        {0, {800, 560}, false},  // taller but narrower: centred, cut at top and bottom
        {0, {300, 300}, true},   // larger both ways: stretched over the window
        {0, {1000, 700}, false}, // and back to its own size
        {1, {600, 400}, false},  // the keyboard, wider only: cut at both sides
        {1, {500, 200}, true},
    };
    for (const Layout& c : cases) {
        viewer.choosePicture(c.which);
        viewer.resize(c.window);
        viewer.show();
        QLabel* box = viewer.picBig[c.which];
        const QSize picture = box->pixmap().size();
        EXPECT_TRUE(viewer.picBig[1 - c.which]->isHidden());
        EXPECT_FALSE(viewer.picBig[1 - c.which]->isEnabled());
        EXPECT_EQ(viewer.Image1->isVisible(), c.stretched) << c.window.width() << "x" << c.window.height();
        EXPECT_EQ(box->isVisible(), !c.stretched);
        if (c.stretched) {
            EXPECT_EQ(viewer.Image1->size(), viewer.size());
        } else {
            // Integer division cuts towards zero and the position may be negative: the 422x651
            // photo in 800x560 sits at (189, -45), the 885x318 keyboard in 600x400 at (-142, 41).
            EXPECT_EQ(box->pos(),
                      QPoint((viewer.width() - picture.width()) / 2, (viewer.height() - picture.height()) / 2));
        }
    }
    // The expected column of the table depends on these sizes; stretching must leave the pixmaps
    // of the boxes at full size.
    EXPECT_EQ(viewer.picBig[0]->pixmap().size(), QSize(422, 651));
    EXPECT_EQ(viewer.picBig[1]->pixmap().size(), QSize(885, 318));
    viewer.choosePicture(0);
    // Large enough for either picture, so both screenshots show a centred one.
    viewer.resize(1024, 740);
    tessaly_test::SaveScreenshot(&viewer, QStringLiteral("FrmZoom_Image_0"));
    viewer.choosePicture(1);
    tessaly_test::SaveScreenshot(&viewer, QStringLiteral("FrmZoom_Image_1"));
}

TEST(FrmZoom_Image, ClosesOnEscapeOrADoubleClickOnTheStretchedPicture)
{
    support::FrmZoom_Image viewer;
    viewer.choosePicture(0);
    // Smaller than the photo both ways, which makes `Image1` the visible picture and hides
    // `picBig[0]`.
    viewer.resize(300, 300);
    viewer.show();
    QTest::mouseDClick(viewer.picBig[0], Qt::LeftButton); // hidden box: nothing
    // Stops here on failure, because a viewer already closed would let the next check pass for the
    // wrong reason.
    ASSERT_TRUE(viewer.isVisible());
    QTest::mouseDClick(viewer.Image1, Qt::LeftButton);
    EXPECT_FALSE(viewer.isVisible());

    viewer.show();
    viewer.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&viewer));
    QTest::keyClick(&viewer, Qt::Key_Escape);
    EXPECT_FALSE(viewer.isVisible());
}

class LoginTest : public ::testing::Test
{
protected:
    QLineEdit* box(const char* name) { return form->findChild<QLineEdit*>(QString::fromLatin1(name)); }
    // A second call builds the new form before the old one is destroyed. Pointers from `box()`
    // belong to the old form and must not be kept across it.
    void open()
    {
        form = std::make_unique<support::FrmLogin>();
        form->show();
    }
    // The fallback text tells an id that was never stored from one stored empty.
    QString storedId()
    {
        return platform::GetSetting(QStringLiteral("Tessaly"), QStringLiteral("config"), QStringLiteral("login_id"),
                                    QStringLiteral("<none>"));
    }

    // Members are destroyed in reverse order, so `form` stays last: it goes while the environment,
    // boxes and launcher still exist.
    testing_support::TestEnv env{false};
    ScriptedMsgBox boxes;
    tessaly_test::RecordingShell launcher;
    std::unique_ptr<support::FrmLogin> form;
};

TEST_F(LoginTest, RemembersTheIdEvenWithoutAPassword)
{
    open();
    EXPECT_TRUE(box("txtID")->text().isEmpty());
    EXPECT_EQ(box("txtPW")->echoMode(), QLineEdit::Password);
    QTest::keyClicks(box("txtPW"), QStringLiteral("ab1"));
    EXPECT_EQ(box("txtPW")->displayText(), QStringLiteral("***"));
    // The click below must find an empty password; the typed characters served only to check the
    // masking.
    box("txtPW")->clear();
    tessaly_test::ExpectControlsInside(form.get());
    tessaly_test::SaveScreenshot(form.get(), QStringLiteral("FrmLogin"));
    QTest::keyClicks(box("txtID"), QStringLiteral("hong"));
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("btnWebLogin")), Qt::LeftButton);
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(storedId(), QStringLiteral("hong"));

    open();
    EXPECT_EQ(box("txtID")->text(), QStringLiteral("hong"));
}

TEST_F(LoginTest, EnterOpensTheLoginAddressThroughAPrivatePage)
{
    open();
    // Unencoded, the "&" and "=" in this id would add a parameter `admin` to the address.
    box("txtID")->setText(QStringLiteral("hong&admin=1"));
    QTest::keyClicks(box("txtPW"), QStringLiteral("p\"w<d> %#+"));
    box("txtPW")->insert(QStringLiteral("가")); // Hangul comes through the input method
    QTest::keyClick(box("txtPW"), Qt::Key_Return);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.last().text, QStringLiteral("제품 A/S요청답변 으로 이동하시겠습니까?"));
    EXPECT_EQ(boxes.last().defaultButton, shell::vbYes);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(storedId(), QStringLiteral("hong&admin=1"));

    // The site's own form of the address, each value percent-encoded.
    const QString address =
        QStringLiteral("http://") + shell::Install().webHost +
        QStringLiteral("/html/program_login.php?&id=hong%26admin%3D1&passwd=p%22w%3Cd%3E%20%25%23%2B"
                       "%EA%B0%80");
    EXPECT_EQ(support::LoginAddress(QStringLiteral("hong&admin=1"), QStringLiteral("p\"w<d> %#+가")), address);

    // What the browser is started with names a private file, never the password.
    ASSERT_EQ(launcher.documents.size(), 1);
    const QString page = launcher.documents.first();
    // An encoded password would read `p%22w` and slip past this check; the parameter name in the
    // next one catches that form.
    EXPECT_FALSE(page.contains(QStringLiteral("p\"w")));
    EXPECT_FALSE(page.contains(QStringLiteral("passwd")));
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Only the group's and others' read and write bits are compared; the owner's are masked out.
    EXPECT_EQ(file.permissions() &
                  (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther),
              0);
    const QString html = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(html.contains(QStringLiteral("<meta http-equiv=\"refresh\" content=\"0;url=") +
                              address.toHtmlEscaped() + QStringLiteral("\">")))
        << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("location.replace(\"")));
    EXPECT_FALSE(html.contains(QStringLiteral("<form")));
}

TEST_F(LoginTest, NoOpensNothingAndThePageIsRemovedAfterwards)
{
    open();
    box("txtID")->setText(QStringLiteral("hong"));
    box("txtPW")->setText(QStringLiteral("pw"));
    // Queued before the key press, since the question is asked while the key is handled.
    boxes.answer({shell::vbNo});
    QTest::keyClick(box("txtPW"), Qt::Key_Return);
    EXPECT_TRUE(launcher.documents.isEmpty());
    EXPECT_FALSE(form->isVisible());

    ASSERT_TRUE(support::OpenLoginPage(QStringLiteral("hong"), QStringLiteral("pw"), 50));
    // A count of one also shows that the refused login added nothing later.
    ASSERT_EQ(launcher.documents.size(), 1);
    const QString page = launcher.documents.first();
    EXPECT_TRUE(QFileInfo::exists(page));
    // The page must exist right after the call and go later; this wait keeps events running for up
    // to five seconds meanwhile.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QFileInfo::exists(page); }, 5000));
}

// Without a browser the user is told as for every other link, and the
// address told is the login page's, without the id and the password.
TEST_F(LoginTest, WithoutABrowserTheLoginSaysSoLikeTheOtherLinks)
{
    // The launcher still records the document, which lets the end of the test look for the file.
    launcher.succeed = false;
    open();
    box("txtID")->setText(QStringLiteral("hong"));
    box("txtPW")->setText(QStringLiteral("secret"));
    QTest::keyClick(box("txtPW"), Qt::Key_Return);
    // The confirmation comes first, then the failure message.
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.last().text,
              QStringLiteral("인터넷 주소를 열 수 없습니다. 웹 브라우저가 설치되어 있는지 확인하세요.\r\n") +
                  support::LoginPageURL());
    EXPECT_FALSE(form->isVisible());
    // The page that was handed to no browser is gone at once.
    ASSERT_EQ(launcher.documents.size(), 1);
    // Checked without waiting, so a removal left to a later timer would fail here.
    EXPECT_FALSE(QFileInfo::exists(launcher.documents.first()));
}

} // namespace
