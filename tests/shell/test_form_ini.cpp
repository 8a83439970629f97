// Layout files: placement of top-level windows and MDI children, read rules,
// grid sections, reset.
#include "platform/core/IniFile.h"
#include "shell/startup/modMain.h"
#include "shell/ui/Twips.h"
#include "shell/ui/modFormIni.h"
#include "tests/support/ScriptedMsgBox.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

using namespace shell;

namespace {

// Drives the layout-file code through real Qt widgets and checks both what lands in the INI file
// and what a later window makes of it. The test window carries two named grids and, by default, a
// layout keeper, so showing it loads the layout and closing it saves. The fixture clears the
// layout folder before a test, and its read and write helpers go straight to the file, so values
// can be planted or inspected apart from the functions under test. Expected numbers are computed
// from the twips, point and digit-width conversions below, because pixel sizes depend on screen
// and font.
const QString kName = QStringLiteral("FrmTest");

// A list window as the program builds them: two named grids and the keeper.
class TestWindow : public QWidget
{
public:
    // With keepLayout false nothing loads or saves by itself, so a test can call LoadFormIni and
    // see the effect of that one call.
    explicit TestWindow(bool keepLayout = true)
    {
        // The object name ties the window to its file: file() builds its path from the same kName.
        // A window under another name does not pick up this layout.
        setObjectName(kName);
        // The explicit minimum is the floor for the zero-width load case. It also keeps Qt's
        // layout from imposing its own larger minimum on a top-level window.
        setMinimumSize(60, 40);
        auto* layout = new QVBoxLayout(this);
        spList = new QTableWidget(5, 3, this);
        // The grid's object name is the prefix of its sections, as in spList_ColsWidth and
        // spList_General. Two grids of one window need different names to stay apart in the file.
        spList->setObjectName(QStringLiteral("spList"));
        spTotal = new QTableWidget(1, 3, this);
        spTotal->setObjectName(QStringLiteral("spTotal"));
        layout->addWidget(spList);
        layout->addWidget(spTotal);
        if (keepLayout)
            new FormLayoutKeeper(this);
    }
    QTableWidget* spList;
    QTableWidget* spTotal;
};

// The grids' own units: a column's width in characters of one and a half
// digits of the grid's font, a row's height in points.
double charUnit(const QTableView* grid)
{
    // The ten digits are measured together and divided by ten, which gives an average digit width.
    // With digits 8 pixels wide the unit is 12 pixels, so a stored width of 10 stands for 120
    // pixels.
    return 1.5 * QFontMetricsF(grid->font()).horizontalAdvance(QStringLiteral("0123456789")) / 10;
}

int pointsToPixels(double points)
{
    // A point is 20 twips, so a row height of 20 points goes through the conversion as 400 twips.
    return TwipsToPixelsY(points * 20);
}

QString twipsX(int px)
{
    // The file is expected to hold whole twips, so the product is rounded before it becomes text.
    // At 15 twips to the pixel, 150 pixels give "2250".
    return QString::number(qRound(PixelsToTwipsX(px)));
}

QString twipsY(int px)
{
    return QString::number(qRound(PixelsToTwipsY(px)));
}

class FormIniTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The first write has to create the folder itself.
        QDir(ProgramPath(QStringLiteral("FormIni"))).removeRecursively();
        // The placement tests store twips and compare pixels. If a pixel count did not survive the
        // way there and back, they would fail for a reason that has nothing to do with layout
        // files.
        ASSERT_EQ(TwipsToPixelsX(PixelsToTwipsX(123)), 123);
    }

    QString file() const { return FormIniPath(kName); }
    QString read(const QString& section, const QString& key) const
    {
        return platform::ReadProfileString(file(), section, key, QStringLiteral("<none>"), 255);
    }
    // SetUp has removed the folder, so it is made again before the first value is planted. A
    // failed ASSERT here leaves only this helper; the test is marked as failed but runs on.
    void write(const QString& section, const QString& key, const QString& value)
    {
        QDir().mkpath(ProgramPath(QStringLiteral("FormIni")));
        ASSERT_TRUE(platform::WriteProfileString(file(), section, key, value));
    }

    testing_support::TestEnv env{false};
    testing_support::ScriptedMsgBox boxes;
};

