// The main frame's background colour and logo, and the login picture: drawn
// offscreen and read back pixel by pixel.
#include "platform/core/SettingsStore.h"
#include "platform/gui/CommonDialogs.h"
#include "frame/FrmLogin.h"
#include "frame/frmMain.h"
#include "shell/startup/modMain.h"
#include "shell/ui/modCompileEnv.h"
#include "tests/support/Eventually.h"
#include "tests/support/ScriptedMsgBox.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QPainter>
#include <QTest>

using shell::MainBackground;
using testing_support::ScriptedMsgBox;

namespace {

const QString kApp = QStringLiteral("Velsa공통");
const QString kSection = QStringLiteral("메인배경");
// Returned by stored() for a key that was never written. It must differ from an empty string,
// because an empty logo path is a real setting that means no logo.
const QString kUnset = QStringLiteral("<unset>");
const QColor kLogoFill(200, 40, 40);
const QColor kMarker(20, 20, 220);
// Equal in all three channels, so this colour cannot reveal swapped red and blue; the tests with
// other colours do that.
const QColor kDefaultBack(241, 241, 241);

// Stands in for the file and colour dialogs: it returns the answer set beforehand and keeps the
// titles and starting values it was given. An answer left empty acts as a cancelled dialog.
class AnsweringDialogs final : public platform::CommonDialogs
{
public:
    std::optional<QString> openFile(QWidget*, const QString& title, const QString&, const QString& fileName,
                                    const QString&) override
    {
        titles << title;
        initialFiles << fileName;
        return file;
    }
    std::optional<QColor> chooseColor(QWidget*, const QString& title, const QColor& initial) override
    {
        titles << title;
        initialColors << initial;
        return color;
    }
    std::optional<QString> file;
    std::optional<QColor> color;
    QStringList titles;
    QStringList initialFiles;
    QList<QColor> initialColors;
};

QString stored(const QString& key)
{
    return platform::GetSetting(kApp, kSection, key, kUnset);
}

// The assertion ends just this helper, not the calling test, which runs on with the failure
// recorded.
void store(const QString& key, const QString& value)
{
    ASSERT_TRUE(platform::SaveSetting(kApp, kSection, key, value));
}

// Owns the frame and the fake dialogs. Settings and logo files have to be in place before open(),
// because that is where the background is loaded.
class BackgroundTest : public ::testing::Test
{
protected:
    BackgroundTest()
    {
        shell::g_sAppTitle = QStringLiteral("Parlen");
        platform::SetDialogs(&dialogs);
    }
    ~BackgroundTest() override
    {
        // The frame goes first, while the dialogs, message boxes and environment it may use still
        // exist; then the pointer to the dialogs member is withdrawn before that member is
        // destroyed. Deleting a null frame is harmless for tests that open none.
        delete frame;
        platform::SetDialogs(nullptr);
    }

    // A logo of w x h in the logo colour with a 2 x 2 marker at the top-left corner.
    QString writeLogo(int w, int h, const QString& name = QStringLiteral("logo.png"))
    {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(kLogoFill);
        // The temporary painter ends with this statement, so drawing is finished before the image
        // is saved. The marker covers pixels 0 and 1 each way, which makes (2, 2) the first one in
        // the fill colour.
        QPainter(&img).fillRect(0, 0, 2, 2, kMarker);
        const QString path = env.programFolder() + QStringLiteral("/Image/") + name;
        // PNG is named explicitly because the login test passes a .jpg name; lossless pixels allow
        // exact colour comparisons.
        EXPECT_TRUE(img.save(path, "PNG"));
        return path;
    }

    // Opens the frame and leaves it drawn and ready to be read back. The last redraw comes after
    // the window is exposed, when the viewport has its real size. The pointer in frame is
    // overwritten, so a test that opens a second time must delete the first frame itself.
    MainBackground* open(QSize size = QSize(500, 400))
    {
        frame = new shell::frmMain;
        frame->resize(size);
        frame->background()->LoadMainBG(true);
        frame->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(frame));
        frame->background()->ReDrawMainBG();
        return frame->background();
    }

