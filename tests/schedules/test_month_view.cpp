#include "controls/DateBox.h"
#include "grid/fpSpread.h"
#include "platform/core/SettingsStore.h"
#include "schedules/FrmSchedule.h"
#include "schedules/FrmSchedule_sub.h"
#include "schedules/ScheduleStore.h"
#include "schedules/ScheduleWindows.h"
#include "shell/ui/ChildWindows.h"
#include "shell/ui/modFormIni.h"
#include "tests/schedules/ScheduleFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

using schedule_tests::ClickCell;
using schedules::FrmSchedule;
using schedules::FrmSchedule_sub;

namespace {

const QColor kEntries(255, 255, 192);

class MonthViewTest : public schedule_tests::ScheduleFixture
{
protected:
    std::unique_ptr<FrmSchedule> open()
    {
        auto w = std::make_unique<FrmSchedule>();
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return w;
    }

    // The text cell of a day of the shown month's six weeks.
    static QString cell(const FrmSchedule& w, const QDate& day)
    {
        for (int r = 2; r <= 12; r += 2)
            for (int c = 1; c <= 7; ++c)
                if (w.CellToDate(c, r) == day)
                    return w.spList->Text(c, r);
        ADD_FAILURE() << "not shown";
        return {};
    }

    static void press(FrmSchedule& w, Qt::Key key)
    {
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        QTest::keyClick(w.focusWidget() ? w.focusWidget() : &w, key);
    }

    // Runs `inside` on the day editor once it is up, then closes it.
    static void whenEditorOpens(std::function<void(FrmSchedule_sub&)> inside)
    {
        auto* poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, poll, [poll, inside] {
            auto* dlg = qobject_cast<FrmSchedule_sub*>(QApplication::activeModalWidget());
            if (!dlg)
                return;
            poll->stop();
            poll->deleteLater();
            inside(*dlg);
            dlg->close();
        });
        poll->start(10);
    }
};

TEST_F(MonthViewTest, DrawsTheMonthWithItsEntries)
{
    add("2008-07-18", "09:30", "회의");
    // without a time: before the timed entry of its day
    add("2008-07-18", "", "abcdefghijklmnopqrstuvwxy");
    add("2008-01-31", "", "월말", 1);
    add("2008-05-30", "", "30일", 1);
    add("2008-06-30", "", "grey day");
    add("2008-07-10", "", "closed", 0, 1);
    add("2008-02-29", "", "윤일", 2);
    auto w = open();
    EXPECT_EQ(w->txtYear->text(), QStringLiteral("2008"));
    EXPECT_EQ(w->cmbMonth->currentText(), QStringLiteral("07"));
    EXPECT_EQ(w->cmbMonth->count(), 12);

    // July 2008 begins on a Tuesday: 29 and 30 June are grey, five weeks
    EXPECT_EQ(w->spList->Text(1, 1), QStringLiteral("29"));
    EXPECT_EQ(w->spList->CellForeColor(2, 1), QColor(128, 128, 128));
    EXPECT_EQ(w->spList->CellForeColor(1, 3), QColor(255, 0, 0));
    EXPECT_EQ(w->spList->CellForeColor(7, 3), QColor(0, 0, 255));
    EXPECT_TRUE(w->spList->RowHidden(11));
    EXPECT_TRUE(w->spList->RowHidden(12));
    EXPECT_EQ(w->spList->Text(6, 5), QStringLiteral("18   [오늘]"));
    EXPECT_EQ(w->spList->CellBackColor(6, 5), QColor(255, 210, 76));
    // the cursor is on today's text cell
    EXPECT_EQ(w->spList->ActiveCol(), 6);
    EXPECT_EQ(w->spList->ActiveRow(), 6);

    EXPECT_EQ(cell(*w, QDate(2008, 7, 18)), QStringLiteral("+abcdefghijklmnopqrs\r\n-09:30 회의\r\n"));
    EXPECT_EQ(w->spList->CellBackColor(6, 6), kEntries);
    EXPECT_EQ(cell(*w, QDate(2008, 7, 31)), QStringLiteral("-월말\r\n"));
    EXPECT_EQ(cell(*w, QDate(2008, 6, 30)), QStringLiteral("-grey day\r\n"));
    EXPECT_EQ(cell(*w, QDate(2008, 7, 30)), QStringLiteral("-30일\r\n"));
    EXPECT_EQ(cell(*w, QDate(2008, 7, 10)), QString());
    EXPECT_EQ(w->spList->CellBackColor(5, 4), QColor(Qt::white));

    // with closed entries shown
    QTest::mouseClick(w->chkhide, Qt::LeftButton);
    EXPECT_EQ(cell(*w, QDate(2008, 7, 10)), QStringLiteral("-closed\r\n"));

    testing_support::ExpectAllControlsInside(w.get());
    schedule_tests::Screenshot(w.get(), QStringLiteral("month_view"));

    // June 2008: the monthly 31st falls on the 30th; February 2009: the yearly 29th on the 28th
    QTest::mouseClick(w->btnMoveMonth[0], Qt::LeftButton);
    EXPECT_EQ(cell(*w, QDate(2008, 6, 30)), QStringLiteral("-grey day\r\n-월말\r\n-30일\r\n"));
    EXPECT_FALSE(w->spList->Text(6, 5).contains(QStringLiteral("[오늘]")));
}

