// The print entry: stored settings per calling window win over the caller's,
// the generated header and footer, the zoom and fit-to-page switches.
#include "grid/print/FrmSPPrint_PageSetup.h"
#include "grid/print/FrmSPPrint_Preview.h"
#include "grid/print/FrmSPPrint_PrintDlg.h"
#include "grid/print/HeaderFooterCode.h"
#include "grid/print/SpreadPreviewView.h"
#include "grid/print/cFpPreview.h"
#include "platform/core/SettingsStore.h"
#include "shell/rules/Clock.h"
#include "shell/startup/modMain.h"
#include "tests/grid/PrintTestSupport.h"
#include "tests/support/ScriptedMsgBox.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

using namespace grid;
using namespace print_fixture;
using print::PrintSettingsOf;

namespace {

// Settings name that the print code builds from the program name "Parlen" and the suffix
// "_PritSetUp". The tests write and read entries under it directly, so it has to match letter by
// letter, odd spelling included; otherwise stored values would not be found and the caller's
// values would win.
const QString App = QStringLiteral("Parlen_PritSetUp");

// A print's outcome can be read after its preview has closed: margins, switches and codes stay on
// the grid, and the zoom type and program name stay in the shared modSpreadPrint::State(). That
// state outlives a single window, which is why several tests open two windows in turn.
class PrintSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The generated footer carries the print date, so the day is pinned to make "2026.12.17"
        // in the footer checks hold whenever the tests run.
        shell::SetTodayForTests(QDate(2026, 12, 17));
        preview.SetAppName(QStringLiteral("Parlen"));
    }
    void TearDown() override { shell::SetTodayForTests({}); }

    // Opens the preview of `w` with the caller's values and closes it again.
    void previewAndClose(ListWindow& w, int printOT, double margin, short scaling = 1, const QString& footText = {},
                         std::function<void(FrmSPPrint_Preview*)> look = {})
    {
        // The reaction has to be in place before SpreadPreview is called, because the call runs
        // the window and control comes back here only once p->reject() has closed it.
        WhenOpen<FrmSPPrint_Preview>([look](FrmSPPrint_Preview* p) {
            if (look)
                look(p);
            p->reject();
        });
        // One margin value serves the four sides. It is given in inches, while the grid keeps 1440
        // units to the inch. A scaling of 1 offers fit-to-page and 0 withholds it.
        preview.SpreadPreview(w.grid, w.window.objectName(), QStringLiteral("제목"), QStringLiteral("왼쪽"),
                              QStringLiteral("가운데"), printOT, margin, margin, margin, margin, true, scaling,
                              footText);
    }

    testing_support::TestEnv env{false};
    testing_support::ScriptedMsgBox boxes;
    cFpPreview preview;
};

} // namespace