TEST_F(FormIniTest, TopLevelWindowKeepsItsPlacementAcrossRuns)
{
    {
        TestWindow w;
        w.show();
        // The move and resize give the close something to save; a window that was only shown and
        // closed leaves no file.
        w.move(150, 120);
        w.resize(400, 300);
        w.close();
    }
    ASSERT_TRUE(QFile::exists(file()));
    EXPECT_EQ(read(QStringLiteral("FormPosition"), QStringLiteral("Left")), twipsX(150));
    EXPECT_EQ(read(QStringLiteral("FormPosition"), QStringLiteral("Top")), twipsY(120));
    EXPECT_EQ(read(QStringLiteral("FormPosition"), QStringLiteral("Width")), twipsX(400));
    EXPECT_EQ(read(QStringLiteral("FormPosition"), QStringLiteral("Height")), twipsY(300));
    EXPECT_EQ(read(QStringLiteral("FormPosition"), QStringLiteral("WindowState")), QStringLiteral("0"));

    // This window is never given a position or size by the test, so the values checked below can
    // only come from the file.
    TestWindow again;
    again.show();
    EXPECT_EQ(again.pos(), QPoint(150, 120));
    EXPECT_EQ(again.size(), QSize(400, 300));
}

TEST_F(FormIniTest, WindowNotMovedOrResizedWritesNothing)
{
    {
        TestWindow w;
        w.show();
        // Showing a window produces move and resize events of its own. They are delivered here,
        // before the close, to prove that they do not count as a change by the user.
        QCoreApplication::processEvents();
        w.close();
    }
    EXPECT_FALSE(QFile::exists(file()));
    EXPECT_FALSE(QDir(ProgramPath(QStringLiteral("FormIni"))).exists());
}

TEST_F(FormIniTest, MinimisedOrHiddenWindowSavesNothing)
{
    TestWindow w;
    // Having nothing to save counts as success: the result is true both here and for the minimised
    // window, although no file appears.
    EXPECT_TRUE(SaveFormIni(&w)); // never shown
    w.show();
    w.setWindowState(Qt::WindowMinimized);
    EXPECT_TRUE(SaveFormIni(&w));
    EXPECT_FALSE(QFile::exists(file()));
}

TEST_F(FormIniTest, RefusedCloseDoesNotSave)
{
    // The window ignores its close event, so close() returns false and the window stays open. Its
    // position did change, so only the refusal keeps the file from being written.
    class Stubborn : public TestWindow
    {
    protected:
        void closeEvent(QCloseEvent* e) override { e->ignore(); }
    };
    Stubborn w;
    w.show();
    w.move(170, 130);
    EXPECT_FALSE(w.close());
    QCoreApplication::processEvents();
    // Hiding is not closing. The pending events have been processed, so a save that had merely
    // been put off would have shown up too.
    w.hide();
    EXPECT_FALSE(QFile::exists(file()));
}

// Repeats the fixture with an MDI area large enough to hold the rectangles used below without
// running over its edge.
class MdiTest : public FormIniTest
{
protected:
    void SetUp() override
    {
        FormIniTest::SetUp();
        area.resize(1000, 800);
        area.show();
    }
    // Hands back the form through the reference and its frame as the result. The form is set to
    // delete itself on close, so both pointers are to be treated as stale after a close; the tests
    // call open() again for a new pair.
    QMdiSubWindow* open(TestWindow*& form)
    {
        form = new TestWindow;
        form->setAttribute(Qt::WA_DeleteOnClose);
        QMdiSubWindow* sub = area.addSubWindow(form);
        sub->show();
        return sub;
    }
    QMdiArea area;
};

TEST_F(MdiTest, ChildWindowKeepsItsPlacementInTheArea)
{
    // Closed once by its frame's close button and once by itself (Alt+C).
    for (bool closeBySubwindow : {true, false}) {
        SCOPED_TRACE(closeBySubwindow);
        TestWindow* form = nullptr;
        QMdiSubWindow* sub = open(form);
        // The file stays in place between the two rounds. Different rectangles make sure that the
        // second round cannot pass on what the first one stored.
        const QRect wanted = closeBySubwindow ? QRect(30, 40, 500, 350) : QRect(60, 20, 450, 330);
        sub->setGeometry(wanted);
        if (closeBySubwindow)
            sub->close();
        else
            form->close();
        // The stored position is that of the frame inside the area, not that of the form inside
        // its frame.
        EXPECT_EQ(read(QStringLiteral("FormPosition"), QStringLiteral("Left")), twipsX(wanted.x()));

        QMdiSubWindow* again = open(form);
        EXPECT_EQ(again->geometry(), wanted);
        again->close();
    }
}

