// The lists' designed column widths hold the texts they were designed for, in
// the program's font: telephone and resident numbers in the customer register,
// the largest amount in the cash book and the cash report, on screen (the
// text's width plus the cell's margins) and on the printed page (every text
// drawn between the grid lines of its column); and header captions print in
// their own colours.
#include "cashbook/FrmCash_Rpt.h"
#include "cashbook/FrmCash_save.h"
#include "customers/CustomerTables.h"
#include "customers/FBCust_admin.h"
#include "grid/fpSpread.h"
#include "grid/print/FrmSPPrint_Preview.h"
#include "grid/print/FrmSPPrint_PrintDlg.h"
#include "grid/print/SpreadPrintEngine.h"
#include "grid/print/cFpPreview.h"
#include "shell/db/modMDB_Func.h"
#include "shell/rules/Clock.h"
#include "shell/startup/modMain.h"
#include "sms/ui/FrmSMSRpt1.h"
#include "tests/cashbook/CashTestData.h"
#include "tests/grid/PrintFixture.h"
#include "tests/grid/PrintTestSupport.h"
#include "tests/support/ScriptedMsgBox.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTextItem>
#include <QToolButton>

#include <functional>
#include <memory>
#include <vector>

namespace {

const QString kPhone = QStringLiteral("010-1234-5678");
const QString kResident = QStringLiteral("800101-1234567");
// Twelve nines, the widest amount the lists are designed for. The cash-book test enters the bare
// digits and expects the grid to show them grouped like this.
const QString kAmount = QStringLiteral("999,999,999,999");

// One on-screen width check: a 1-based grid column and the text that has to fit in it.
struct ColumnText
{
    int col;
    QString text;
};

class ListColumnsTest : public ::testing::Test
{
protected:
    // The fixed today is the date the sent-message rows below carry, and the cash entries fall in
    // the same month, so the test data does not grow old as real time passes.
    ListColumnsTest()
    {
        shell::g_sAppTitle = QString::fromLatin1(shell::kProgramTitle);
        shell::SetTodayForTests(QDate(2026, 3, 15));
        // An ASSERT macro returns from its function, which does not compile in a constructor. A
        // failed open is therefore only recorded here, and the test body still runs.
        EXPECT_TRUE(env.openDatabase());
        shell::g_sDBFile = env.dbFile();
    }
    // The day set above is process-wide, so a null date replaces it before tests that run later.
    ~ListColumnsTest() override { shell::SetTodayForTests(QDate()); }

    // Each text, drawn in its column's font, fits the column with the margins
    // the grid's cells leave on both sides.
    static void expectFitOnScreen(const grid::fpSpread& grid, const std::vector<ColumnText>& cases)
    {
        // Qt's common style insets item text by the focus-frame margin plus one pixel on each
        // side. With a margin of 2 that makes 2 * (2 + 1) = 6 pixels for the cell.
        const int margins = 2 * (grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1);
        for (const ColumnText& c : cases) {
            const QString header = grid.Text(c.col, 0);
            // Measured in the font of row 1, the first data row, because the header in row 0 may
            // use another font and serves only to name the column in the message.
            const int text = QFontMetrics(grid.CellFont(c.col, 1)).horizontalAdvance(c.text);
            EXPECT_LE(text + margins, grid.ColWidthPixels(c.col))
                << header.toStdString() << ": \"" << c.text.toStdString() << "\" in "
                << grid.CellFont(c.col, 1).toString().toStdString();
        }
    }