    QImage picture() const { return frame->mdiArea()->viewport()->grab().toImage(); }
    // Size of the area the logo is laid out in, which is not the size given to the frame.
    QSize area() const { return frame->mdiArea()->viewport()->size(); }

    testing_support::TestEnv env{false};
    ScriptedMsgBox boxes;
    AnsweringDialogs dialogs;
    shell::frmMain* frame = nullptr;
};

TEST_F(BackgroundTest, FirstStartTilesTheProgramsLogoOnTheDefaultColour)
{
    MainBackground* bg = open();
    EXPECT_TRUE(bg->logoLoaded());
    EXPECT_EQ(bg->logoLayout(), 0);
    EXPECT_EQ(bg->backColor(), kDefaultBack);
    QImage logo(QStringLiteral(":/artwork/mainbg.jpg"));
    ASSERT_FALSE(logo.isNull());
    const QImage shown = picture();
    // The tile repeats from the top-left corner.
    for (const QPoint& p : {QPoint(70, 80), QPoint(150, 90)}) {
        // Comparing with the same point of the source image, then one whole logo further right and
        // down, shows both the starting corner and the step of the tiles.
        EXPECT_EQ(shown.pixelColor(p), logo.pixelColor(p));
        EXPECT_EQ(shown.pixelColor(p + QPoint(logo.width(), logo.height())), logo.pixelColor(p));
    }
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(BackgroundTest, TileRepeatsByTheLogoSizeAndCentreIsCutEqually)
{
    store(QStringLiteral("로고파일경로"), writeLogo(40, 30));
    open();
    QImage shown = picture();
    // Tiles of 40 x 30 start at multiples of those numbers: (120, 90) opens the fourth tile each
    // way, and (41, 31) is the second marker pixel of the tile at (40, 30).
    for (const QPoint& p : {QPoint(0, 0), QPoint(40, 0), QPoint(0, 30), QPoint(120, 90), QPoint(41, 31)})
        EXPECT_EQ(shown.pixelColor(p), kMarker) << p.x() << "," << p.y();
    EXPECT_EQ(shown.pixelColor(2, 2), kLogoFill);
    EXPECT_EQ(shown.pixelColor(39, 29), kLogoFill);

    // The command number is one more than the layout it stores: 2 centres the logo and writes 1,
    // while 1 stands for tiling, layout 0.
    frame->background()->MainBGSetup(2);
    EXPECT_EQ(stored(QStringLiteral("로고배치형태")), QStringLiteral("1"));
    shown = picture();
    const QPoint origin((area().width() - 40) / 2, (area().height() - 30) / 2);
    EXPECT_EQ(shown.pixelColor(origin), kMarker);
    EXPECT_EQ(shown.pixelColor(origin + QPoint(39, 29)), kLogoFill);
    // The logo ends at offset (39, 29), so one pixel further the background colour must show.
    EXPECT_EQ(shown.pixelColor(origin + QPoint(40, 30)), kDefaultBack);
    EXPECT_EQ(shown.pixelColor(0, 0), kDefaultBack);

    // A logo wider and higher than the area: the same cut on both sides.
    const QSize big(area().width() + 100, area().height() + 60);
    // open() would lose the old pointer, so the frame is deleted here. The big size is taken
    // before that, because area() reads the frame.
    delete frame;
    store(QStringLiteral("로고파일경로"), writeLogo(big.width(), big.height(), QStringLiteral("big.png")));
    open();
    shown = picture();
    const QPoint cut((area().width() - big.width()) / 2, (area().height() - big.height()) / 2);
    // The logo exceeds the area by 100 and 60 pixels whatever the window measures, so half of each
    // lies outside on every side. The marker at its corner is cut off and both area corners show
    // the fill.
    EXPECT_EQ(cut, QPoint(-50, -30));
    EXPECT_EQ(shown.pixelColor(0, 0), kLogoFill);
    EXPECT_EQ(shown.pixelColor(area().width() - 1, area().height() - 1), kLogoFill);
}

TEST_F(BackgroundTest, LogoIsReadOnceAndResizesOnlyRedraw)
{
    const QString logo = writeLogo(40, 30);
    store(QStringLiteral("로고파일경로"), logo);
    open(QSize(300, 250));
    // With the file gone, a resize that read the logo again would have nothing to draw.
    ASSERT_TRUE(QFile::remove(logo));
    frame->resize(640, 480);
    // The resize reaches the viewport through events, so the size is polled.
    EXPECT_EVENTUALLY_EQ(picture().size(), area());
    const QImage shown = picture();
    EXPECT_GT(shown.width(), 400);
    EXPECT_EQ(shown.pixelColor(400, 300), kMarker); // a tile that only the larger area has
}

TEST_F(BackgroundTest, RemoveAndRestoreTheLogo)
{
    open();
    // Removal stores an empty path. A missing key would bring the program's own logo back at the
    // next start, as the first-start test shows.
    frame->background()->MainBGSetup(4);
    EXPECT_EQ(stored(QStringLiteral("로고파일경로")), QString());
    EXPECT_FALSE(frame->background()->logoLoaded());
    const QImage plain = picture();
    EXPECT_EQ(plain.pixelColor(70, 80), kDefaultBack);
    EXPECT_EQ(plain.pixelColor(plain.width() - 1, plain.height() - 1), kDefaultBack);

    frame->background()->MainBGSetup(4); // already without a logo: nothing changes
    // Puts the default path into the settings instead of deleting the key, and loads and draws the
    // logo at once.
    frame->background()->MainBGSetup(5);
    EXPECT_EQ(stored(QStringLiteral("로고파일경로")), shell::DefaultLogoPath());
    EXPECT_TRUE(frame->background()->logoLoaded());
    EXPECT_EQ(picture().pixelColor(70, 80), QImage(QStringLiteral(":/artwork/mainbg.jpg")).pixelColor(70, 80));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(BackgroundTest, ChosenLogoFileIsStoredAndDrawn)
{
    open();
    dialogs.file = writeLogo(40, 30);
    frame->background()->MainBGSetup(3);
    EXPECT_EQ(dialogs.titles, QStringList{QStringLiteral("메인 Logo이미지 선택")});
    // The file dialog opens on the logo in use, here still the default one.
    EXPECT_EQ(dialogs.initialFiles, QStringList{shell::DefaultLogoPath()});
    EXPECT_EQ(stored(QStringLiteral("로고파일경로")), *dialogs.file);
    EXPECT_EQ(picture().pixelColor(40, 30), kMarker);

    dialogs.file.reset(); // cancelled: nothing changes
    frame->background()->MainBGSetup(3);
    EXPECT_EQ(picture().pixelColor(40, 30), kMarker);
}

// Commands run from 1 to 7; 0 and 8 lie just outside and are ignored. Since the keys were never
// stored, kUnset proves that no write took place, not even of an unchanged value.
TEST_F(BackgroundTest, CommandsThatChangeNothingWriteNothing)
{
    open();
    frame->background()->MainBGSetup(1); // already tiled
    frame->background()->MainBGSetup(7); // already the default colour
    frame->background()->MainBGSetup(0);
    frame->background()->MainBGSetup(8);
    EXPECT_EQ(stored(QStringLiteral("로고배치형태")), kUnset);
    EXPECT_EQ(stored(QStringLiteral("배경색상")), kUnset);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(BackgroundTest, ColourWhileTiledWarnsButIsStoredAndApplied)
{
    open();
    dialogs.color = QColor(10, 200, 30);
    frame->background()->MainBGSetup(6);
    EXPECT_EQ(dialogs.titles, QStringList{QStringLiteral("배경색상 선택")});
    EXPECT_EQ(dialogs.initialColors.value(0), kDefaultBack);
    // Red sits in the lowest byte: 10 + 200 * 256 + 30 * 65536 = 2017290.
    EXPECT_EQ(stored(QStringLiteral("배경색상")), QString::number(10 | 200 << 8 | 30 << 16));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.last().text, QStringLiteral("로고가 타일형으로 배치되어 있으면 배경색이 적용되지 않습니다.\r\n\r\n"
                                                "가운데 배치 또는 로고를 없앨 경우만 적용됩니다."));
    // Without a logo nothing covers the background, so the colour chosen earlier becomes visible.
    frame->background()->MainBGSetup(4);
    EXPECT_EQ(picture().pixelColor(5, 5), QColor(10, 200, 30));

    // Centred, the colour needs no warning; the default colour comes back.
    boxes.clear();
    frame->background()->MainBGSetup(2);
    frame->background()->MainBGSetup(7);
    EXPECT_TRUE(boxes.shown().isEmpty());
    // 241 in each of the three bytes: 241 * 65793 = 15856113. The default is written out, not
    // expressed by removing the key.
    EXPECT_EQ(stored(QStringLiteral("배경색상")), QStringLiteral("15856113"));
    EXPECT_EQ(picture().pixelColor(5, 5), kDefaultBack);
}

TEST_F(BackgroundTest, StoredLayoutOutOfRangeTilesAndColourIsRead)
{
    store(QStringLiteral("로고파일경로"), writeLogo(40, 30));
    // Known layouts are 0 and 1; another number falls back to tiling, seen by the marker at (80,
    // 60), the third tile each way.
    store(QStringLiteral("로고배치형태"), QStringLiteral("7"));
    store(QStringLiteral("배경색상"), QString::number(0x3020F0)); // R F0 G 20 B 30
    MainBackground* bg = open();
    EXPECT_EQ(bg->logoLayout(), 0);
    EXPECT_EQ(bg->backColor(), QColor(0xF0, 0x20, 0x30));
    EXPECT_EQ(picture().pixelColor(80, 60), kMarker);
}

TEST_F(BackgroundTest, UnreadableLogoIsReportedAndLeavesTheColourAlone)
{
    const QString bad = env.programFolder() + QStringLiteral("/Image/broken.jpg");
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    f.close();
    store(QStringLiteral("로고파일경로"), bad);
    MainBackground* bg = open();
    EXPECT_FALSE(bg->logoLoaded());
    // open() loads once and draws again later, yet the failure may be reported a single time.
    ASSERT_EQ(boxes.shown().size(), 1);
    // Just the start and end are compared, which leaves the description between the brackets open.
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("Error 481 (")));
    EXPECT_TRUE(boxes.last().text.endsWith(QStringLiteral(") in procedure LoadMainBG of Module modCompileEnv")));
    EXPECT_EQ(picture().pixelColor(70, 80), kDefaultBack);
}