TEST_F(MonthViewTest, MovesBetweenMonthsAndYears)
{
    add("2008-02-29", "", "윤일", 2);
    auto w = open();
    QTest::mouseClick(w->btnMoveMonth[1], Qt::LeftButton);
    // August 2008: six weeks from 27 July
    EXPECT_EQ(w->cmbMonth->currentText(), QStringLiteral("08"));
    EXPECT_FALSE(w->spList->RowHidden(11));
    EXPECT_EQ(w->spList->Text(1, 1), QStringLiteral("27"));
    EXPECT_EQ(w->spList->Text(6, 1), QStringLiteral("1"));
    const int sixWeekHeight = w->spList->RowHeightPixels(2);
    QTest::mouseClick(w->btnMoveMonth[0], Qt::LeftButton);
    EXPECT_TRUE(w->spList->RowHidden(11));
    EXPECT_GT(w->spList->RowHeightPixels(2), sixWeekHeight);
    EXPECT_EQ(w->spList->RowHeightPixels(10), w->spList->RowHeightPixels(2));

    // the spinner to 2009, then February: five weeks, 1 to 7 March grey in week 5
    QTest::mouseClick(w->udYear->upButton(), Qt::LeftButton);
    EXPECT_EQ(w->txtYear->text(), QStringLiteral("2009"));
    EXPECT_EQ(w->ShownYear(), 2009);
    w->cmbMonth->setCurrentIndex(1);
    EXPECT_EQ(w->ShownMonth(), 2);
    EXPECT_EQ(w->spList->Text(1, 9), QStringLiteral("1"));
    EXPECT_EQ(w->spList->CellForeColor(1, 9), QColor(128, 128, 128));
    EXPECT_TRUE(w->spList->RowHidden(12));
    EXPECT_EQ(cell(*w, QDate(2009, 2, 28)), QStringLiteral("-윤일\r\n"));

    // from December to January of the next year
    w->cmbMonth->setCurrentIndex(11);
    QTest::mouseClick(w->btnMoveMonth[1], Qt::LeftButton);
    EXPECT_EQ(w->txtYear->text(), QStringLiteral("2010"));
    EXPECT_EQ(w->cmbMonth->currentText(), QStringLiteral("01"));

    QTest::mouseClick(w->btnToday, Qt::LeftButton);
    EXPECT_EQ(w->ShownYear(), 2008);
    EXPECT_EQ(w->ShownMonth(), 7);
    EXPECT_EQ(w->spList->ActiveRow(), 6);

    // the clock label
    EXPECT_EQ(w->lblToday->text(), QStringLiteral("2008.07.18(금) 오후 03:04:05"));
}

