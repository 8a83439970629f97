// The composer's send history and the send-result detail over fixture rows on
// the test server: periods across day, month and year bounds, result codes
// (NULL counted as being sent), failures aggregated or not, the charge
// history with its carry-over, and the summary's counts against the detail.
#include "tests/sms/SmsWindowTest.h"

#include "grid/fpSpread.h"
#include "sms/SmsHistory.h"
#include "sms/ui/FrmSMSDetail.h"
#include "sms/ui/SmsHistoryPanel.h"
#include "sms/ui/frmOrvane.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QTimer>

using namespace sms;
using sms_testing::SmsWindowTest;

namespace {

// Calls PeriodFor directly with a given date, so no server or clock is involved. The dates are
// picked for their bounds: five days ending 2 January 2026 begin on 29 December 2025, and the
// month before 31 January 2026 is December of the previous year.
TEST(HistoryPeriodTest, PeriodsAndCarryOverDays)
{
    const struct
    {
        HistoryTerm term;
        QDate today;
        QString key;
        // True only for the five-day term, whose key is a full 14-digit time; the other terms have
        // a bare day or month as their key.
        bool fromKey;
        QString label;
        // First day of the period, as yyyyMMdd even when the key is only a month: 200807 gives
        // 20080701.
        QString carryDay;
    } cases[] = {
        {HistoryTerm::Today, QDate(2008, 7, 18), QStringLiteral("20080718"), false,
         QStringLiteral("어제 남은 잔여건수"), QStringLiteral("20080718")},
        {HistoryTerm::Last5Days, QDate(2008, 7, 18), QStringLiteral("20080714000000"), true,
         QStringLiteral("07월 13일(6일전) 남은 잔여건수"), QStringLiteral("20080714")},
        {HistoryTerm::Last5Days, QDate(2026, 1, 2), QStringLiteral("20251229000000"), true,
         QStringLiteral("12월 28일(6일전) 남은 잔여건수"), QStringLiteral("20251229")},
        {HistoryTerm::ThisMonth, QDate(2008, 7, 18), QStringLiteral("200807"), false,
         QStringLiteral("지난달 남은 잔여건수"), QStringLiteral("20080701")},
        {HistoryTerm::LastMonth, QDate(2026, 1, 31), QStringLiteral("202512"), false,
         QStringLiteral("지지난달(2개월전) 남은 잔여건수"), QStringLiteral("20251201")},
    };
    for (const auto& c : cases) {
        const HistoryPeriod p = PeriodFor(c.term, c.today);
        EXPECT_EQ(p.key, c.key);
        EXPECT_EQ(p.fromKey, c.fromKey);
        EXPECT_EQ(p.carryLabel, c.label);
        EXPECT_EQ(p.carryDay, c.carryDay);
    }
}

// Covers a known code, one whose reason only shows its number, and an unknown one. The space that
// ends the text for code 6 is part of the expected value. A charge kind of 1 reads its note as a
// day, so 20080716 becomes (2008-07-16).
TEST(HistoryTextTest, CodesAndChargeKinds)
{
    EXPECT_EQ(ResultCodeText(QStringLiteral("-100")).status, QStringLiteral("전송성공"));
    EXPECT_EQ(ResultCodeText(QStringLiteral("4")).reason, QStringLiteral("상태코드:4"));
    EXPECT_EQ(ResultCodeText(QStringLiteral("6")).reason, QStringLiteral("음영 지역 "));
    EXPECT_TRUE(ResultCodeText(QStringLiteral("-55")).failure);
    EXPECT_EQ(ResultCodeText(QStringLiteral("77")).reason, QStringLiteral("알수없는사유(코드:77)"));
    EXPECT_EQ(ChargeKindText(QStringLiteral("1"), QStringLiteral("20080716")).note,
              QStringLiteral("(2008-07-16)일건 보상"));
    EXPECT_EQ(ChargeKindText(QStringLiteral("0"), QStringLiteral("기초이월")).kind, QStringLiteral("기초"));
    EXPECT_EQ(ChargeKindText(QStringLiteral("9"), {}).kind, QStringLiteral("기타"));
}

// Fixture for the tests that need the server: it fixes the clock, queues messages and credits,
// logs in and loads the composer, whose history panel the tests drive through its own controls.
// The totals expected below are counted by hand from these rows, so adding or moving one changes
// several tests.
class HistoryTest : public SmsWindowTest
{
protected:
    void SetUp() override
    {
        SmsWindowTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so it must be
        // checked here before admin is used.
        if (HasFatalFailure())
            return;
        // Set before logIn so that the session's "today" is 2 January 2026; the five-day term then
        // begins on 29 December and last month is December 2025.
        admin->exec(sms_testing::FixedClock(QStringLiteral("2026-01-02 10:00:00")));
        // The rows sit on the bounds: 30 November 23:59:59 falls just before last month, 28
        // December 23:59:59 just before the five days, and 29 December 00:00:00 is their first
        // second.
        const struct
        {
            const char* time;
            const char* code; // nullptr: NULL
            const char* to;
        } rows[] = {
            {"20251130235959", "-100", "01011110000"}, {"20251228235959", "-100", "01011110001"},
            {"20251229000000", "-100", "01011110002"}, {"20251231120000", "3", "01012345678"},
            {"20251231130000", "8", "050512345678"},   {"20251231140000", nullptr, "01011110003"},
            {"20251231150000", "-100", "12345"},       {"20260101000001", "99", "01011110004"},
            {"20260101080000", "4", "01011110005"},    {"20260101090000", "77", "01011110006"},
            {"20260102093000", "-100", "01011110007"}, {"20260102093500", "-100", "01011110008"},
            {"20260102094000", "1", "01011110009"},    {"20260102094500", nullptr, "01011110010"},
        };
        int id = 0;
        for (const auto& r : rows)
            queueRow(++id, QStringLiteral("tester"), QLatin1String(r.time), r.code, QLatin1String(r.to));
        // Another user's message at the same second as one of tester's: a query that ignored the
        // user would count five messages today instead of four.
        queueRow(++id, QStringLiteral("someone"), QStringLiteral("20260102093000"), "-100",
                 QStringLiteral("01099990000"));
        // Credits of 500 and 1000 fall in December, 2 and 7 on 2 January. The carry-over figures
        // in the charge test are derived from these.
        fill(QStringLiteral("20251201000000"), QStringLiteral("0"), 500, QStringLiteral("기초이월"));
        fill(QStringLiteral("20251231100000"), QStringLiteral("0"), 1000, {});
        fill(QStringLiteral("20260102080000"), QStringLiteral("1"), 2, QStringLiteral("20251231"));
        fill(QStringLiteral("20260102090000"), QStringLiteral("5"), 7, {});
        logIn();
        composer = new frmOrvane;
        ASSERT_TRUE(composer->Load());
        panel = composer->findChild<SmsHistoryPanel*>();
        ASSERT_TRUE(panel);
    }