TEST_F(MdiTest, MaximisedChildKeepsTheEarlierNormalPlacement)
{
    // The first close puts this rectangle into the file. The later maximised close may change the
    // state, but must not replace the size with that of the whole area.
    const QRect normal(30, 40, 500, 350);
    TestWindow* form = nullptr;
    QMdiSubWindow* sub = open(form);
    sub->setGeometry(normal);
    sub->close();

    sub = open(form);
    sub->showMaximized();
    sub->close();
    EXPECT_EQ(read(QStringLiteral("FormPosition"), QStringLiteral("WindowState")), QStringLiteral("2"));
    EXPECT_EQ(read(QStringLiteral("FormPosition"), QStringLiteral("Width")), twipsX(normal.width()));

    sub = open(form);
    EXPECT_TRUE(sub->isMaximized());
    // Leaving the maximised state must lead back to the stored rectangle, so loading has to
    // restore the normal placement as well as the state.
    sub->showNormal();
    EXPECT_EQ(sub->geometry(), normal);
}

// What LoadFormIni makes of hand-written values, on a window placed at
// (100, 100) with size 300 x 200 and minimum size 60 x 40.
struct LoadCase
{
    const char* name;
    QList<QPair<QString, QString>> values; // FormPosition key, value
    // Passed on to LoadFormIni. When true, only the position is taken from the file; width, height
    // and window state stay as they are.
    bool skipSize;
    // Compared only when state is WindowNoState; otherwise it may be left empty.
    QRect expected;
    Qt::WindowState state;
};

class LoadValuesTest : public FormIniTest, public ::testing::WithParamInterface<LoadCase>
{
};

TEST_P(LoadValuesTest, AppliesOnlyWhatTheRulesAllow)
{
    const LoadCase& c = GetParam();
    for (const auto& [key, value] : c.values)
        write(QStringLiteral("FormPosition"), key, value);
    // Without a keeper, show() does not load the planted values. The window therefore stands at
    // the known placement until LoadFormIni is called by hand.
    TestWindow w(false);
    w.move(100, 100);
    w.resize(300, 200);
    w.show();
    const Qt::WindowStates before = w.windowState();
    LoadFormIni(&w, c.skipSize);
    // WindowNoState as the expected state means "unchanged", so the state from before the call is
    // compared along with the rectangle. For a changed state only the flag is checked, since a
    // maximised size depends on the screen.
    if (c.state == Qt::WindowNoState) {
        EXPECT_EQ(w.windowState(), before);
        EXPECT_EQ(QRect(w.pos(), w.size()), c.expected);
    } else {
        EXPECT_TRUE(w.windowState() & c.state);
    }
}

QString tx(int px)
{
    return twipsX(px);
}

