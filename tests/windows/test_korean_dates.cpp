// Dates and times read in Korean whatever the system's language: this test
// runs under LC_ALL=C.UTF-8 (set in tests/CMakeLists.txt), as on an office PC
// set up in English, and checks what the windows show: the status bar's
// clock, the month view's clock, the day editor's caption and date picker,
// and every month calendar (Korean names, weeks from 일요일, Saturday blue).
// Calendar popups stay whole next to a box at the window's left edge.
#include "controls/FrmCalendar.h"
#include "customers/CustomerTables.h"
#include "customers/FBCust_admin.h"
#include "customers/FBCust_save.h"
#include "customers/MonthDayBox.h"
#include "frame/frmMain.h"
#include "schedules/FrmSchedule.h"
#include "schedules/FrmSchedule_sub.h"
#include "shell/rules/Clock.h"
#include "shell/startup/modMain.h"
#include "tests/support/Eventually.h"
#include "tests/support/ScriptedMsgBox.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>

namespace {

const QDateTime kAfternoon(QDate(2026, 12, 18), QTime(16, 20, 5)); // a Friday

class KoreanDatesTest : public ::testing::Test
{
protected:
    KoreanDatesTest()
    {
        shell::g_sAppTitle = QString::fromLatin1(shell::kProgramTitle);
        shell::SetNowForTests(kAfternoon);
        EXPECT_TRUE(env.openDatabase());
        shell::g_sDBFile = env.dbFile();
        // An empty customer register would open the editor as it opens.
        customers::Customer c;
        c.name1 = QStringLiteral("홍길동");
        customers::SaveCustomer(c);
    }
    ~KoreanDatesTest() override { shell::SetNowForTests(QDateTime()); }

    testing_support::TestEnv env;
    testing_support::ScriptedMsgBox boxes;
};

// The premise: the system's own language writes dates in English here.
TEST_F(KoreanDatesTest, RunsUnderASystemLanguageOtherThanKorean)
{
    EXPECT_NE(QLocale::system().language(), QLocale::Korean) << QLocale::system().name().toStdString();
    EXPECT_EQ(QLocale::system().dayName(5, QLocale::ShortFormat), QStringLiteral("Fri"));
}

TEST_F(KoreanDatesTest, StatusBarShowsTheTimeWithTheKoreanMarker)
{
    shell::frmMain main;
    main.load();
    EXPECT_EQ(main.findChild<QLabel*>(QStringLiteral("pnlTime"))->text(), QStringLiteral("오후 4:20"));
    EXPECT_EQ(main.findChild<QLabel*>(QStringLiteral("pnlWeekday"))->text(), QStringLiteral("금"));
    EXPECT_EQ(main.findChild<QLabel*>(QStringLiteral("pnlDate"))->text(), QStringLiteral("2026-12-18"));
    shell::SetNowForTests(QDateTime(kAfternoon.date(), QTime(9, 5)));
    EXPECT_EVENTUALLY_EQ(main.findChild<QLabel*>(QStringLiteral("pnlTime"))->text(), QStringLiteral("오전 9:05"));
}

TEST_F(KoreanDatesTest, MonthViewClockShowsKoreanWeekdayAndMarker)
{
    schedules::FrmSchedule month;
    month.show();
    EXPECT_EVENTUALLY_EQ(month.findChild<QLabel*>(QStringLiteral("lblToday"))->text(),
                         QStringLiteral("2026.12.18(금) 오후 04:20:05"));
}

TEST_F(KoreanDatesTest, DayEditorCaptionAndDatePickerShowTheKoreanWeekday)
{
    schedules::FrmSchedule_sub editor;
    editor.SetDate(kAfternoon.date(), false);
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("스케줄 추가 및 수정 ( 2026-12-18 금 )"));
    EXPECT_EQ(editor.findChild<QDateEdit*>(QStringLiteral("DTPicker1"))->text(), QStringLiteral("2026.12.18 (금)"));
}

// What a month calendar shows: the month button's caption, the weekday
// header's captions from left to right, and the colour of each column's days.
struct CalendarFace
{
    QString month;
    QStringList weekdays;
    QList<QColor> dayColours;
};

CalendarFace faceOf(QCalendarWidget* calendar)
{
    CalendarFace face;
    face.month = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"))->text();
    const QAbstractItemModel* model =
        calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"))->model();
    for (int col = 0; col < 7; ++col) {
        face.weekdays << model->index(0, col).data().toString();
        face.dayColours << model->index(2, col).data(Qt::ForegroundRole).value<QBrush>().color();
    }
    return face;
}