// The month query's range takes in both its ends: a one-off entry on the
// first or the last cell of the six weeks is drawn there. March 2009 begins
// on a Sunday, so its first cell is the 1st itself.
TEST_F(MonthViewTest, OneOffEntriesOnTheFirstAndLastShownDayAreDrawn)
{
    const struct
    {
        int year, month;
        QDate day;
        int col, row;
    } cases[] = {
        {2009, 3, QDate(2009, 3, 1), 1, 2},  // the 1st, on a Sunday
        {2008, 8, QDate(2008, 7, 27), 1, 2}, // a grey day of the month before
        {2008, 8, QDate(2008, 9, 6), 7, 12}, // a grey day of the month after, sixth week
    };
    for (const auto& c : cases)
        add(qPrintable(c.day.toString(Qt::ISODate)), "", "경계");
    auto w = open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day.toString(Qt::ISODate).toStdString());
        for (int i = 0; i < 24 && (w->ShownYear() != c.year || w->ShownMonth() != c.month); ++i)
            QTest::mouseClick(w->btnMoveMonth[w->ShownYear() * 12 + w->ShownMonth() < c.year * 12 + c.month ? 1 : 0],
                              Qt::LeftButton);
        ASSERT_EQ(w->ShownMonth(), c.month);
        ASSERT_EQ(w->CellToDate(c.col, c.row), c.day);
        EXPECT_FALSE(w->spList->RowHidden(c.row));
        EXPECT_EQ(w->spList->Text(c.col, c.row), QStringLiteral("-경계\r\n"));
        EXPECT_EQ(w->spList->CellBackColor(c.col, c.row), kEntries);
    }
}

TEST_F(MonthViewTest, TheCursorNeverRestsOnADateRow)
{
    auto w = open();
    w->spList->setFocus();
    w->spList->SetActiveCell(3, 2);
    press(*w, Qt::Key_Down);
    EXPECT_EQ(w->spList->ActiveRow(), 4);
    press(*w, Qt::Key_Up);
    EXPECT_EQ(w->spList->ActiveRow(), 2);
    press(*w, Qt::Key_Up);
    EXPECT_EQ(w->spList->ActiveRow(), 2);
    EXPECT_EQ(w->spList->ActiveCol(), 3);
    // a click on a date row lands on the text row below it
    press(*w, Qt::Key_Right);
    ClickCell(w->spList, 5, 7);
    EXPECT_EQ(w->spList->ActiveRow(), 8);
    EXPECT_EQ(w->spList->ActiveCol(), 5);
}

TEST_F(MonthViewTest, DeletesADayAndRedrawsFromTheTable)
{
    add("2008-07-15", "", "own date", 1);
    add("2008-06-15", "", "other base date", 1);
    add("2008-07-16", "", "next day");
    auto w = open();
    w->spList->SetActiveCell(3, 6); // 15 July
    ASSERT_EQ(w->CellToDate(3, 6), QDate(2008, 7, 15));

    boxes.answer({shell::vbNo});
    press(*w, Qt::Key_Delete);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.last().text, QStringLiteral("2008년 07월 15일의 전체 스케줄을 삭제하시겠습니까?"));
    EXPECT_EQ(boxes.last().defaultButton, shell::vbNo);
    EXPECT_EQ(rows(), 3);

    boxes.answer({shell::vbYes});
    press(*w, Qt::Key_F4);
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(cell(*w, QDate(2008, 7, 15)), QStringLiteral("-other base date\r\n"));
    EXPECT_EQ(cell(*w, QDate(2008, 7, 16)), QStringLiteral("-next day\r\n"));
    EXPECT_EQ(w->spList->ActiveRow(), 6);

    // an empty day asks nothing
    boxes.clear();
    w->spList->SetActiveCell(2, 6);
    QTest::mouseClick(w->btnRecDel, Qt::LeftButton);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.last().text, QStringLiteral("2008년 07월 14일에 등록된 스케줄이 없습니다."));
    EXPECT_EQ(boxes.last().title, QStringLiteral("삭제"));
    EXPECT_EQ(boxes.last().buttons, shell::MsgButtons::Ok);
}

// A day that shows only repeats of other days holds no entry of its own:
// deleting it removes nothing and says so.
TEST_F(MonthViewTest, DeletingADayOfOnlyRepeatsOfOtherDaysExplainsWhyNothingWent)
{
    add("2008-06-15", "", "매월 15일", 1);
    add("2007-07-15", "", "매년 7월 15일", 2);
    auto w = open();
    w->spList->SetActiveCell(3, 6);
    ASSERT_EQ(w->CellToDate(3, 6), QDate(2008, 7, 15));
    const QString shown = cell(*w, QDate(2008, 7, 15));
    ASSERT_EQ(shown, QStringLiteral("-매월 15일\r\n-매년 7월 15일\r\n"));

    boxes.answer({shell::vbYes});
    press(*w, Qt::Key_F4);
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown().first().text, QStringLiteral("2008년 07월 15일의 전체 스케줄을 삭제하시겠습니까?"));
    EXPECT_EQ(boxes.last().text, QStringLiteral("자료를 삭제 할 수 없습니다.\r\n\r\n이미 삭제되었거나, 삭제할 수 "
                                                "없는 경우가 발생했습니다."));
    EXPECT_EQ(boxes.last().title, shell::g_sAppTitle);
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(cell(*w, QDate(2008, 7, 15)), shown);
    EXPECT_EQ(w->spList->CellBackColor(3, 6), kEntries);
    EXPECT_TRUE(w->spList->hasFocus());
}