TEST_F(PrintSettingsTest, FirstPrintTakesTheCallersValuesAndTheDefaults)
{
    ListWindow w(QStringLiteral("FrmCustList"), 30);
    int pagesPerScreen = 0;
    // The view belongs to the open preview, so its page count per screen is copied out while the
    // window is still there.
    previewAndClose(w, 2, 0.3, 1, {}, [&](FrmSPPrint_Preview* p) { pagesPerScreen = p->View()->pagesPerScreen(); });
    const print::SpreadPrintSettings& s = PrintSettingsOf(*w.grid);
    // 0.3 inch × 1440 = 432.
    EXPECT_EQ(s.marginLeft, 432);
    EXPECT_EQ(s.marginTop, 432);
    EXPECT_EQ(s.orientation, 2);
    // With nothing stored for the window the zoom type is 8, which shows one page per screen.
    EXPECT_EQ(modSpreadPrint::State().m_iZoomType, 8);
    EXPECT_EQ(pagesPerScreen, 1);
    EXPECT_TRUE(s.colHeaders && s.rowHeaders && s.gridLines && s.border && s.color && s.shadows);
    EXPECT_EQ(s.scalingMethod, 0); // fit-to-page is off until the user chooses it
    EXPECT_EQ(s.headerCode,
              print::BuildHeaderCode(QStringLiteral("제목"), QStringLiteral("왼쪽"), QStringLiteral("가운데")));
    EXPECT_EQ(s.footerCode, print::BuildFooterCode({}, true, QStringLiteral("2026.12.17")));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(PrintSettingsTest, StoredSettingsWinForTheirWindowOnly)
{
    ListWindow a(QStringLiteral("FrmCustList"), 30), b(QStringLiteral("FrmCashBook"), 30);
    // Values are stored as text, margins in inches: "1.5" must arrive on the grid as 2160.
    platform::SaveSetting(App, QStringLiteral("FrmCustList"), QStringLiteral("PrintMarginTop"), QStringLiteral("1.5"));
    platform::SaveSetting(App, QStringLiteral("FrmCustList"), QStringLiteral("PrintMarginLeft"), QStringLiteral("0.1"));
    platform::SaveSetting(App, QStringLiteral("FrmCustList"), QStringLiteral("PrintOrientation"), QStringLiteral("2"));
    // The number after "CheckBox_" is the index of the switch in the print dialog's Check1: 0 is
    // the column headers and 7 is fit-to-page. "0" switches off and "1" switches on.
    platform::SaveSetting(App, QStringLiteral("FrmCustList"), QStringLiteral("CheckBox_0"), QStringLiteral("0"));
    platform::SaveSetting(App, QStringLiteral("FrmCustList"), QStringLiteral("CheckBox_7"), QStringLiteral("1"));

    previewAndClose(a, 1, 0.25);
    const print::SpreadPrintSettings& sa = PrintSettingsOf(*a.grid);
    EXPECT_EQ(sa.marginTop, 1.5 * 1440);
    EXPECT_EQ(sa.marginLeft, 0.1 * 1440);
    EXPECT_EQ(sa.marginBottom, 0.25 * 1440); // missing keys take the caller's value
    EXPECT_EQ(sa.orientation, 2);
    EXPECT_FALSE(sa.colHeaders);
    EXPECT_EQ(sa.scalingMethod, 1);

    // Window b opens after a on the same preview object, so a value of a's left behind in shared
    // state would show up in these checks.
    previewAndClose(b, 1, 0.25);
    const print::SpreadPrintSettings& sb = PrintSettingsOf(*b.grid);
    EXPECT_EQ(sb.marginTop, 0.25 * 1440);
    EXPECT_EQ(sb.orientation, 1);
    EXPECT_TRUE(sb.colHeaders);
    EXPECT_EQ(sb.scalingMethod, 0);
}

TEST_F(PrintSettingsTest, PageSetupShowsTheGridsMarginsAndOkStoresThemForTheWindow)
{
    ListWindow a(QStringLiteral("FrmCustList"), 30), b(QStringLiteral("FrmCashBook"), 30);
    QString shown;
    previewAndClose(a, 1, 0.3, 1, {}, [&](FrmSPPrint_Preview* p) {
        // Opening the page setup blocks inside the click on cmdSetup, so its reaction is
        // registered first, within the reaction of the preview.
        WhenOpen<FrmSPPrint_PageSetup>([&](FrmSPPrint_PageSetup* d) {
            shown = d->pagemargin[0]->displayText();
            // Index 0 is the left margin and index 2 the top one, as the stored keys below
            // confirm.
            d->pagemargin[2]->setText(QStringLiteral("1.25"));
            // The stored orientation is the button's index plus one, so the second button gives
            // "2".
            d->porientation[1]->setChecked(true);
            d->Combo1->setCurrentIndex(10);
            QTest::mouseClick(d->Command2[0], Qt::LeftButton);
        });
        QTest::mouseClick(p->cmdSetup, Qt::LeftButton);
        // The chosen zoom already counts in the open preview: type 10 shows two pages.
        EXPECT_EQ(p->View()->pagesPerScreen(), 2);
    });
    EXPECT_EQ(shown, QStringLiteral("0.30"));
    // The default "-" tells a key that was not written from one with a value.
    auto stored = [](const char* key) {
        return platform::GetSetting(App, QStringLiteral("FrmCustList"), QLatin1String(key), QStringLiteral("-"));
    };
    // The box shows "0.30", but the number is stored without the padding zero.
    EXPECT_EQ(stored("PrintMarginLeft"), QStringLiteral("0.3"));
    EXPECT_EQ(stored("PrintMarginTop"), QStringLiteral("1.25"));
    EXPECT_EQ(stored("PrintOrientation"), QStringLiteral("2"));
    EXPECT_EQ(stored("PrintZoomType"), QStringLiteral("10"));

    // Later calls from that window keep the stored values; the other window has its own.
    previewAndClose(a, 1, 0.5);
    // The caller's 0.5 would have given 720; the stored 1.25 gives 1800.
    EXPECT_EQ(PrintSettingsOf(*a.grid).marginTop, 1.25 * 1440);
    EXPECT_EQ(PrintSettingsOf(*a.grid).marginLeft, 432);
    EXPECT_EQ(PrintSettingsOf(*a.grid).orientation, 2);
    EXPECT_EQ(modSpreadPrint::State().m_iZoomType, 10);
    previewAndClose(b, 1, 0.5);
    EXPECT_EQ(PrintSettingsOf(*b.grid).marginTop, 720);
    // The zoom type is shared between windows, so opening b has to bring it back from a's 10 to 8.
    EXPECT_EQ(modSpreadPrint::State().m_iZoomType, 8);
}

TEST_F(PrintSettingsTest, PageSetupCancelChangesNothing)
{
    ListWindow a(QStringLiteral("FrmCustList"), 30);
    previewAndClose(a, 1, 0.3, 1, {}, [&](FrmSPPrint_Preview* p) {
        WhenOpen<FrmSPPrint_PageSetup>([&](FrmSPPrint_PageSetup* d) {
            // Had Cancel let these through, the preview would show four pages and the top margin
            // would be 2880 instead of 432.
            d->Combo1->setCurrentIndex(12);
            d->pagemargin[2]->setText(QStringLiteral("2.00"));
            QTest::mouseClick(d->Command2[1], Qt::LeftButton);
        });
        QTest::mouseClick(p->cmdSetup, Qt::LeftButton);
        EXPECT_EQ(p->View()->pagesPerScreen(), 1);
    });
    EXPECT_EQ(PrintSettingsOf(*a.grid).marginTop, 432);
    // The list being empty also shows that opening a preview writes no settings by itself.
    EXPECT_TRUE(platform::UserSettings().entries(App, QStringLiteral("FrmCustList")).isEmpty());
}

TEST_F(PrintSettingsTest, FitToPageDisablesMarginsAndOrientationInThePageSetup)
{
    ListWindow a(QStringLiteral("FrmCustList"), 30);
    platform::SaveSetting(App, QStringLiteral("FrmCustList"), QStringLiteral("CheckBox_7"), QStringLiteral("1"));
    bool marginEnabled = true, orientationEnabled = true;
    previewAndClose(a, 1, 0.3, 1, {}, [&](FrmSPPrint_Preview* p) {
        WhenOpen<FrmSPPrint_PageSetup>([&](FrmSPPrint_PageSetup* d) {
            marginEnabled = d->pagemargin[0]->isEnabled();
            orientationEnabled = d->porientation[0]->isEnabled();
            QTest::mouseClick(d->Command2[0], Qt::LeftButton);
        });
        QTest::mouseClick(p->cmdSetup, Qt::LeftButton);
    });
    EXPECT_FALSE(marginEnabled);
    EXPECT_FALSE(orientationEnabled);
    // OK still stores the values shown.
    EXPECT_EQ(platform::GetSetting(App, QStringLiteral("FrmCustList"), QStringLiteral("PrintMarginLeft")),
              QStringLiteral("0.3"));
}

TEST_F(PrintSettingsTest, NoFitToPageOfferedKeepsTheGridUnscaledAndTheBoxOff)
{
    ListWindow a(QStringLiteral("FrmCashReport"), 30);
    platform::SaveSetting(App, QStringLiteral("FrmCashReport"), QStringLiteral("CheckBox_7"), QStringLiteral("1"));
    bool checked = true, enabled = true;
    // Scaling 0 overrules the stored "1": the grid stays unscaled, and the dialog shows the box
    // cleared and disabled, so the user cannot switch it on.
    previewAndClose(a, 1, 0.3, 0, {}, [&](FrmSPPrint_Preview* p) {
        WhenOpen<FrmSPPrint_PrintDlg>([&](FrmSPPrint_PrintDlg* d) {
            checked = d->Check1[7]->isChecked();
            enabled = d->Check1[7]->isEnabled();
            d->reject();
        });
        QTest::mouseClick(p->cmdPrint, Qt::LeftButton);
    });
    EXPECT_EQ(PrintSettingsOf(*a.grid).scalingMethod, 0);
    EXPECT_FALSE(checked);
    EXPECT_FALSE(enabled);
}

TEST_F(PrintSettingsTest, FooterTextLinesComeBeforeThePageLine)
{
    ListWindow a(QStringLiteral("FrmCustList"), 5);
    previewAndClose(a, 1, 0.3, 1, QStringLiteral("첫 줄\r\n둘째 줄"));
    // A line break in the text becomes "/n". In "/p///pc" the codes are "/p" for the page number,
    // "//" for a plain slash and "/pc" for the page count, so it prints as 1/6.
    EXPECT_EQ(PrintSettingsOf(*a.grid).footerCode, QStringLiteral("첫 줄/n둘째 줄") + print::FontDefinitions() +
                                                       QStringLiteral("/n/f3/lPage:/p///pc/f5/c출력일:2026.12.17"));
}

TEST_F(PrintSettingsTest, StoredZoomOpensThePreviewWithFourPages)
{
    ListWindow a(QStringLiteral("FrmCustList"), 30);
    // Only the leading digits of a stored zoom count: "13abc" reads as 13 and gives six pages,
    // while "abc" has none and falls back to one page.
    for (const auto& [stored, pages] : {std::pair{"12", 4}, {"13abc", 6}, {"abc", 1}}) {
        platform::SaveSetting(App, QStringLiteral("FrmCustList"), QStringLiteral("PrintZoomType"),
                              QLatin1String(stored));
        int shown = 0;
        previewAndClose(a, 1, 0.3, 1, {}, [&](FrmSPPrint_Preview* p) { shown = p->View()->pagesPerScreen(); });
        EXPECT_EQ(shown, pages) << stored;
    }
}

TEST_F(PrintSettingsTest, WithoutAnAppNameTheUserIsToldAndSettingsGoUnderTheBareName)
{
    cFpPreview bare;
    ListWindow a(QStringLiteral("FrmCustList"), 5);
    platform::SaveSetting(QStringLiteral("_PritSetUp"), QStringLiteral("FrmCustList"),
                          QStringLiteral("PrintOrientation"), QStringLiteral("2"));
    // The program name lives in shared state, where the fixture's SetAppName has already put
    // "Parlen". It is cleared so that the new object finds none; the settings name is then the
    // bare suffix used above.
    modSpreadPrint::State().m_sPrintApp.clear();
    WhenOpen<FrmSPPrint_Preview>([](FrmSPPrint_Preview* p) { p->reject(); });
    bare.SpreadPreview(a.grid, QStringLiteral("FrmCustList"), {}, {}, {});
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("사용 프로그램이 설정되지 않았습니다.")});
    EXPECT_EQ(PrintSettingsOf(*a.grid).orientation, 2);
}

TEST(FpPreviewLifetime, MadeWithTheProgramTitleAndReleased)
{
    // The title has to be set before CreateFpPreview, which takes the program name from it.
    shell::g_sAppTitle = QStringLiteral("Parlen");
    CreateFpPreview();
    ASSERT_TRUE(g_oFpPreview);
    EXPECT_EQ(modSpreadPrint::State().m_sPrintApp, QStringLiteral("Parlen"));
    EXPECT_EQ(modSpreadPrint::SettingsApp(), QStringLiteral("Parlen_PritSetUp"));
    ReleaseFpPreview();
    EXPECT_FALSE(g_oFpPreview);
}