struct CalendarCase
{
    const char* name;
    // Opens the calendar on December 2026 and hands it to `check` while it is shown.
    std::function<void(const std::function<void(QCalendarWidget*)>& check)> open;
};

void checkModal(controls::FrmCalendar& popup, const std::function<void(QCalendarWidget*)>& check)
{
    QTimer::singleShot(0, &popup, [&popup, check] {
        check(popup.MonthView1());
        popup.reject();
    });
    popup.exec();
}

const CalendarCase kCalendars[] = {
    {"FrmCalendar",
     [](const auto& check) {
         controls::FrmCalendar popup;
         popup.setText(QStringLiteral("2026-12-18"));
         checkModal(popup, check);
     }},
    {"DayEditorDatePicker",
     [](const auto& check) {
         schedules::FrmSchedule_sub editor;
         editor.SetDate(QDate(2026, 12, 18), false);
         editor.show();
         check(editor.findChild<QDateEdit*>(QStringLiteral("DTPicker1"))->calendarWidget());
     }},
    {"CustomerRegisterMonthView",
     [](const auto& check) {
         customers::FBCust_admin reg;
         reg.show();
         reg.txtDate[0]->setText(QStringLiteral("12-18"));
         reg.cmdCaln[0]->click();
         check(reg.MonthView1);
     }},
};

TEST_F(KoreanDatesTest, EveryMonthCalendarReadsInKoreanFromSunday)
{
    const QColor text = QApplication::palette().color(QPalette::Text);
    const CalendarFace wanted{QStringLiteral("12월"),
                              {QStringLiteral("일"), QStringLiteral("월"), QStringLiteral("화"), QStringLiteral("수"),
                               QStringLiteral("목"), QStringLiteral("금"), QStringLiteral("토")},
                              {QColor(255, 0, 0), text, text, text, text, text, QColor(0, 0, 255)}};
    for (const CalendarCase& c : kCalendars) {
        SCOPED_TRACE(c.name);
        bool seen = false;
        c.open([&](QCalendarWidget* calendar) {
            seen = true;
            const CalendarFace face = faceOf(calendar);
            EXPECT_EQ(face.month, wanted.month);
            EXPECT_EQ(face.weekdays, wanted.weekdays);
            EXPECT_EQ(face.dayColours, wanted.dayColours);
        });
        EXPECT_TRUE(seen);
    }
}

// The calendar buttons at the left edge of their windows: the popup opens whole,
// on the screen (a popup window) or inside its window (a calendar in the window).
TEST_F(KoreanDatesTest, CalendarPopupsNextToALeftEdgeBoxStayWhole)
{
    {
        SCOPED_TRACE("customer register 생일");
        customers::FBCust_admin reg;
        reg.move(0, 0);
        reg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&reg));
        reg.cmdCaln[0]->click();
        ASSERT_TRUE(reg.MonthView1->isVisible());
        EXPECT_TRUE(reg.rect().contains(reg.MonthView1->geometry())) << reg.MonthView1->x();
        // Still under its button.
        EXPECT_GT(reg.MonthView1->y(), reg.cmdCaln[0]->mapTo(&reg, QPoint(0, 0)).y());
    }
    {
        SCOPED_TRACE("customer editor 생일");
        customers::FBCust_save editor;
        editor.SetFormMode(1, nullptr, QString());
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // The editor stands with its left edge just inside the screen and its
        // bottom at the screen's bottom: the date boxes' calendars would leave it.
        editor.move(screen.left() - 10, screen.bottom() - editor.frameGeometry().height());
        editor.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
        auto* box = editor.findChild<QWidget*>(QStringLiteral("hdField_0"));
        ASSERT_TRUE(box);
        // Reads the popup's place once it is up, then closes it.
        QRect popupFrame;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* popup = qobject_cast<controls::FrmCalendar*>(w);
                if (popup && popup->isVisible()) {
                    closer.stop();
                    popupFrame = popup->frameGeometry();
                    popup->reject();
                }
            }
        });
        closer.start(20);
        QAbstractButton* button = nullptr;
        for (QAbstractButton* b : box->findChildren<QAbstractButton*>())
            if (b->objectName().startsWith(QStringLiteral("cmdCaln")))
                button = b;
        ASSERT_TRUE(button);
        button->click();
        EXPECT_TRUE(screen.contains(popupFrame))
            << popupFrame.x() << "," << popupFrame.y() << " " << popupFrame.width() << "x" << popupFrame.height()
            << " in " << screen.width() << "x" << screen.height() << " editor " << editor.frameGeometry().y() << "+"
            << editor.frameGeometry().height();
    }
}

} // namespace