TEST_F(MonthViewTest, TheReminderSettingFollowsTheCheckBox)
{
    auto w = open();
    EXPECT_TRUE(w->chkShowmsg->isChecked());
    QTest::mouseClick(w->chkShowmsg, Qt::LeftButton);
    EXPECT_EQ(platform::GetSetting(shell::g_sAppTitle, QStringLiteral("Config"), QStringLiteral("스케줄알림")),
              QStringLiteral("0"));
    EXPECT_FALSE(schedules::ScheduleReminderOn());
    auto again = open();
    EXPECT_FALSE(again->chkShowmsg->isChecked());
    QTest::mouseClick(again->chkShowmsg, Qt::LeftButton);
    EXPECT_TRUE(schedules::ScheduleReminderOn());
}

TEST_F(MonthViewTest, TheDayEditorOpensOnTheDayAndItsChangesRedrawTheMonth)
{
    add("2008-07-22", "", "있던 일");
    auto w = open();

    // Enter opens a new entry on the cursor's day
    bool seen = false;
    whenEditorOpens([&](FrmSchedule_sub& dlg) {
        seen = true;
        EXPECT_TRUE(dlg.windowTitle().contains(QStringLiteral("2008-07-18")));
        EXPECT_TRUE(dlg.txtMemo->isEnabled());
        schedule_tests::TypeText(dlg.txtMemo, QStringLiteral("새 일정"));
        QTest::mouseClick(dlg.btnSave, Qt::LeftButton);
    });
    press(*w, Qt::Key_Return);
    EXPECT_TRUE(seen);
    EXPECT_EQ(cell(*w, QDate(2008, 7, 18)), QStringLiteral("-새 일정\r\n"));

    // a double-click on the date row of 22 July opens that day
    seen = false;
    whenEditorOpens([&](FrmSchedule_sub& dlg) {
        seen = true;
        EXPECT_EQ(dlg.spList->MaxRows(), 1);
        EXPECT_EQ(dlg.CurrentSeq(), 0); // a new entry is under way
        schedule_tests::Screenshot(&dlg, QStringLiteral("day_editor_from_month"));
    });
    ClickCell(w->spList, 3, 7, true);
    EXPECT_TRUE(seen);

    // the list button opens without a new entry; closing without a change keeps the month
    seen = false;
    w->spList->SetActiveCell(3, 8);
    w->spList->SetText(3, 8, QStringLiteral("marker"));
    whenEditorOpens([&](FrmSchedule_sub& dlg) {
        seen = true;
        EXPECT_FALSE(dlg.txtMemo->isEnabled());
        EXPECT_EQ(dlg.txtMemo->toPlainText(), QStringLiteral("있던 일"));
    });
    QTest::mouseClick(w->btnList, Qt::LeftButton);
    EXPECT_TRUE(seen);
    EXPECT_EQ(w->spList->Text(3, 8), QStringLiteral("marker"));
}

TEST_F(MonthViewTest, IsTheMainFramesScheduleWindowPlacedAndKeepingItsLayout)
{
    schedules::RegisterScheduleWindows();
    QMdiArea area;
    area.resize(1200, 800);
    area.show();
    auto* w = qobject_cast<FrmSchedule*>(shell::ShowChildWindow(&area, QStringLiteral("FrmSchedule")));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("스케줄"));
    QMdiSubWindow* sub = area.subWindowList().value(0);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->pos(), QPoint(area.viewport()->width() / 16, 0));
    // a second request brings the same window up
    EXPECT_EQ(shell::ShowChildWindow(&area, QStringLiteral("FrmSchedule")), w);

    sub->move(40, 30);
    sub->close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(QFile::exists(shell::FormIniPath(QStringLiteral("FrmSchedule"))));
    auto* again = shell::ShowChildWindow(&area, QStringLiteral("FrmSchedule"));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(area.subWindowList().value(0)->pos(), QPoint(40, 30));
}