    // Members are built before the constructor body runs, which already opens the database through
    // `env`. Being declared first, `env` also outlives `boxes`.
    testing_support::TestEnv env;
    testing_support::ScriptedMsgBox boxes;
};

// Records each text drawn (its left end and width) and each vertical line.
class PageRecorder : public QPaintEngine
{
public:
    // Claiming every feature makes QPainter hand over primitives untransformed instead of
    // emulating them. That is why the transform is tracked here and applied by the drawing
    // methods.
    PageRecorder() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override
    {
        // Only the parts flagged dirty have changed, so the last transform and pen are kept for
        // the drawing calls that follow.
        if (state.state() & DirtyTransform)
            m_transform = state.transform();
        if (state.state() & DirtyPen)
            m_pen = state.pen().color();
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawRects(const QRectF*, int) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawLines(const QLineF* lines, int count) override
    {
        // Lines are mapped to device coordinates before the test, so they compare directly with
        // the text positions. Horizontal lines are dropped, and borders painted as rectangles
        // would not be seen at all.
        for (int i = 0; i < count; ++i) {
            const QLineF l = m_transform.map(lines[i]);
            if (qFuzzyCompare(l.x1(), l.x2()))
                verticals.push_back(l.x1());
        }
    }
    void drawTextItem(const QPointF& at, const QTextItem& item) override
    {
        const QPointF left = m_transform.map(at);
        // The item's width is in painter units; m11 is the horizontal scale. A text 100 wide at
        // scale 0.5 is stored as 50. This holds for scaled and shifted pages, not for rotated
        // ones.
        texts.push_back({item.text(), left.x(), item.width() * m_transform.m11(), m_pen});
    }
    Type type() const override { return QPaintEngine::User; }

    struct Drawn
    {
        QString text;
        // Both in device units, like `verticals`.
        double left, width;
        QColor pen;
    };
    // Both lists are in drawing order; expectFitInPrint sorts its own copy of the lines before
    // searching it.
    std::vector<Drawn> texts;
    std::vector<double> verticals;

private:
    QTransform m_transform;
    QColor m_pen;
};

// The fit checks and the colour test both paint into this device and then read what was recorded
// through its `engine` member.
class PageDevice : public print_fixture::RecordingDevice<PageRecorder>
{
public:
    PageDevice() : RecordingDevice(4000) {}
};

// Prints page 1 of `grid` with `settings` and checks that each text lies
// inside the column whose grid lines enclose its left end.
void expectFitInPrint(const grid::fpSpread& grid, const QStringList& texts, grid::print::SpreadPrintSettings settings)
{
    // The check depends on the column borders, so they are switched on whatever the caller chose.
    // `settings` is a copy, and the caller's own stay as they were.
    settings.gridLines = true;
    // The paper size is A4 in inches.
    const grid::print::SpreadPrintEngine engine(grid, settings, QSizeF(8.27, 11.69));
    PageDevice device;
    QPainter painter(&device);
    engine.RenderPage(painter, 1);
    painter.end();
    std::vector<double> lines = device.engine.verticals;
    std::sort(lines.begin(), lines.end());
    for (const QString& t : texts) {
        SCOPED_TRACE(t.toStdString());
        // The whole string must match one drawn item, so a text that was shortened or split counts
        // as not printed. With several equal texts the first one drawn is checked.
        const auto drawn = std::find_if(device.engine.texts.begin(), device.engine.texts.end(),
                                        [&](const PageRecorder::Drawn& d) { return d.text == t; });
        // A failed ASSERT leaves only this function: the remaining texts are skipped, while the
        // calling test goes on.
        ASSERT_NE(drawn, device.engine.texts.end()) << "not printed";
        // Finds the first line strictly right of the text's start; the line before it is the
        // column's left border. With lines at 100, 200 and 300, a text starting at 205 belongs to
        // 200..300: a width of 80 ends at 285 and fits, a width of 98 ends at 303 and fails.
        const auto right = std::upper_bound(lines.begin(), lines.end(), drawn->left);
        ASSERT_NE(right, lines.end());
        // Without a line to the left, `right - 1` below would point before the vector.
        ASSERT_NE(right, lines.begin()) << "starts left of its column";
        EXPECT_GE(drawn->left, *(right - 1));
        EXPECT_LE(drawn->left + drawn->width, *right) << "cut at the column's right edge";
    }
}

// For lists whose own print settings are not under test: defaults except for the scaling.
void expectFitInPrint(const grid::fpSpread& grid, const QStringList& texts)
{
    grid::print::SpreadPrintSettings settings;
    settings.scalingMethod = 1; // fit to the page: every column on page 1
    expectFitInPrint(grid, texts, settings);
}

TEST_F(ListColumnsTest, RegisterShowsAndPrintsTelephoneAndResidentNumbersWhole)
{
    customers::Customer c;
    c.name1 = QStringLiteral("홍길동");
    c.pserial = kResident;
    c.hpno = kPhone;
    // Each number is different, so the print check finds every telephone column's text separately
    // instead of meeting the same one again.
    c.tel1 = QStringLiteral("010-2345-6789");
    c.tel2 = QStringLiteral("010-3456-7890");
    c.fax = QStringLiteral("010-4567-8901");
    // Saved before the window is created, so the register has this customer to list when it opens.
    customers::SaveCustomer(c);
    auto window = std::make_unique<customers::FBCust_admin>();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    grid::fpSpread& list = *window->spList;
    // Waits until the row has arrived in the list; the checks after it read row 1.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.Text(8, 1) == kPhone; }));
    ASSERT_EQ(list.Text(7, 1), kResident);
    expectFitOnScreen(list, {{7, kResident}, {8, kPhone}, {9, kPhone}, {10, kPhone}, {11, kPhone}});
    expectFitInPrint(list, {kResident, kPhone, c.tel1, c.tel2, c.fax});
}

TEST_F(ListColumnsTest, CashBookShowsAndPrintsTheLargestAmountsWhole)
{
    using Book = cashbook::FrmCash_save;
    auto book = std::make_unique<Book>();
    book->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(book.get()));
    grid::fpSpread& list = *book->spList;
    expectFitOnScreen(list, {{Book::ColOutlay, kAmount}, {Book::ColIncome, kAmount}, {Book::ColBaln, kAmount}});
    // Gives the grid one row to write into, without storing an entry in the database.
    list.SetMaxRows(1);
    for (int col : {Book::ColOutlay, Book::ColIncome, Book::ColBaln})
        list.SetText(col, 1, QStringLiteral("999999999999"));
    // Shows that the grid groups the digits itself, so the printed text to look for is the grouped
    // one. Model indexes count from 0: grid row 1 is index 0, and the column is reduced by one
    // too.
    ASSERT_EQ(list.model()->index(0, Book::ColBaln - 1).data().toString(), kAmount);
    expectFitInPrint(list, {kAmount});