    // The first arg() fills %1 with the id padded to 20 digits; the second fills %2 to %5
    // together, the one time serving both date columns. %5 has no quotes, so a null code is stored
    // as SQL NULL and not as text.
    void queueRow(int id, const QString& user, const QString& time, const char* code, const QString& to)
    {
        admin->exec(QStringLiteral("INSERT INTO dorori_sms (CMP_MSG_ID, WRT_DTTM, SND_DTTM, SND_PHN_ID, RCV_PHN_ID, "
                                   "CALLBACK, SND_MSG, RSLT_VAL) VALUES ('%1', '%2', '%2', '%3', '%4', '0', 'm', %5)")
                        .arg(id, 20, 10, QLatin1Char('0'))
                        .arg(time, user, to, code ? QLatin1String(code) : QStringLiteral("NULL")));
    }
    void fill(const QString& time, const QString& type, int count, const QString& bigo)
    {
        admin->exec(QStringLiteral("INSERT INTO smsfill (userid, regtime, regtype, casecnt, bigo) VALUES "
                                   "('tester', '%1', '%2', %3, '%4')")
                        .arg(time, type)
                        .arg(count)
                        .arg(bigo));
    }

    // The box is set first, so the query started by the radio button already sees it. click()
    // signals even when the button is already checked, which lets a test repeat a term with the
    // other aggregation. The button's name ends in the enum's number.
    void query(HistoryTerm term, bool aggregate)
    {
        composer->findChild<QCheckBox*>(QStringLiteral("chkSum"))->setChecked(aggregate);
        composer->findChild<QRadioButton*>(QStringLiteral("optTerm_%1").arg(int(term)))->click();
    }
    // The grid takes the column before the row, and data cells count from 1; cells[0] is therefore
    // column 1.
    static QStringList row(grid::fpSpread* g, int r)
    {
        QStringList cells;
        for (int c = 1; c <= 7; ++c)
            cells << g->Text(c, r);
        return cells;
    }