// In the main frame the month fills its window's width, a day's longest line
// fits its cell, the cursor's empty day stays white beside a day with entries,
// the weekend captions are red and blue, and the day editor opens centred on
// the month view.
TEST_F(MonthViewTest, FillsItsWidthAndKeepsCursorEntriesAndWeekendsApart)
{
    add("2008-07-22", "14:00", "세금계산서 발행 준비");
    schedules::RegisterScheduleWindows();
    QMdiArea area;
    area.resize(1400, 900);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    auto* w = qobject_cast<FrmSchedule*>(shell::ShowChildWindow(&area, QStringLiteral("FrmSchedule")));
    ASSERT_NE(w, nullptr);
    QMdiSubWindow* sub = area.subWindowList().value(0);
    grid::fpSpread* g = w->spList;
    const auto daysWidth = [g] {
        int sum = 0;
        for (int c = 1; c <= 7; ++c)
            sum += g->ColWidthPixels(c);
        return sum;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return daysWidth() == g->viewport()->width(); }))
        << daysWidth() << " vs " << g->viewport()->width();
    EXPECT_GE(g->geometry().right(), w->width() - 1);
    sub->resize(sub->width() + 140, sub->height());
    EXPECT_TRUE(QTest::qWaitFor([&] { return daysWidth() == g->viewport()->width(); }))
        << daysWidth() << " vs " << g->viewport()->width();

    int col = 0, row = 0;
    for (int r = 2; r <= 12 && !col; r += 2)
        for (int c = 1; c <= 7; ++c)
            if (w->CellToDate(c, r) == QDate(2008, 7, 22))
                col = c, row = r;
    ASSERT_GT(col, 0);
    const QString line = g->Text(col, row).section(QStringLiteral("\r\n"), 0, 0);
    EXPECT_EQ(line, QStringLiteral("+14:00 세금계산서 발")); // cut to its 19 bytes
    const int margins = 2 * (g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1);
    EXPECT_LE(QFontMetrics(g->CellFont(col, row)).horizontalAdvance(line) + margins, g->ColWidthPixels(col));

    // The cursor rests on today's empty day (18 July).
    ASSERT_EQ(w->CellToDate(g->ActiveCol(), g->ActiveRow()), QDate(2008, 7, 18));
    const QImage cells = g->viewport()->grab().toImage();
    const auto colourAt = [&](int c, int r) {
        return QColor(cells.pixel(g->visualRect(g->model()->index(r - 1, c - 1)).center()));
    };
    EXPECT_EQ(colourAt(g->ActiveCol(), g->ActiveRow()), QColor(Qt::white));
    EXPECT_EQ(colourAt(col, row), kEntries);

    const QImage header = g->horizontalHeader()->grab().toImage();
    const auto captionHas = [&](int c, auto isColour) {
        const int left = g->horizontalHeader()->sectionViewportPosition(c - 1);
        for (int x = left; x < left + g->ColWidthPixels(c); ++x)
            for (int y = 0; y < header.height(); ++y)
                if (isColour(QColor(header.pixel(x, y))))
                    return true;
        return false;
    };
    EXPECT_TRUE(captionHas(1, [](const QColor& p) { return p.red() > 200 && p.green() < 90 && p.blue() < 90; }));
    EXPECT_TRUE(captionHas(7, [](const QColor& p) { return p.blue() > 200 && p.red() < 90 && p.green() < 90; }));
    EXPECT_FALSE(captionHas(4, [](const QColor& p) { return p.red() > 200 && p.green() < 90 && p.blue() < 90; }));

    // On a month view small enough for the dialog to sit centred on it
    // within the screen.
    sub->setGeometry(60, 20, 640, 480);
    QPoint editorCentre;
    whenEditorOpens([&](FrmSchedule_sub& dlg) { editorCentre = dlg.geometry().center(); });
    QTest::mouseClick(w->btnList, Qt::LeftButton);
    const QPoint monthCentre = QRect(w->mapToGlobal(QPoint()), w->size()).center();
    EXPECT_LE((editorCentre - monthCentre).manhattanLength(), 4)
        << editorCentre.x() << "," << editorCentre.y() << " vs " << monthCentre.x() << "," << monthCentre.y();
}

} // namespace