// Numbers are read as a whole or not at all: "12px" is refused, not cut to 12. An exponent counts,
// so with 15 twips to the pixel tx(4) + "e2" is "60e2", 6000 twips or 400 pixels. Zero is ignored
// for a position but applied as a width, where the minimum of 60 stops it. A state of 1.6 rounds
// to 2, maximised. The case names become part of the test names, so they may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Values, LoadValuesTest,
    ::testing::Values(
        LoadCase{"position_and_size",
                 {{"Left", tx(20)}, {"Top", tx(30)}, {"Width", tx(250)}, {"Height", tx(150)}},
                 false,
                 QRect(20, 30, 250, 150),
                 Qt::WindowNoState},
        LoadCase{"zero_or_negative_position_ignored",
                 {{"Left", "0"}, {"Top", "-150"}},
                 false,
                 QRect(100, 100, 300, 200),
                 Qt::WindowNoState},
        LoadCase{
            "zero_width_applied_down_to_minimum", {{"Width", "0"}}, false, QRect(100, 100, 60, 200), Qt::WindowNoState},
        LoadCase{"not_numeric_ignored",
                 {{"Left", "abc"}, {"Width", "12px"}, {"Height", ""}},
                 false,
                 QRect(100, 100, 300, 200),
                 Qt::WindowNoState},
        LoadCase{"exponent_decimal_and_blanks",
                 {{"Width", tx(4) + "e2"}, {"Height", " " + tx(150) + ".0 "}},
                 false,
                 QRect(100, 100, 400, 150),
                 Qt::WindowNoState},
        LoadCase{"skip_size_keeps_size_and_state",
                 {{"Left", tx(20)}, {"Width", tx(250)}, {"WindowState", "2"}},
                 true,
                 QRect(20, 100, 300, 200),
                 Qt::WindowNoState},
        LoadCase{"state_rounded", {{"WindowState", "1.6"}}, false, QRect(), Qt::WindowMaximized},
        LoadCase{"out_of_range_not_set",
                 {{"Left", "9e99"}, {"Top", "3e9"}, {"Width", "9e99"}, {"Height", "-1e300"}},
                 false,
                 QRect(100, 100, 300, 200),
                 Qt::WindowNoState},
        LoadCase{"out_of_range_state_not_set",
                 {{"WindowState", "9e99"}},
                 false,
                 QRect(100, 100, 300, 200),
                 Qt::WindowNoState}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

TEST_F(FormIniTest, NoFileChangesAndCreatesNothing)
{
    TestWindow w;
    w.move(100, 100);
    w.resize(300, 200);
    // Set before show(), so that both the keeper's load and the explicit call below have a chance
    // to disturb it.
    w.spList->setColumnWidth(0, 63);
    w.show();
    LoadFormIni(&w);
    EXPECT_EQ(QRect(w.pos(), w.size()), QRect(100, 100, 300, 200));
    EXPECT_EQ(w.spList->columnWidth(0), 63);
    EXPECT_FALSE(QDir(ProgramPath(QStringLiteral("FormIni"))).exists());
}

// Widths and heights are kept as the grid reports them, so that layout files
// carried over from earlier installations (widths such as 10, 6, 11.33) read right.
TEST_F(FormIniTest, WidthsAndRowHeightAreInTheGridsOwnUnits)
{
    // Keys count columns from 1, while Qt counts from 0: key "1" is checked as columnWidth(0).
    write(QStringLiteral("spList_ColsWidth"), QStringLiteral("1"), QStringLiteral("10"));
    write(QStringLiteral("spList_ColsWidth"), QStringLiteral("2"), QStringLiteral("6"));
    write(QStringLiteral("spList_ColsWidth"), QStringLiteral("3"), QStringLiteral("11.33"));
    write(QStringLiteral("spList_General"), QStringLiteral("RowHeight"), QStringLiteral("20"));
    {
        TestWindow w;
        w.resize(600, 400);
        w.show();
        // Taken before the font size changes below. This is the designed font's unit, and widths
        // keep being measured in it.
        const double unit = charUnit(w.spList);
        EXPECT_EQ(w.spList->columnWidth(0), qRound(10 * unit));
        EXPECT_EQ(w.spList->columnWidth(1), qRound(6 * unit));
        EXPECT_EQ(w.spList->columnWidth(2), qRound(11.33 * unit));
        EXPECT_EQ(w.spList->rowHeight(0), pointsToPixels(20));
        // The header is two points higher than the rows: 20 in the file gives rows of 20 and a
        // header of 22.
        EXPECT_EQ(w.spList->horizontalHeader()->height(), pointsToPixels(22));

        // A width the user gives is stored as so many characters, also after the font size changed.
        write(QStringLiteral("spList_General"), QStringLiteral("FontSize"), QStringLiteral("16"));
        LoadSpreadIni(w.spList, file());
        // Qt's column 1 is the column that the save below addresses as 2. Its pixel width is made
        // from the designed font's unit although the grid now shows 16 points.
        w.spList->setColumnWidth(1, qRound(7.5 * unit));
        ASSERT_TRUE(SaveSpreadIni_ColWidth(&w, w.spList, 2));
        // The pixel width was rounded, so the stored number can be slightly off. With a unit of 12
        // pixels, half a pixel is about 0.04 characters, well inside the tolerance.
        EXPECT_NEAR(read(QStringLiteral("spList_ColsWidth"), QStringLiteral("2")).toDouble(), 7.5, 0.1);
    }
    // This window has no keeper and so shows the designed font. The grid of the next window takes
    // on 16 points when shown, and measuring there would give too large a unit.
    const TestWindow designed(false);
    TestWindow again;
    again.show();
    EXPECT_EQ(again.spList->columnWidth(1), qRound(7.5 * charUnit(designed.spList)));
}

// A value no column or row can show is not set: a negative width, a row
// height outside what the grid's menu takes (8 to 100).
TEST_F(FormIniTest, WidthsAndHeightsNoGridCanShowAreNotSet)
{
    // 7 and 101 lie just outside the two limits. 0.5 is a positive number that is still too small
    // to be taken.
    for (const char* height : {"7", "101", "0.5"}) {
        SCOPED_TRACE(height);
        write(QStringLiteral("spList_ColsWidth"), QStringLiteral("1"), QStringLiteral("-3"));
        write(QStringLiteral("spList_General"), QStringLiteral("RowHeight"), QString::fromLatin1(height));
        TestWindow w;
        w.spList->setColumnWidth(0, 63);
        // Read before show(), because showing loads the layout and could already have changed the
        // height.
        const int rows = w.spList->rowHeight(0);
        w.show();
        EXPECT_EQ(w.spList->columnWidth(0), 63);
        EXPECT_EQ(w.spList->rowHeight(0), rows);
    }
}

TEST_F(FormIniTest, ColumnWidthsAreReadWithNineCharactersAtMost)
{
    const QString cols = QStringLiteral("spList_ColsWidth");
    write(cols, QStringLiteral("1"), QStringLiteral("12.345678901")); // 12 characters: "12.345678" counts
    // Cut after nine characters this is all zeros, so the 75 is lost and the column gets width 0.
    // Zero is applied, whereas a negative width is not.
    write(cols, QStringLiteral("2"), QStringLiteral("000000000075"));
    write(cols, QStringLiteral("9"), QStringLiteral("8")); // no such column
    TestWindow w;
    // Column 3 has no entry in the file, so this width must survive the load.
    w.spList->setColumnWidth(2, 44);
    LoadSpreadIni(w.spList, file());
    EXPECT_EQ(w.spList->columnWidth(0), qRound(12.345678 * charUnit(w.spList)));
    EXPECT_EQ(w.spList->columnWidth(1), 0);
    EXPECT_EQ(w.spList->columnWidth(2), 44);
}

TEST_F(FormIniTest, RowHeightAndFontSize)
{
    struct Case
    {
        const char* rowHeight;
        const char* fontSize;
        int rows;   // -1: as designed
        int header; // -1: as designed
        double points;
    };
    // The first row is applied as given. The others, from zero to far out of range, must leave
    // rows, header and font as designed, which the -1 entries say.
    const Case cases[] = {
        {"20", "12", pointsToPixels(20), pointsToPixels(22), 12},
        {"0", "0", -1, -1, -1},
        // Out of range: not set (8e8 rows would take gigabytes to lay out).
        {"8e8", "1e300", -1, -1, -1},
        {"9e99", "3e9", -1, -1, -1},
        {"100000", "100000", -1, -1, -1},
    };
    // The same window without a layout file shows the designed look.
    TestWindow designed;
    // Renamed before show(), since showing loads the file that belongs to the name. Under this
    // name nothing has been planted, so the window shows the untouched look.
    designed.setObjectName(QStringLiteral("FrmDesigned"));
    designed.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rowHeight);
        // Both keys are rewritten for each case, so no value of the case before is left when the
        // new window loads.
        write(QStringLiteral("spList_General"), QStringLiteral("RowHeight"), QString::fromLatin1(c.rowHeight));
        write(QStringLiteral("spList_General"), QStringLiteral("FontSize"), QString::fromLatin1(c.fontSize));
        TestWindow w;
        w.show(); // loads the layout
        const int rows = c.rows < 0 ? designed.spList->rowHeight(0) : c.rows;
        const int header = c.header < 0 ? designed.spList->horizontalHeader()->height() : c.header;
        const double points = c.points < 0 ? designed.spList->font().pointSizeF() : c.points;
        EXPECT_EQ(w.spList->rowHeight(0), rows);
        // Row 4 is the last of the five, which shows that the height reaches beyond the first row.
        EXPECT_EQ(w.spList->rowHeight(4), rows);
        EXPECT_EQ(w.spList->horizontalHeader()->height(), header);
        EXPECT_DOUBLE_EQ(w.spList->font().pointSizeF(), points);
        EXPECT_DOUBLE_EQ(w.spList->horizontalHeader()->font().pointSizeF(), points);
        EXPECT_EQ(w.spTotal->rowHeight(0), designed.spTotal->rowHeight(0)) << "the other grid keeps its look";
    }
}