    using Report = cashbook::FrmCash_Rpt;
    auto report = std::make_unique<Report>();
    report->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(report.get()));
    // Only the screen widths are checked here; the next test prints this report.
    expectFitOnScreen(*report->spList, {{Report::ColIncome, kAmount}, {Report::ColOutlay, kAmount}});
}

// The reports print in the orientation their windows ask for (F7, the preview,
// the print dialog, a PDF file) with every column on the first page across and
// every amount whole: the amounts never go onto a page of their own.
TEST_F(ListColumnsTest, ReportsPrintEveryColumnOnTheirFirstPage)
{
    const QString amount = QStringLiteral("123,456,789,012");
    // One report to run. `fill` stores its data, `open` creates and queries the window, returning
    // its owner and handing out the grid through the reference. `captions` and `whole` must both
    // appear on page 1, and the `whole` texts must also lie inside their columns.
    struct Report
    {
        const char* name;
        std::function<void()> fill;
        std::function<std::unique_ptr<QWidget>(grid::fpSpread*&)> open;
        QStringList captions, whole;
    };
    const std::vector<Report> reports{
        {"cash report",
         [] {
             // The twelve-digit amount goes once into each of the two amount arguments, which also
             // gives the report the two data rows the loop asks for.
             cash_test::AddEntry(QStringLiteral("2026-03-02"), QStringLiteral("매출"), 123456789012LL, 0,
                                 QStringLiteral("거래처 대금 입금 (3월분 전액, 세금계산서 발행)"));
             cash_test::AddEntry(QStringLiteral("2026-03-03"), QStringLiteral("매출"), 0, 123456789012LL,
                                 QStringLiteral("사무실 임대료"));
         },
         [](grid::fpSpread*& list) {
             auto w = std::make_unique<cashbook::FrmCash_Rpt>();
             list = w->spList;
             w->show();
             w->QueryList();
             return std::unique_ptr<QWidget>(std::move(w));
         },
         {QStringLiteral("계정명"), QStringLiteral("일자"), QStringLiteral("내역"), QStringLiteral("수입금액"),
          QStringLiteral("지출금액")},
         {QStringLiteral("123,456,789,012"), QStringLiteral("2026-03-02")}},
        {"sent-message report",
         [] {
             shell::ExecSQL(QStringLiteral("INSERT INTO customer (name1, name2, hpno, group1, group2) "
                                           "VALUES ('홍길동', '길동이', '010-1234-5678', 1, 1)"));
             // Read straight after the customer is inserted, before another insert changes it.
             // Both messages carry this code, which ties them to the customer.
             const qlonglong code = shell::LastIdentity();
             for (const char* time : {"09:00", "10:30"})
                 shell::ExecSQL(QStringLiteral("INSERT INTO smslist (sdate, stime, ccode, hpno) "
                                               "VALUES ('2026-03-15', ?, ?, '010-1234-5678')"),
                                {QLatin1String(time), code});
         },
         [](grid::fpSpread*& list) {
             auto w = std::make_unique<sms::FrmSMSRpt1>();
             list = w->list();
             w->show();
             w->QueryList();
             return std::unique_ptr<QWidget>(std::move(w));
         },
         {QStringLiteral("전송일자"), QStringLiteral("시간"), QStringLiteral("고객명"), QStringLiteral("약칭"),
          QStringLiteral("그룹1"), QStringLiteral("그룹2"), QStringLiteral("전송번호")},
         {QStringLiteral("010-1234-5678"), QStringLiteral("09:00")}},
    };
    grid::g_oFpPreview = std::make_unique<grid::cFpPreview>();
    grid::g_oFpPreview->SetAppName(shell::g_sAppTitle);
    // Also runs when an ASSERT leaves the test early, so the global preview never outlives the
    // test.
    const auto release = qScopeGuard([] { grid::g_oFpPreview.reset(); });
    for (const Report& r : reports) {
        SCOPED_TRACE(r.name);
        r.fill();
        grid::fpSpread* list = nullptr;
        const std::unique_ptr<QWidget> window = r.open(list);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // Stops here if the query found too little, since the page checks below would then say
        // nothing about the data.
        ASSERT_GE(list->DataRowCnt(), 2);
        // A new folder for each report, so an earlier PDF cannot pass for this one. It lasts until
        // the end of the loop pass, while the file is still being read.
        QTemporaryDir temp;
        const QString pdf = temp.filePath(QStringLiteral("report.pdf"));
        print_fixture::PrintToPdf(pdf);
        // Set up before the key is pressed, because the windows open as a result of it. F7 leads
        // to the preview, its cmdPrint to the print dialog, and Command2 there to the PDF; the
        // inner handler is likewise in place before the click that needs it.
        print_fixture::WhenOpen<grid::FrmSPPrint_Preview>([](grid::FrmSPPrint_Preview* preview) {
            print_fixture::WhenOpen<grid::FrmSPPrint_PrintDlg>(
                [](grid::FrmSPPrint_PrintDlg* d) { QTest::mouseClick(d->Command2, Qt::LeftButton); });
            QTest::mouseClick(preview->cmdPrint, Qt::LeftButton);
        });
        window->activateWindow();
        list->setFocus();
        QTest::keyClick(list, Qt::Key_F7);

        // A few rows: one page down, so one page in all when the columns fit across.
        const QString printed = print_fixture::PrintedPdf();
        QFile file(printed);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "nothing printed";
        // Latin-1 turns each byte into one character, so the binary parts of the PDF cannot upset
        // the pattern searches.
        const QString raw = QString::fromLatin1(file.readAll());
        // The word boundary keeps the page tree's "/Type /Pages" out of the count, leaving only
        // real pages.
        EXPECT_EQ(raw.count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b"))), 1);
        // Captures width and height in points. Portrait A4 is about 595 by 842, so the width has
        // to be the smaller number.
        const QRegularExpressionMatch box =
            QRegularExpression(QStringLiteral("/MediaBox\\s*\\[\\s*0 0 ([\\d.]+) ([\\d.]+)")).match(raw);
        ASSERT_TRUE(box.hasMatch());
        EXPECT_LT(box.captured(1).toDouble(), box.captured(2).toDouble()) << "printed portrait";
        QProcess pdftotext;
        // Extracts page 1 only, keeps the cells of a row side by side, and writes to standard
        // output.
        pdftotext.start(QStringLiteral("pdftotext"),
                        {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                         QStringLiteral("-layout"), printed, QStringLiteral("-")});
        ASSERT_TRUE(pdftotext.waitForFinished(30000)) << "pdftotext (poppler-utils) did not run";
        const QString page1 = QString::fromUtf8(pdftotext.readAllStandardOutput());
        for (const QString& caption : r.captions + r.whole)
            EXPECT_TRUE(page1.contains(caption)) << caption.toStdString() << " not on page 1:\n" << page1.toStdString();
        // Printed as the window set it up: every number inside its column.
        expectFitInPrint(*list, r.whole, grid::print::PrintSettingsOf(*list));
    }
}

// A column-header cell given its own text colour prints its caption in it;
// the other captions keep the header's text colour.
TEST(ListPrintTest, HeaderCaptionsPrintInTheirOwnColours)
{
    grid::fpSpread list;
    list.SetMaxCols(3);
    list.SetMaxRows(1);
    // Row 0 is the column-header row.
    list.SetText(1, 0, QStringLiteral("일요일"));
    list.SetText(2, 0, QStringLiteral("월요일"));
    list.SetText(3, 0, QStringLiteral("토요일"));
    // The header's general text colour, an unusual value so that it cannot be mistaken for a
    // default. Column 2 gets no colour of its own and must print in this one.
    list.SetShadowText(QColor(3, 55, 6));
    list.SetForeColor(1, 0, QColor(255, 0, 0));
    list.SetForeColor(3, 0, QColor(0, 0, 255));
    grid::print::SpreadPrintSettings settings;
    settings.color = true;
    const grid::print::SpreadPrintEngine engine(list, settings, QSizeF(8.27, 11.69));
    PageDevice device;
    QPainter painter(&device);
    engine.RenderPage(painter, 1);
    painter.end();
    // Returns the pen of the first drawing of a caption. If it was not printed, the failure is
    // recorded and an invalid colour is returned, which does not equal the expected one either.
    const auto penOf = [&](const QString& text) {
        for (const PageRecorder::Drawn& d : device.engine.texts)
            if (d.text == text)
                return d.pen;
        ADD_FAILURE() << text.toStdString() << " not printed";
        return QColor();
    };
    EXPECT_EQ(penOf(QStringLiteral("일요일")), QColor(255, 0, 0));
    EXPECT_EQ(penOf(QStringLiteral("월요일")), QColor(3, 55, 6));
    EXPECT_EQ(penOf(QStringLiteral("토요일")), QColor(0, 0, 255));
}

} // namespace