    frmOrvane* composer = nullptr;
    SmsHistoryPanel* panel = nullptr;
};

TEST_F(HistoryTest, EverySummaryLineCountsTheRowsItsDetailLists)
{
    const struct
    {
        HistoryTerm term;
        // Of tester's 14 rows, today has 4, the five days 12 (all but 30 November and 28
        // December), January 7 and December 6.
        int total;
    } terms[] = {{HistoryTerm::Today, 4},
                 {HistoryTerm::Last5Days, 12},
                 {HistoryTerm::ThisMonth, 7},
                 {HistoryTerm::LastMonth, 6}};
    for (const auto& t : terms) {
        for (bool aggregate : {true, false}) {
            SCOPED_TRACE(testing::Message() << int(t.term) << (aggregate ? " aggregated" : " by code"));
            query(t.term, aggregate);
            grid::fpSpread* g = panel->resultGrid();
            const int last = g->MaxRows();
            // At least one data row is needed besides the total, or the loop below would check
            // nothing.
            ASSERT_GT(last, 1);
            EXPECT_EQ(g->Text(1, last), QStringLiteral("합계"));
            EXPECT_EQ(g->Text(3, last).toInt(), t.total);
            int listed = 0;
            for (int r = 1; r < last; ++r) {
                FrmSMSDetail detail;
                // Column 7 holds the day, column 6 the code and column 2 the status text.
                // Aggregated failures carry the code -55, which must list every failure of the
                // day, and 99 must find both a stored 99 (1 January) and a NULL (31 December).
                detail.Refresh_Sheet(g->Text(7, r), g->Text(6, r).toInt(), g->Text(2, r));
                EXPECT_EQ(detail.list()->MaxRows(), g->Text(3, r).toInt()) << row(g, r).join(u'|').toStdString();
                listed += detail.list()->MaxRows();
            }
            // Catches messages that no summary line covers, which the comparison line by line
            // would miss.
            EXPECT_EQ(listed, t.total);
        }
    }
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxTexts().toStdString();
}

TEST_F(HistoryTest, TheSummaryNamesCodesAndAggregatesFailures)
{
    query(HistoryTerm::LastMonth, true);
    grid::fpSpread* g = panel->resultGrid();
    // By day; on 31 December: two failures (3 and 8), one still being sent (NULL), one delivered.
    QStringList dec31;
    // Stops before MaxRows because the last row is the total.
    for (int r = 1; r < g->MaxRows(); ++r)
        if (g->Text(7, r) == QLatin1String("20251231"))
            dec31 << g->Text(2, r) + u'/' + g->Text(3, r) + u'/' + g->Text(4, r);
    dec31.sort(); // the order within a day is the server's
    EXPECT_EQ(dec31, (QStringList{QStringLiteral("전송성공/1/"), QStringLiteral("전송실패/2/"),
                                  QStringLiteral("전송중/1/상태코드:99")}));
    query(HistoryTerm::LastMonth, false);
    dec31.clear();
    // By code: code, reason, status and the status colour (failures in red, the rest black).
    for (int r = 1; r < g->MaxRows(); ++r)
        if (g->Text(7, r) == QLatin1String("20251231")) {
            const QColor fore = g->CellForeColor(2, r);
            // Any other colour appears under its hex name, so a mismatch shows in the failure
            // text.
            const QString colour = fore == QColor(255, 0, 0)   ? QStringLiteral("red")
                                   : fore == QColor(Qt::black) ? QStringLiteral("black")
                                                               : fore.name();
            dec31 << g->Text(6, r) + u'/' + g->Text(4, r) + u'/' + g->Text(2, r) + u'/' + colour;
        }
    dec31.sort();
    EXPECT_EQ(dec31, (QStringList{
                         QStringLiteral("-100//전송성공/black"), QStringLiteral("3/부적합 착신번호/전송실패/red"),
                         QStringLiteral("8/수신 거부 /전송실패/red"), QStringLiteral("99/상태코드:99/전송중/black")}));
    // Code 77 was queued on 1 January, so only a January period can show it.
    query(HistoryTerm::ThisMonth, false);
    bool unknownSeen = false;
    for (int r = 1; r < g->MaxRows(); ++r)
        unknownSeen |= g->Text(4, r) == QStringLiteral("알수없는사유(코드:77)");
    EXPECT_TRUE(unknownSeen);
}

// Uses the dialog without the panel and refills it three times, so each refill must replace the
// earlier rows. The twelve-digit 0505 number is split 4-4-4, the eleven-digit one 3-4-4.
TEST_F(HistoryTest, TheDetailListsInTimeOrderInTheTelephoneForm)
{
    FrmSMSDetail detail;
    detail.Refresh_Sheet(QStringLiteral("20251231"), kAllFailures, QStringLiteral("전송실패"));
    grid::fpSpread* g = detail.list();
    ASSERT_EQ(g->MaxRows(), 2);
    EXPECT_EQ(g->Text(1, 1), QStringLiteral("2025-12-31 12:00:00"));
    EXPECT_EQ(g->Text(2, 1), QStringLiteral("010-1234-5678"));
    EXPECT_EQ(g->Text(2, 2), QStringLiteral("0505-1234-5678"));
    // The corner cell, column 0 and row 0, shows the number of listed messages.
    EXPECT_EQ(g->Text(0, 0), QStringLiteral("2건"));
    EXPECT_EQ(detail.findChild<QLabel*>(QStringLiteral("lblDesc"))->text(), QStringLiteral("♤ 전송실패"));
    detail.Refresh_Sheet(QStringLiteral("20251231"), -100, QStringLiteral("전송성공"));
    EXPECT_EQ(g->Text(2, 1), QStringLiteral("12345")); // five characters stay as they are
    // No message was queued on 30 December, so the two rows and the count of the earlier fills
    // must be gone.
    detail.Refresh_Sheet(QStringLiteral("20251230"), -100, QStringLiteral("전송성공"));
    EXPECT_EQ(g->MaxRows(), 0);
    EXPECT_EQ(g->Text(0, 0), QStringLiteral("0건"));
}

TEST_F(HistoryTest, TheChargeHistoryCarriesTheBalanceOver)
{
    query(HistoryTerm::Today, true);
    grid::fpSpread* c = panel->chargeGrid();
    // The carry-over, the two credits of 2 January and the total.
    ASSERT_EQ(c->MaxRows(), 4);
    // 500 carried + 1,500 credited before today - 10 messages before today
    EXPECT_EQ(row(c, 1).mid(1, 3),
              (QStringList{QStringLiteral("이월"), QStringLiteral("1990"), QStringLiteral("어제 남은 잔여건수")}));
    EXPECT_EQ(row(c, 2).mid(0, 4), (QStringList{QStringLiteral("02"), QStringLiteral("보상"), QStringLiteral("2"),
                                                QStringLiteral("(2025-12-31)일건 보상")}));
    EXPECT_EQ(row(c, 3).mid(1, 2), (QStringList{QStringLiteral("기타"), QStringLiteral("7")}));
    // The total adds the credits only, 2 + 7 = 9; with the carry-over that is 1990 + 9 = 1999.
    // Messages sent within the period are not deducted.
    EXPECT_EQ(row(c, 4).mid(0, 4), (QStringList{QStringLiteral("합계"), QString(), QStringLiteral("9"),
                                                QStringLiteral("( 이월 + 합계 = 1,999 )")}));

    query(HistoryTerm::LastMonth, true);
    ASSERT_EQ(c->MaxRows(), 4);
    // 500 carried into the fixture less the one message of 30 November. The credits of 500 and
    // 1000 then make 499 + 1500 = 1999, the same sum as for today by another route.
    EXPECT_EQ(c->Text(3, 1), QStringLiteral("499"));
    EXPECT_EQ(c->Text(2, 2), QStringLiteral("기초"));
    EXPECT_EQ(c->Text(4, 2), QStringLiteral("서버이전 공사 후 처음 시작건수"));
    EXPECT_EQ(c->CellForeColor(2, 3), QColor(0, 0, 255));
    EXPECT_EQ(c->Text(4, 4), QStringLiteral("( 이월 + 합계 = 1,999 )"));
}

TEST_F(HistoryTest, APeriodWithoutMessagesShowsTheNoDataPanel)
{
    auto* noData = composer->findChild<QWidget*>(QStringLiteral("fraNoData_0"));
    // A child of a hidden window never reports isVisible(), so the check of the panel below needs
    // the composer shown.
    composer->show();
    // The aggregation box before any query runs the whole query.
    composer->findChild<QCheckBox*>(QStringLiteral("chkSum"))->click();
    EXPECT_GT(panel->chargeGrid()->MaxRows(), 0);
    // Empties today for both grids; the three messages of 1 January stay, so the month's query
    // must hide the panel again.
    admin->exec(QStringLiteral("DELETE FROM dorori_sms WHERE WRT_DTTM LIKE '20260102%'"));
    admin->exec(QStringLiteral("DELETE FROM smsfill WHERE regtime LIKE '20260102%'"));
    query(HistoryTerm::Today, true);
    EXPECT_TRUE(noData->isVisible());
    EXPECT_EQ(panel->resultGrid()->MaxRows(), 0);
    EXPECT_EQ(panel->chargeGrid()->MaxRows(), 1); // only the carry-over
    query(HistoryTerm::ThisMonth, true);
    EXPECT_FALSE(noData->isVisible());
}

TEST_F(HistoryTest, OnlyDataRowsOpenTheDetail)
{
    query(HistoryTerm::Today, true);
    grid::fpSpread* g = panel->resultGrid();
    // The header row and the total row open nothing (a detail that opened is counted and closed).
    int opened = 0;
    // An opened modal dialog runs its own event loop, where this timer fires and closes it; a
    // wrongly opened detail thus fails the count instead of blocking the test.
    QTimer closer;
    closer.setInterval(10);
    QObject::connect(&closer, &QTimer::timeout, [&opened] {
        if (auto* d = qobject_cast<FrmSMSDetail*>(QApplication::activeModalWidget())) {
            ++opened;
            d->reject();
        }
    });
    closer.start();
    panel->OpenSendDetail(0);
    panel->OpenSendDetail(g->MaxRows()); // the total row
    // Stopped before the real opening, or it could close that dialog before its label is read.
    closer.stop();
    EXPECT_EQ(opened, 0);
    QString shown;
    // Must be registered before OpenSendDetail, which does not return until the dialog is closed.
    onNextDialog<FrmSMSDetail>([&shown](FrmSMSDetail* d) {
        shown = d->findChild<QLabel*>(QStringLiteral("lblDesc"))->text();
        d->reject();
    });
    // Today's only failure is the message with code 1, shown under -55 because failures are
    // aggregated. Zero means not found, and row 0 is the header, which opens nothing.
    int failedRow = 0;
    for (int r = 1; r < g->MaxRows(); ++r)
        if (g->Text(6, r) == QLatin1String("-55"))
            failedRow = r;
    ASSERT_GT(failedRow, 0);
    panel->OpenSendDetail(failedRow);
    EXPECT_EQ(shown, QStringLiteral("♤ 전송실패"));
}

} // namespace