TEST_F(BackgroundTest, MinimisedFrameDrawsNothing)
{
    store(QStringLiteral("로고파일경로"), QString());
    open();
    frame->showMinimized();
    EXPECT_EVENTUALLY(frame->isMinimized());
    const QBrush before = frame->mdiArea()->background();
    dialogs.color = QColor(1, 2, 3);
    frame->background()->MainBGSetup(6);
    // An equal cache key means the brush still holds the same image, so the new colour has not
    // been painted while the frame is minimised.
    EXPECT_EQ(frame->mdiArea()->background().textureImage().cacheKey(), before.textureImage().cacheKey());
    frame->showNormal();
    // The colour was kept although nothing was drawn, and the first redraw of the restored frame
    // brings it in.
    frame->background()->ReDrawMainBG();
    EXPECT_EQ(picture().pixelColor(5, 5), QColor(1, 2, 3));
}

TEST_F(BackgroundTest, LoginPictureFromTheProgramFolderOrTheProgramsOwn)
{
    {
        // No picture lies in the program folder yet, so the built-in one is used.
        shell::FrmLogin login;
        auto* pic = login.findChild<QLabel*>(QStringLiteral("picLogin"));
        ASSERT_TRUE(pic);
        EXPECT_EQ(pic->pixmap().size(), QPixmap(QStringLiteral(":/artwork/loginbg.jpg")).size());
    }
    // The file must exist before the second form is built: neither form is shown here, so the
    // picture is already chosen in the constructor.
    writeLogo(120, 90, QStringLiteral("loginbg.jpg"));
    shell::FrmLogin login;
    auto* pic = login.findChild<QLabel*>(QStringLiteral("picLogin"));
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->pixmap().size(), QSize(120, 90));
    EXPECT_EQ(pic->pixmap().toImage().pixelColor(0, 0), kMarker);
}

} // namespace