TEST_F(FormIniTest, ColumnWidthsOutOfRangeAreNotSet)
{
    write(QStringLiteral("spList_ColsWidth"), QStringLiteral("1"), QStringLiteral("9e99"));
    write(QStringLiteral("spList_ColsWidth"), QStringLiteral("2"), QStringLiteral("-3e9"));
    write(QStringLiteral("spList_ColsWidth"), QStringLiteral("3"), QStringLiteral("55"));
    // LoadFormIni is called directly here, without a keeper. It covers the grid sections as well
    // as the window's placement.
    TestWindow w(false);
    w.spList->setColumnWidth(0, 63);
    w.spList->setColumnWidth(1, 64);
    LoadFormIni(&w);
    EXPECT_EQ(w.spList->columnWidth(0), 63);
    EXPECT_EQ(w.spList->columnWidth(1), 64);
    // Two refused entries do not stop the reading: the third column still gets its 55 characters.
    EXPECT_EQ(w.spList->columnWidth(2), qRound(55 * charUnit(w.spList)));
}

TEST_F(FormIniTest, TwoGridsKeepSeparateSections)
{
    {
        TestWindow w;
        // The widths are saved only from a grid that is shown, so this has to come before the two
        // SaveSpreadIni_ColWidth calls.
        w.show();
        w.spList->setColumnWidth(1, 120);
        w.spTotal->setColumnWidth(1, 45);
        ASSERT_TRUE(SaveSpreadIni_ColWidth(&w, w.spList, 2));
        ASSERT_TRUE(SaveSpreadIni_ColWidth(&w, w.spTotal, 2));
        ASSERT_TRUE(SaveSpreadIni_Gn(&w, w.spTotal, QStringLiteral("RowHeight"), QStringLiteral("37")));
    }
    TestWindow w;
    // Measured on a new window before it is shown. Stored characters times this unit must come
    // within half a pixel of the original width, so that rounding restores exactly 120 and 45.
    const double unit = charUnit(w.spList);
    EXPECT_NEAR(read(QStringLiteral("spList_ColsWidth"), QStringLiteral("2")).toDouble() * unit, 120, 0.5);
    EXPECT_NEAR(read(QStringLiteral("spTotal_ColsWidth"), QStringLiteral("2")).toDouble() * unit, 45, 0.5);

    w.show();
    EXPECT_EQ(w.spList->columnWidth(1), 120);
    EXPECT_EQ(w.spTotal->columnWidth(1), 45);
    EXPECT_EQ(w.spTotal->rowHeight(0), pointsToPixels(37));
    // The height was stored for spTotal alone and must not spread to the other grid.
    EXPECT_NE(w.spList->rowHeight(0), pointsToPixels(37));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(FormIniTest, HiddenGridDoesNotOverwriteStoredWidths)
{
    TestWindow w;
    // The window is never shown, so this width must not reach the file. The call still reports
    // success, as nothing has failed.
    w.spList->setColumnWidth(0, 99);
    EXPECT_TRUE(SaveSpreadIni_ColWidth(&w, w.spList, 1));
    EXPECT_FALSE(QFile::exists(file()));
}

TEST_F(FormIniTest, DraggedColumnWidthIsSaved)
{
    TestWindow w;
    w.resize(500, 400);
    w.show();
    QHeaderView* header = w.spList->horizontalHeader();
    const int start = header->sectionSize(0);
    // Press on the divider after the first column and drag it 40 pixels right.
    const int y = header->height() / 2;
    // The last pixel of the first column lies within the zone where the header takes a press as
    // grabbing the divider.
    const QPoint from(header->sectionViewportPosition(0) + start - 1, y);
    QTest::mousePress(header->viewport(), Qt::LeftButton, Qt::NoModifier, from);
    // The move is built by hand so that it carries the left button as held. The header ends a
    // resize when a move arrives without a pressed button.
    QMouseEvent move(QEvent::MouseMove, from + QPoint(40, 0), header->viewport()->mapToGlobal(from + QPoint(40, 0)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(header->viewport(), &move);
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, Qt::NoModifier, from + QPoint(40, 0));

    ASSERT_EQ(header->sectionSize(0), start + 40);
    EXPECT_NEAR(read(QStringLiteral("spList_ColsWidth"), QStringLiteral("1")).toDouble() * charUnit(w.spList),
                start + 40, 0.5);
    // Only the dragged column gets a key; its neighbours stay out of the file.
    EXPECT_EQ(read(QStringLiteral("spList_ColsWidth"), QStringLiteral("2")), QStringLiteral("<none>"));
}

TEST_F(FormIniTest, DelFormIniRemovesTheWholeFile)
{
    // A section other than placement or widths is planted too, because the reset removes the file
    // and not selected sections.
    write(QStringLiteral("spList_RPTCOL"), QStringLiteral("1"), QStringLiteral("0"));
    write(QStringLiteral("FormPosition"), QStringLiteral("Left"), QStringLiteral("300"));
    EXPECT_TRUE(DelFormIni(kName));
    EXPECT_FALSE(QFile::exists(file()));
    EXPECT_TRUE(DelFormIni(kName)) << "no file is no error";
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(FormIniTest, GeneralKeyThatCannotBeWrittenIsReported)
{
    // A file where the folder should be: the folder cannot be made.
    QFile blocker(ProgramPath(QStringLiteral("FormIni")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TestWindow w;
    // The window was never shown, yet the write is attempted and its failure reported. The rule
    // that hidden grids are skipped holds for column widths, not for these keys.
    EXPECT_FALSE(SaveSpreadIni_Gn(&w, w.spList, QStringLiteral("FontSize"), QStringLiteral("11")));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.last().text,
              QStringLiteral("Error 75 (Path/File access error) in procedure SaveSpreadIni_Gn of Module modFormIni"));
    // SetUp clears a folder of this name, not a file, so the test takes its own obstacle away.
    QFile::remove(ProgramPath(QStringLiteral("FormIni")));
}

TEST_F(FormIniTest, PlacementAndWidthsThatCannotBeWrittenAreReportedOncePerRun)
{
    // A folder where the window's file should be: nothing can be written to it.
    ASSERT_TRUE(QDir().mkpath(file()));
    // The "already reported" mark outlives a window. Without this reset, an earlier failure in the
    // same process could swallow the one message expected here.
    ResetLayoutWriteReport();
    const QString expected = QStringLiteral("화면 배치를 저장할 수 없습니다.\r\n") + QDir::toNativeSeparators(file());
    for (int round = 0; round < 2; ++round) {
        TestWindow w;
        w.resize(500, 400);
        w.show();
        // The position differs from round to round, so each window has a change to save when it
        // closes.
        w.move(150 + round, 120);
        QHeaderView* header = w.spList->horizontalHeader();
        // A double click on the divider fits the column to its contents, which is a width change
        // to save. With the close below there are two failing writes per round, four in all, and
        // still one message.
        QTest::mouseDClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                           QPoint(header->sectionViewportPosition(0) + header->sectionSize(0) - 1, 5));
        w.close();
    }
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.last().text, expected);
    QDir(file()).removeRecursively();
}

TEST_F(FormIniTest, FileThatCannotBeDeletedIsReported)
{
    // A folder in place of the file cannot be removed as a file.
    QDir().mkpath(file());
    // Unlike a missing file, which counts as success, something that is there but cannot be
    // removed gives false and a message.
    EXPECT_FALSE(DelFormIni(kName));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.last().text,
              QStringLiteral("Error 70 (Permission denied) in procedure DelFormIni of Module modFormIni"));
}

} // namespace
