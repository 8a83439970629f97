// The grid itself: addressing, row moves, attribute precedence, number
// values, formulas, keys and edit notifications.
#include "grid/fpSpread.h"
#include "platform/core/Recordset.h"

#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedMsgBox.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <functional>

using namespace grid;

namespace {

void fill(fpSpread& g, int rows, int cols)
{
    g.SetMaxCols(cols);
    g.SetMaxRows(rows);
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c)
            g.SetText(c, r, QStringLiteral("r%1c%2").arg(r).arg(c));
}

} // namespace

TEST(Decimal, ParsesLeadingNumbersAndFormats)
{
    struct Case
    {
        QString text;
        bool ok;
        QString plain;
        int decimals;
        bool sep;
        QString shown;
    };
    const Case cases[] = {
        {"1234567", true, "1234567", 0, true, "1,234,567"},
        {"-1,234.5", true, "-1234.5", 2, true, "-1,234.50"},
        {" 12abc", true, "12", 0, false, "12"},
        {"abc", false, "0", 0, false, "0"},
        {"", false, "0", 0, false, "0"},
        {"0.125", true, "0.125", 2, false, "0.13"},
        {"-0.004", true, "-0.004", 2, false, "0.00"},
        {"999999999999", true, "999999999999", 0, true, "999,999,999,999"},
    };
    for (const Case& c : cases) {
        bool ok = false;
        const Decimal d = Decimal::parseLeading(c.text, &ok);
        EXPECT_EQ(ok, c.ok) << c.text.toStdString();
        EXPECT_EQ(d.toPlainString(), c.plain) << c.text.toStdString();
        EXPECT_EQ(d.toString(c.decimals, c.sep), c.shown) << c.text.toStdString();
    }
    // Numbers too long for the exact form are no numbers (34 digits once
    // overflowed the 128-bit intermediate into a wrong value).
    for (const char* huge : {"1234567890123456789012345678901234", "-9999999999999999999999999",
                             "99999999999999999999999999999999999999999.5"}) {
        bool ok = true;
        const Decimal d = Decimal::parseLeading(QString::fromLatin1(huge), &ok);
        EXPECT_FALSE(ok) << huge;
        EXPECT_TRUE(d.isZero()) << huge;
    }
    bool ok = false;
    EXPECT_EQ(Decimal::parseLeading(u"999999999999999999999999", &ok).toPlainString(), "999999999999999999999999");
    EXPECT_TRUE(ok);
    // A hundred thousand maximal amounts add up exactly.
    Decimal sum;
    for (int i = 0; i < 100000; ++i)
        sum += Decimal::parseLeading(u"999999999999");
    EXPECT_EQ(sum.toPlainString(), "99999999999900000");
}

TEST(VbColor, RedIsTheLowByte)
{
    EXPECT_EQ(QColor(VbColor(12640511)), QColor(255, 224, 192));
    EXPECT_EQ(ToVbColor(qRgb(224, 240, 224)), 14741728u);
}

TEST(fpSpread, AddressesHeadersAndCells)
{
    fpSpread g;
    QAbstractItemModelTester tester(g.Model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    g.SetColHeaderRows(2);
    fill(g, 3, 2);
    g.SetText(1, 0, "first");
    g.SetText(1, HeaderRow(1), "second");
    g.SetText(0, 2, "row two");
    g.SetText(0, 0, "No");
    EXPECT_EQ(g.Text(1, HeaderRow(0)), "first");
    EXPECT_EQ(g.Text(1, HeaderRow(1)), "second");
    EXPECT_EQ(g.RowHeaderText(1), "1");
    EXPECT_EQ(g.RowHeaderText(2), "row two");
    EXPECT_EQ(g.Text(0, 0), "No");
    QString out = "x";
    EXPECT_FALSE(g.GetText(3, 1, out));
    EXPECT_TRUE(out.isEmpty());
    EXPECT_FALSE(g.GetText(1, HeaderRow(2), out));
    EXPECT_TRUE(g.GetText(2, 3, out));
    EXPECT_EQ(out, "r3c2");
}

TEST(fpSpread, InsertAndDeleteKeepTheRowCount)
{
    fpSpread g;
    QAbstractItemModelTester tester(g.Model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    fill(g, 4, 1);
    g.InsertRows(2, 1);
    EXPECT_EQ(g.MaxRows(), 4);
    EXPECT_EQ(g.Text(1, 2), "");
    EXPECT_EQ(g.Text(1, 3), "r2c1");
    EXPECT_EQ(g.Text(1, 4), "r3c1"); // r4 fell off the end
    g.DeleteRows(1, 2);
    EXPECT_EQ(g.MaxRows(), 4);
    EXPECT_EQ(g.Text(1, 1), "r2c1");
    EXPECT_EQ(g.DataRowCnt(), 2);
    g.SetMaxRows(g.DataRowCnt());
    EXPECT_EQ(g.MaxRows(), 2);
}

TEST(fpSpread, TheLastAttributeSettingWins)
{
    fpSpread g;
    fill(g, 3, 3);
    g.SetLock(SpreadAll, SpreadAll, true);
    g.SetLock(2, SpreadAll, false);
    EXPECT_TRUE(g.Lock(1, 1));
    EXPECT_FALSE(g.Lock(2, 3));
    EXPECT_TRUE(g.Model()->flags(g.Model()->index(0, 1)) & Qt::ItemIsEditable);
    g.SetLock(SpreadAll, SpreadAll, true);
    EXPECT_TRUE(g.Lock(2, 3));

    g.SetOddEvenRowColor(Qt::white, Qt::black, QColor(243, 249, 251), Qt::black);
    EXPECT_EQ(g.CellBackColor(1, 2), QColor(243, 249, 251));
    g.SetBackColor(2, SpreadAll, Qt::white);
    g.SetBlockBackColor(1, 2, 3, 2, QColor(224, 255, 224));
    EXPECT_EQ(g.CellBackColor(2, 2), QColor(224, 255, 224));
    EXPECT_EQ(g.CellBackColor(2, 3), QColor(Qt::white));
    EXPECT_EQ(g.CellBackColor(1, 3), QColor(Qt::white));
    EXPECT_EQ(g.CellBackColor(1, 1), QColor(Qt::white));

    g.SetBlockFontBold(SpreadAll, 2, SpreadAll, 2, true);
    g.SetFontBold(0, 2, false);
    EXPECT_TRUE(g.FontBold(3, 2));
    EXPECT_FALSE(g.FontBold(0, 2));
    EXPECT_FALSE(g.FontBold(3, 1));
    g.SetFontSize(SpreadAll, SpreadAll, 15);
    EXPECT_EQ(g.FontSize(1, 1), 15);
}

TEST(fpSpread, ARowColourTakenBackLeavesTheRowItsOwnColour)
{
    fpSpread g;
    fill(g, 4, 4);
    const QColor even(243, 249, 251), grey(225, 225, 225), yellow(254, 254, 186);
    g.SetOddEvenRowColor(Qt::white, Qt::black, even, Qt::black);
    g.SetBackColor(3, SpreadAll, grey);
    g.SetBlockBackColor(SpreadAll, 1, SpreadAll, 4, yellow);
    g.SetBackColor(4, 3, Qt::red);
    QSignalSpy changed(g.Model(), &QAbstractItemModel::dataChanged);
    g.ClearBlockBackColor(SpreadAll, 2, SpreadAll, 3);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(g.CellBackColor(1, 2), even);
    EXPECT_EQ(g.CellBackColor(1, 3), QColor(Qt::white));
    EXPECT_EQ(g.CellBackColor(3, 2), grey); // the column's colour is the row's own there
    EXPECT_EQ(g.CellBackColor(4, 3), QColor(Qt::white));
    EXPECT_EQ(g.CellBackColor(1, 1), yellow);
    EXPECT_EQ(g.CellBackColor(1, 4), yellow);
    EXPECT_EQ(g.Model()->index(1, 0).data(Qt::BackgroundRole).value<QBrush>().color(), even);
    // One cell returns to its row's colour, a whole column to the rows' own.
    g.SetBackColor(2, 1, Qt::green);
    g.ClearBlockBackColor(2, 1, 2, 1);
    EXPECT_EQ(g.CellBackColor(2, 1), yellow);
    g.ClearBlockBackColor(3, SpreadAll, 3, SpreadAll);
    EXPECT_EQ(g.CellBackColor(3, 2), even);
}

TEST(fpSpread, NumberCellsShowTheirFormatAndKeepTheirValue)
{
    fpSpread g;
    fill(g, 2, 2);
    NumberFormat f;
    f.decimals = 2;
    f.showSeparator = true;
    f.negativeRed = true;
    g.SetTypeNumber(2, SpreadAll, f);
    g.SetText(2, 1, "-1234567.5");
    EXPECT_EQ(g.DisplayText(2, 1), "-1,234,567.50");
    EXPECT_EQ(g.Text(2, 1), "-1234567.5");
    EXPECT_EQ(g.CellForeColor(2, 1), QColor(Qt::red));
    EXPECT_EQ(g.CellAlignment(2, 1) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    // Typing into a number cell: a number is taken, rounded to the places.
    QAbstractItemModel* m = g.Model();
    EXPECT_TRUE(m->setData(m->index(1, 1), "1,000.456"));
    EXPECT_EQ(g.Text(2, 2), "1000.46");
    EXPECT_FALSE(m->setData(m->index(1, 1), "abc"));
    EXPECT_EQ(g.Text(2, 2), "1000.46");
}

TEST(fpSpread, SumFormulasFollowChangesAndSkipSubtotalRows)
{
    fpSpread g;
    g.SetMaxCols(2);
    g.SetMaxRows(4);
    g.SetText(1, 1, "10");
    g.SetText(1, 2, "20");
    g.SetText(1, 3, "30");
    ASSERT_TRUE(g.SetFormula(1, 4, "SUM(R1C1:R3C1)"));
    EXPECT_EQ(g.Text(1, 4), "60");
    QSignalSpy changes(&g, &fpSpread::Change);
    g.SetText(1, 2, "25");
    EXPECT_EQ(g.Text(1, 4), "65");
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes[0][0].toInt(), 1);
    EXPECT_EQ(changes[0][1].toInt(), 4);
    // A row inserted inside the range widens it; a subtotal row is not counted.
    g.SetMaxRows(5);
    g.InsertRows(3, 1);
    g.SetText(1, 3, "35");
    g.SetCellTag(0, 3, SubtotalTag);
    EXPECT_EQ(g.Formula(1, 5), "SUM(R1C1:R4C1)");
    EXPECT_EQ(g.Text(1, 5), "65");
    g.SetCellTag(0, 3, QString());
    EXPECT_EQ(g.Text(1, 5), "100");
    // Clearing the formula keeps the shown value.
    g.SetFormula(1, 5, QString());
    g.SetText(1, 1, "0");
    EXPECT_EQ(g.Text(1, 5), "100");
    EXPECT_TRUE(g.Formula(1, 5).isEmpty());
    EXPECT_FALSE(g.SetFormula(1, 5, "AVERAGE(R1C1:R2C1)"));
}

TEST(fpSpread, SortsByValueOrText)
{
    fpSpread g;
    QAbstractItemModelTester tester(g.Model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    g.SetMaxCols(2);
    g.SetMaxRows(4);
    const char* names[] = {"b", "", "a", "c"};
    const char* amounts[] = {"100", "5", "20", ""};
    for (int r = 1; r <= 4; ++r) {
        g.SetText(1, r, names[r - 1]);
        g.SetText(2, r, amounts[r - 1]);
    }
    g.SetTypeNumber(2, SpreadAll, NumberFormat());
    g.Sort(2, true);
    EXPECT_EQ(g.Text(2, 1), "5");
    EXPECT_EQ(g.Text(2, 3), "100");
    EXPECT_EQ(g.Text(2, 4), "");
    g.Sort(1, false);
    EXPECT_EQ(g.Text(1, 1), "c");
    EXPECT_EQ(g.Text(1, 4), "");
}

TEST(fpSpread, LoadsARecordsetInOneStep)
{
    platform::Recordset rs({"seq", "name", "amount"}, {{1, "가나", 1500.5}, {2, QVariant(), 7}});
    fpSpread g;
    g.SetMaxCols(3);
    EXPECT_EQ(g.LoadRecordset(rs, {3, 1, 2}), 2);
    EXPECT_EQ(g.Text(3, 1), "1");
    EXPECT_EQ(g.Text(1, 1), "가나");
    EXPECT_EQ(g.Text(2, 1), "1500.5");
    EXPECT_EQ(g.Text(1, 2), "");
}

TEST(fpSpread, LoadsRecordsOneAtATimeAndShowsThemWhenTheLoadEnds)
{
    fpSpread g;
    QAbstractItemModelTester tester(g.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    fill(g, 3, 1);
    g.BeginLoad(3, {3, 1, 2});
    const QVariant first[] = {1, QStringLiteral("가나"), 1500.5};
    const QVariant second[] = {2, QVariant(), 7};
    g.AppendRecord(first, 3);
    g.AppendRecord(second, 2); // a short record leaves the rest empty
    EXPECT_EQ(g.MaxRows(), 3) << "the listing before stays until the load ends";
    EXPECT_EQ(g.EndLoad(), 2);
    EXPECT_EQ(g.Text(3, 1), "1");
    EXPECT_EQ(g.Text(1, 1), "가나");
    EXPECT_EQ(g.Text(2, 1), "1500.5");
    EXPECT_EQ(g.Text(3, 2), "2");
    EXPECT_EQ(g.Text(1, 2), "");
    EXPECT_EQ(g.Text(2, 2), "");
    g.BeginLoad(1);
    EXPECT_EQ(g.EndLoad(), 0) << "no records: no rows";
}

// A load that empties the grid first refills the old rows' storage: nothing
// of an old row (texts, colours, locks, page breaks, merge apartness) may
// show through in the new one, by texts or by records, longer or shorter.
TEST(fpSpread, ALoadThatEmptiesFirstShowsNothingOfTheOldRows)
{
    for (const int newRows : {2, 5}) {
        SCOPED_TRACE(newRows);
        fpSpread g;
        QAbstractItemModelTester tester(g.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        fill(g, 4, 3);
        for (int r = 1; r <= 4; ++r) {
            g.SetBlockForeColor(SpreadAll, r, SpreadAll, r, Qt::red);
            g.SetLock(2, r, true);
            g.SetRowPageBreak(r, true);
            g.SetRowApart(r, true);
        }
        const QColor plainFore = fpSpread().CellForeColor(1, 1);
        g.BeginLoad(2, {2, 3}, true);
        EXPECT_EQ(g.MaxRows(), 0) << "the old rows go at once";
        for (int r = 1; r <= newRows; ++r) {
            if (r % 2) {
                QString texts[] = {QStringLiteral("b%1").arg(r), QString()};
                g.AppendTexts(texts, 2);
                EXPECT_TRUE(texts[0].isEmpty()) << "the text moved into its cell";
            } else {
                const QVariant values[] = {QStringLiteral("b%1").arg(r), r};
                g.AppendRecord(values, 2);
            }
        }
        EXPECT_EQ(g.EndLoad(), newRows);
        for (int r = 1; r <= newRows; ++r) {
            EXPECT_EQ(g.Text(1, r), QString()) << "row " << r << ": a column outside the load is empty";
            EXPECT_EQ(g.Text(2, r), QStringLiteral("b%1").arg(r));
            EXPECT_EQ(g.Text(3, r), r % 2 ? QString() : QString::number(r));
            EXPECT_EQ(g.CellForeColor(1, r), plainFore) << "row " << r;
            EXPECT_FALSE(g.Lock(2, r)) << "row " << r;
            EXPECT_FALSE(g.RowPageBreak(r)) << "row " << r;
            EXPECT_FALSE(g.RowApart(r)) << "row " << r;
        }
    }
}

TEST(fpSpread, SpansFollowInsertedRows)
{
    fpSpread g;
    fill(g, 4, 3);
    g.AddCellSpan(1, 2, 3, 1);
    g.AddCellSpan(1, 0, 2, 1);
    int c = 0, r = 0, nc = 0, nr = 0;
    ASSERT_TRUE(g.GetCellSpan(3, 2, &c, &r, &nc, &nr));
    EXPECT_EQ(c, 1);
    EXPECT_EQ(nc, 3);
    g.InsertRows(1, 1);
    EXPECT_FALSE(g.GetCellSpan(3, 2, &c, &r, &nc, &nr));
    ASSERT_TRUE(g.GetCellSpan(2, 3, &c, &r, &nc, &nr));
    EXPECT_EQ(r, 3);
    EXPECT_EQ(g.columnSpan(2, 0), 3);
    ASSERT_TRUE(g.GetCellSpan(2, 0, &c, &r, &nc, &nr));
    EXPECT_EQ(nc, 2);
}

TEST(fpSpread, FunctionKeysReachTheWindow)
{
    QWidget window;
    auto* g = new fpSpread(&window);
    (new QVBoxLayout(&window))->addWidget(g);
    fill(*g, 3, 2);
    QList<int> seen;
    struct Filter : QObject
    {
        QList<int>* seen;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::KeyPress)
                seen->append(static_cast<QKeyEvent*>(e)->key());
            return false;
        }
    } filter;
    filter.seen = &seen;
    window.installEventFilter(&filter);
    window.show();
    g->setFocus();
    g->SetActiveCell(1, 1);
    for (int key : {Qt::Key_F2, Qt::Key_F4, Qt::Key_F5, Qt::Key_F7, Qt::Key_F8})
        QTest::keyClick(g, Qt::Key(key));
    EXPECT_EQ(seen, (QList<int>{Qt::Key_F2, Qt::Key_F4, Qt::Key_F5, Qt::Key_F7, Qt::Key_F8}));
    EXPECT_FALSE(g->IsEditing());
    // Also while a cell is being edited.
    seen.clear();
    g->SetEditModePermanent(true);
    g->SetActiveCell(2, 2);
    ASSERT_TRUE(g->IsEditing());
    QTest::keyClick(g->indexWidget(g->currentIndex()), Qt::Key_F4);
    EXPECT_EQ(seen, QList<int>{Qt::Key_F4});
}

namespace {

// The last "leaving edit mode" notification.
QList<QVariant> lastLeave(const QSignalSpy& spy)
{
    for (qsizetype i = spy.size() - 1; i >= 0; --i)
        if (spy.at(i).at(2).toInt() == 0)
            return spy.at(i);
    return {};
}

} // namespace

TEST(fpSpread, ATypedNumberOutOfRangeIsRefusedWithAMessage)
{
    testing_support::ScriptedMsgBox boxes;
    fpSpread g;
    fill(g, 2, 2);
    g.SetTypeNumber(2, SpreadAll, NumberFormat());
    g.SetText(2, 1, "5");
    g.SetEditModePermanent(true);
    g.show();
    g.setFocus();
    const QString range = QStringLiteral("입력 범위를 벗어난 숫자입니다.\r\n(-99999999999999 ~ 99999999999999)");
    struct Case
    {
        const char* typed;
        const char* kept;
        int boxes;
    };
    const Case cases[] = {
        {"1234567890123456789012345678901234", "5", 1}, // once overflowed into a wrong value
        {"100000000000000", "5", 1},
        {"-", "5", 0}, // no number at all: nothing to tell
        {"77", "77", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        boxes.clear();
        g.SetActiveCell(2, 1);
        auto* editor = qobject_cast<QLineEdit*>(g.indexWidget(g.currentIndex()));
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, QString::fromLatin1(c.typed));
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(g.Text(2, 1), QString::fromLatin1(c.kept));
        ASSERT_EQ(boxes.shown().size(), c.boxes);
        if (c.boxes) {
            EXPECT_EQ(boxes.last().text, range);
        }
        g.SetActiveCell(1, 1);
    }
}

// A number the cell refuses keeps the cell active and open with the typed
// text, however the user tries to leave it: nothing moves, no edit ends, and
// the keys go on into the same editor; a corrected text is then taken.
TEST(fpSpread, ARefusedNumberKeepsItsCellOpenWithTheTypedText)
{
    testing_support::ScriptedMsgBox boxes;
    QWidget window;
    auto* g = new fpSpread(&window);
    fill(*g, 3, 3);
    NumberFormat amount;
    amount.min = -999999999999.0;
    amount.max = 999999999999.0;
    g->SetTypeNumber(2, SpreadAll, amount);
    g->SetText(2, 1, "5");
    g->SetText(2, 3, "1000000000000"); // stored beyond the range
    g->SetEditModePermanent(true);
    g->SetColWidthPixels(SpreadAll, 120);
    g->resize(420, 150);
    window.resize(440, 170);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    g->setFocus();
    g->SetActiveCell(2, 1);
    ASSERT_TRUE(g->IsEditing());
    auto* editor = qobject_cast<QLineEdit*>(g->indexWidget(g->currentIndex()));
    ASSERT_NE(editor, nullptr);
    QSignalSpy edits(g, &fpSpread::EditMode);
    QSignalSpy leaves(g, &fpSpread::LeaveCell);
    QSignalSpy errors(g, &fpSpread::EditError);
    const QPoint otherCell = g->visualRect(g->Model()->index(1, 2)).center();
    struct Case
    {
        const char* leave;
        std::function<void()> act;
        const char* typed;
        int told;    // the grid's own message
        int refused; // EditError, for the window to tell
    };
    const Case cases[] = {
        {"Enter", [&] { QTest::keyClick(editor, Qt::Key_Return); }, "1234567890123", 1, 0},
        {"Tab", [&] { QTest::keyClick(editor, Qt::Key_Tab); }, "1000000000001", 1, 0},
        {"Down", [&] { QTest::keyClick(editor, Qt::Key_Down); }, "-1000000000000", 1, 0},
        {"click", [&] { QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, otherCell); }, "99999999999999", 1, 0},
        {"SetActiveCell", [&] { g->SetActiveCell(3, 2); }, "1000000000002", 1, 0},
        {"no number", [&] { QTest::keyClick(editor, Qt::Key_Return); }, "-", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leave);
        boxes.clear();
        edits.clear();
        leaves.clear();
        errors.clear();
        editor->selectAll();
        QTest::keyClicks(editor, QString::fromLatin1(c.typed));
        c.act();
        QCoreApplication::processEvents();
        EXPECT_EQ(boxes.shown().size(), c.told);
        EXPECT_EQ(errors.size(), c.refused);
        EXPECT_EQ(g->ActiveCol(), 2);
        EXPECT_EQ(g->ActiveRow(), 1);
        ASSERT_TRUE(g->IsEditing());
        ASSERT_EQ(g->indexWidget(g->currentIndex()), editor) << "the same editor stays open";
        EXPECT_EQ(editor->text(), QString::fromLatin1(c.typed)) << "the typed text is there to correct";
        EXPECT_EQ(editor->selectedText(), editor->text()) << "typing replaces it";
        EXPECT_EQ(QApplication::focusWidget(), editor) << "the keys go to the cell";
        EXPECT_EQ(g->Text(2, 1), "5");
        EXPECT_TRUE(edits.isEmpty()) << "the edit has not ended";
        EXPECT_TRUE(leaves.isEmpty()) << "the cursor has not moved";
        EXPECT_EQ(g->Text(3, 2), "r2c3") << "nothing reaches another cell";
    }
    // Trying to leave again with the same text says nothing more.
    boxes.clear();
    g->SetActiveCell(1, 1);
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(g->ActiveCol(), 2);
    // The corrected text is taken and the cell is left as usual.
    QTest::keyClicks(editor, "7");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(g->Text(2, 1), "7");
    ASSERT_FALSE(lastLeave(edits).isEmpty());
    EXPECT_TRUE(lastLeave(edits)[3].toBool());
    g->SetActiveCell(3, 2);
    EXPECT_EQ(g->ActiveCol(), 3);
    EXPECT_EQ(g->ActiveRow(), 2);
    // Escape gives the cell its own text back.
    g->SetActiveCell(2, 1);
    editor = qobject_cast<QLineEdit*>(g->indexWidget(g->currentIndex()));
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "1234567890123");
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(g->Text(2, 1), "7");
    g->SetActiveCell(2, 2);
    EXPECT_EQ(g->ActiveRow(), 2);
    // A value stored beyond the range and left unchanged is no refusal.
    boxes.clear();
    g->SetActiveCell(2, 3);
    ASSERT_TRUE(g->IsEditing());
    g->SetActiveCell(1, 1);
    EXPECT_EQ(g->ActiveCol(), 1);
    EXPECT_EQ(g->Text(2, 3), "1000000000000");
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

TEST(fpSpread, EditModeTellsTheOldTextAndWhetherItChanged)
{
    fpSpread g;
    fill(g, 2, 2);
    g.SetEditModePermanent(true);
    g.show();
    QSignalSpy spy(&g, &fpSpread::EditMode);
    g.setFocus();
    g.SetActiveCell(1, 2);
    ASSERT_TRUE(g.IsEditing());
    ASSERT_GE(spy.size(), 1);
    EXPECT_EQ(spy.last()[2].toInt(), 1);
    EXPECT_EQ(spy.last()[4].toString(), "r2c1");
    auto* editor = qobject_cast<QLineEdit*>(g.indexWidget(g.currentIndex()));
    ASSERT_NE(editor, nullptr);
    editor->setText("new name");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the delegate commits queued
    const QList<QVariant> leave = lastLeave(spy);
    ASSERT_FALSE(leave.isEmpty());
    EXPECT_TRUE(leave[3].toBool());
    EXPECT_EQ(leave[4].toString(), "r2c1");
    // The cell stays in edit mode, now starting from the new text.
    EXPECT_TRUE(g.IsEditing());
    EXPECT_EQ(spy.last()[2].toInt(), 1);
    EXPECT_EQ(spy.last()[4].toString(), "new name");
    EXPECT_EQ(g.Text(1, 2), "new name");
    // Leaving without a change reports no change.
    g.SetActiveCell(2, 1);
    ASSERT_EQ(spy.last()[2].toInt(), 1);
    ASSERT_NE(g.indexWidget(g.currentIndex()), nullptr);
    QTest::keyClick(g.indexWidget(g.currentIndex()), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_FALSE(lastLeave(spy)[3].toBool());
}

// Whatever clears, shrinks, refills, moves or sorts the grid's rows first ends
// an open edit as leaving the cell does: the typed text reaches its cell and
// the edit's end is told (with the change) before the rows change. Rows or
// columns added at the end leave the edit open.
TEST(fpSpread, ClearingRefillingOrSortingEndsTheOpenEditFirst)
{
    struct Case
    {
        const char* name;
        std::function<void(fpSpread&)> change;
        bool ends = true;
    };
    const Case cases[] = {
        {"MaxRows 0", [](fpSpread& g) { g.SetMaxRows(0); }},
        {"MaxRows fewer", [](fpSpread& g) { g.SetMaxRows(1); }},
        {"MaxCols fewer", [](fpSpread& g) { g.SetMaxCols(1); }},
        {"MaxRows more", [](fpSpread& g) { g.SetMaxRows(5); }, false},
        {"MaxCols more", [](fpSpread& g) { g.SetMaxCols(3); }, false},
        {"InsertRows", [](fpSpread& g) { g.InsertRows(1, 1); }},
        {"DeleteRows", [](fpSpread& g) { g.DeleteRows(1, 1); }},
        {"LoadRecordset",
         [](fpSpread& g) {
             g.LoadRecordset(platform::Recordset({"a", "b"}, {{"x1", "y1"}, {"x2", "y2"}}));
         }},
        {"Sort", [](fpSpread& g) { g.Sort(1, false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fpSpread g;
        fill(g, 3, 2);
        g.SetEditModePermanent(true);
        g.show();
        g.setFocus();
        g.SetActiveCell(1, 2);
        ASSERT_TRUE(g.IsEditing());
        auto* editor = qobject_cast<QLineEdit*>(g.indexWidget(g.currentIndex()));
        ASSERT_NE(editor, nullptr);
        editor->setText("typed");
        QString seenText;
        QList<QVariant> ended;
        QObject::connect(&g, &fpSpread::EditMode, &g,
                         [&](int col, int row, int mode, bool changeMade, const QString& oldText) {
                             if (mode == 0 && ended.isEmpty()) {
                                 ended = {col, row, changeMade, oldText};
                                 seenText = g.Text(col, row); // before the rows change
                             }
                         });
        c.change(g);
        if (!c.ends) {
            EXPECT_TRUE(ended.isEmpty());
            EXPECT_TRUE(g.IsEditing());
            EXPECT_EQ(g.indexWidget(g.currentIndex()), editor);
            EXPECT_EQ(editor->text(), "typed");
            continue;
        }
        ASSERT_FALSE(ended.isEmpty()) << "the edit's end is told";
        EXPECT_EQ(ended, (QList<QVariant>{1, 2, true, "r2c1"}));
        EXPECT_EQ(seenText, "typed");
        EXPECT_FALSE(g.IsEditing()) << "the cell does not open again for the change";
    }
}

namespace {

// A window that stores from its grid's edit-end event, and notes when its destructor has run.
class StoringWindow : public QWidget
{
public:
    explicit StoringWindow(bool& destroyed, QStringList& calls) : m_destroyed(destroyed)
    {
        grid = new fpSpread(this);
        fill(*grid, 2, 2);
        grid->SetEditModePermanent(true);
        connect(grid, &fpSpread::EditMode, this, [this, &calls](int, int, int mode, bool, const QString&) {
            calls << QStringLiteral("mode %1 after destructor %2").arg(mode).arg(m_destroyed);
        });
    }
    ~StoringWindow() override { m_destroyed = true; }
    fpSpread* grid;

private:
    bool& m_destroyed;
};

} // namespace

// A window destroyed while its grid's cell is open is not called any more:
// the edit ends with the grid, untold.
TEST(fpSpread, AWindowBeingDestroyedIsNotToldOfTheEditsEnd)
{
    bool destroyed = false;
    QStringList calls;
    auto* w = new StoringWindow(destroyed, calls);
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->grid->setFocus();
    w->grid->SetActiveCell(1, 2);
    ASSERT_TRUE(w->grid->IsEditing());
    ASSERT_TRUE(QTest::qWaitFor([] { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }));
    qobject_cast<QLineEdit*>(QApplication::focusWidget())->insert("typed");
    calls.clear();
    delete w;
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(calls, QStringList()) << calls.join(u'|').toStdString();
}

TEST(fpSpread, CheckBoxCellsToggleAndReport)
{
    fpSpread g;
    fill(g, 2, 2);
    g.SetCellType(1, SpreadAll, CellTypeCheckBox);
    g.SetText(1, 1, "");
    g.show();
    QSignalSpy spy(&g, &fpSpread::ButtonClicked);
    g.SetActiveCell(1, 1);
    QTest::keyClick(&g, Qt::Key_Space);
    EXPECT_EQ(g.Text(1, 1), "1");
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(spy[0][2].toInt(), 1);
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.visualRect(g.Model()->index(0, 0)).center());
    EXPECT_EQ(g.Text(1, 1), "0");
    g.SetLock(1, 1, true);
    QTest::keyClick(&g, Qt::Key_Space);
    EXPECT_EQ(g.Text(1, 1), "0");
}

TEST(fpSpread, HeaderClickSortsAndDraggingReportsTheBlock)
{
    fpSpread g;
    g.resize(500, 300);
    g.SetMaxCols(2);
    g.SetMaxRows(3);
    const char* names[] = {"b", "c", "a"};
    for (int r = 1; r <= 3; ++r)
        g.SetText(1, r, names[r - 1]);
    g.show();
    QHeaderView* header = g.horizontalHeader();
    const QPoint onFirst(header->sectionViewportPosition(0) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onFirst);
    EXPECT_EQ(g.Text(1, 1), "b"); // no header action asked
    g.SetUserColAction(1);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onFirst);
    EXPECT_EQ(g.Text(1, 1), "a");
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onFirst);
    EXPECT_EQ(g.Text(1, 1), "c");

    g.SetSelectBlockOptions(4);
    QSignalSpy blocks(&g, &fpSpread::BlockSelected);
    const QPoint from = g.visualRect(g.Model()->index(0, 0)).center();
    const QPoint to = g.visualRect(g.Model()->index(2, 1)).center();
    QTest::mousePress(g.viewport(), Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, to, g.viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(g.viewport(), &move);
    QTest::mouseRelease(g.viewport(), Qt::LeftButton, {}, to);
    ASSERT_EQ(blocks.size(), 1);
    EXPECT_EQ(blocks[0], (QList<QVariant>{1, 1, 2, 3}));
}

namespace {

// Pixels of the grid's viewport on the line y between x1 and x2 darker than a grid line.
int darkPixels(const QImage& image, int y, int x1, int x2)
{
    int n = 0;
    for (int x = x1; x <= x2; ++x)
        n += qGray(image.pixel(x, y)) < 110;
    return n;
}

} // namespace

TEST(fpSpread, RestrictedMergeJoinsOnlyInsideTheRunsOfTheColumnToItsLeft)
{
    fpSpread g;
    g.SetMaxCols(3);
    const char* rows[][3] = {{"가", "x", "1"}, {"가", "x", "2"}, {"나", "x", "3"},
                             {"나", "y", "4"}, {"나", "y", "5"}, {"", "", ""}};
    g.SetMaxRows(6);
    for (int r = 1; r <= 6; ++r)
        for (int c = 1; c <= 3; ++c)
            g.SetText(c, r, QString::fromUtf8(rows[r - 1][c - 1]));
    g.SetColMerge(1, MergeAlways);
    g.SetColMerge(2, MergeRestricted);
    EXPECT_EQ(g.ColMergeMode(2), MergeRestricted);
    auto shown = [&](int col, int row) {
        return g.model()->index(row - 1, col - 1).data(Qt::DisplayRole).toString().toStdString();
    };
    // Row 3 keeps its "x": the account changes there, so the run of column 2 ends.
    const char* expected[][2] = {{"가", "x"}, {"", ""}, {"나", "x"}, {"", "y"}, {"", ""}, {"", ""}};
    for (int r = 1; r <= 6; ++r)
        for (int c = 1; c <= 2; ++c)
            EXPECT_EQ(shown(c, r), expected[r - 1][c - 1]) << "col " << c << " row " << r;
    int first = 0, last = 0;
    g.MergedRun(2, 5, &first, &last);
    EXPECT_EQ(std::pair(first, last), std::pair(4, 5));
    g.MergedRun(2, 3, &first, &last);
    EXPECT_EQ(std::pair(first, last), std::pair(3, 3));
    // A restricted column beside a column that merges nothing merges nothing.
    g.SetColMerge(1, MergeNone);
    EXPECT_EQ(shown(2, 2), "x");
    EXPECT_FALSE(g.IsMergedWithAbove(2, 5));
    // A row kept apart shows its cells on their own; so does the row below it.
    g.SetColMerge(1, MergeAlways);
    g.SetRowApart(4, true);
    EXPECT_EQ(shown(1, 4), "나");
    EXPECT_EQ(shown(1, 5), "나");
    g.SetRowApart(4, false);
    EXPECT_EQ(shown(1, 5), "");
    // Changing a cell of the left column splits the runs to its right.
    g.SetText(1, 5, QStringLiteral("다"));
    EXPECT_EQ(shown(2, 5), "y");
}

TEST(fpSpread, AMergedRunIsDrawnAsOneCellWithItsTextOnce)
{
    fpSpread g;
    g.SetMaxCols(3);
    g.SetMaxRows(4);
    g.SetRowHeightPixels(-1, 20);
    g.SetColWidthPixels(-1, 80);
    for (int r = 1; r <= 4; ++r) {
        g.SetText(1, r, r <= 2 ? QStringLiteral("가나다") : QStringLiteral("라마바"));
        g.SetText(2, r, QStringLiteral("같음"));
        g.SetText(3, r, QStringLiteral("%1").arg(r));
    }
    g.SetColMerge(1, MergeAlways);
    g.SetColMerge(2, MergeRestricted);
    g.resize(320, 200);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    const QImage image = g.viewport()->grab().toImage();
    // The run of rows 1-2: its text stands across the line between the rows,
    // where a grid line would be if the cells were drawn one by one.
    const int between12 = g.rowViewportPosition(1) - 1, between23 = g.rowViewportPosition(2) - 1;
    const int x1 = g.columnViewportPosition(0) + 2, x1end = x1 + 75;
    const int x2 = g.columnViewportPosition(1) + 2, x2end = x2 + 75;
    const int x3 = g.columnViewportPosition(2) + 2;
    EXPECT_GT(darkPixels(image, between12, x1, x1end), 0);
    EXPECT_GT(darkPixels(image, between12, x2, x2end), 0);
    // Column 3 merges nothing: the grid line runs there, and it runs between
    // the two accounts in columns 1 and 2 as well.
    const QRgb line = image.pixel(x3 + 30, between12);
    EXPECT_EQ(darkPixels(image, between12, x3, x3 + 75), 0);
    EXPECT_NE(line, image.pixel(x3 + 30, between12 - 3));
    EXPECT_EQ(image.pixel(x1 + 70, between23), line);
    EXPECT_EQ(image.pixel(x2 + 70, between23), line);
    // Inside a run the line between rows is gone, away from the text too.
    EXPECT_NE(image.pixel(x1 + 1, between12), line);
}

// A grid that marks only its active cell shows the cell cursor's frame also
// on a cell inside a merged run, which is drawn over its cells as one.
TEST(fpSpread, TheCellCursorShowsOnAMergedRun)
{
    fpSpread g;
    g.SetMaxCols(2);
    g.SetMaxRows(3);
    g.SetRowHeightPixels(-1, 20);
    g.SetColWidthPixels(-1, 80);
    for (int r = 1; r <= 3; ++r) {
        g.SetText(1, r, QStringLiteral("같음"));
        g.SetText(2, r, QString::number(r));
    }
    g.SetColMerge(1, MergeAlways);
    g.resize(260, 120);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    ASSERT_TRUE(g.MarksActiveCellOnly());
    // Dark pixels down the left edge of a cell's row (its first two pixel columns).
    auto leftEdge = [&g](int col, int row) {
        const QImage image = g.viewport()->grab().toImage();
        const int x = g.columnViewportPosition(col - 1), y = g.rowViewportPosition(row - 1) + 10;
        return darkPixels(image, y, x, x + 1);
    };
    for (int row = 1; row <= 3; ++row) {
        SCOPED_TRACE(row);
        g.SetActiveCell(2, row);
        ASSERT_FALSE(g.IsEditing());
        EXPECT_EQ(leftEdge(1, row), 0) << "no frame where the cursor is not";
        EXPECT_GT(leftEdge(2, row), 0) << "the frame on a cell of its own";
        g.SetActiveCell(1, row);
        EXPECT_GT(leftEdge(1, row), 0) << "the frame on the run";
    }
}

TEST(fpSpread, NumberCellsTakeTheirWholeRangeAndTellWhatTheyRefuse)
{
    testing_support::ScriptedMsgBox boxes;
    fpSpread g;
    g.SetMaxCols(1);
    g.SetMaxRows(1);
    NumberFormat amount;
    amount.showSeparator = true;
    amount.min = -999999999999.0;
    amount.max = 999999999999.0;
    g.SetTypeNumber(1, SpreadAll, amount);
    g.SetEditModePermanent(true);
    g.show();
    g.setFocus();
    QSignalSpy errors(&g, &fpSpread::EditError);
    struct Case
    {
        QString typed, stored;
        int told;    // the grid's own message
        int refused; // EditError: refused without a word, for the window to tell
    };
    const Case cases[] = {
        {"999999999999", "999999999999", 0, 0},
        {"-999,999,999,999", "-999999999999", 0, 0},
        {"1000000000000", "-999999999999", 1, 0},
        {"12345678901234", "-999999999999", 1, 0},
        {"-1000000000000", "-999999999999", 1, 0},
        {"-", "-999999999999", 0, 1},
        {"7", "7", 0, 0},
    };
    for (const Case& c : cases) {
        errors.clear();
        boxes.clear();
        g.SetActiveCell(1, 1);
        auto* editor = qobject_cast<QLineEdit*>(g.indexWidget(g.currentIndex()));
        ASSERT_NE(editor, nullptr);
        editor->setText(c.typed);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(g.Text(1, 1), c.stored) << c.typed.toStdString();
        EXPECT_EQ(boxes.shown().size(), c.told) << c.typed.toStdString();
        EXPECT_EQ(errors.size(), c.refused) << c.typed.toStdString();
        if (c.refused && !errors.isEmpty()) {
            EXPECT_EQ(errors.first(), (QList<QVariant>{1, 1}));
        }
    }
}

// Tab and Shift+Tab leave a grid for the window's next and previous control,
// from its open cell editor too, the typed text kept; a grid asked to walk its
// cells with Tab does so. In a cell being edited Left and Right move the caret
// and, once it stands at the text's edge or the whole text is selected, move
// to the next cell; Up and Down move between rows.
TEST(fpSpread, TabLeavesTheGridAndArrowsLeaveTheCellAtItsEdge)
{
    QWidget window;
    auto* before = new QLineEdit(&window);
    auto* g = new fpSpread(&window);
    auto* after = new QLineEdit(&window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(before);
    layout->addWidget(g);
    layout->addWidget(after);
    fill(*g, 3, 3);
    g->SetEditModePermanent(true);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const auto editor = [g] { return qobject_cast<QLineEdit*>(g->indexWidget(g->currentIndex())); };
    const auto editCell = [&](int col, int row) {
        g->setFocus();
        g->SetActiveCell(col, row);
        return editor() && editor()->hasFocus();
    };

    for (const bool forward : {true, false}) {
        SCOPED_TRACE(forward ? "Tab" : "Shift+Tab");
        ASSERT_TRUE(editCell(2, 2));
        editor()->setText(QStringLiteral("typed"));
        QTest::keyClick(editor(), Qt::Key_Tab, forward ? Qt::NoModifier : Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), forward ? after : before);
        EXPECT_EQ(g->Text(2, 2), QStringLiteral("typed"));
        EXPECT_EQ(g->ActiveCol(), 2);
        EXPECT_EQ(g->ActiveRow(), 2);
        // From the grid itself (no cell open) Tab leaves as well.
        g->EndEdit();
        g->setFocus();
        g->EndEdit();
        QTest::keyClick(g, Qt::Key_Tab, forward ? Qt::NoModifier : Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), forward ? after : before);
    }

    // A grid that walks its cells with Tab.
    g->setTabKeyNavigation(true);
    ASSERT_TRUE(editCell(2, 2));
    QTest::keyClick(editor(), Qt::Key_Tab);
    EXPECT_TRUE(g->isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(g->ActiveCol(), 3);
    g->setTabKeyNavigation(false);

    struct Arrow
    {
        const char* name;
        Qt::Key key;
        std::function<void(QLineEdit*)> caret; // where the caret stands when the key comes
        int col, row;                          // the active cell afterwards, from (2, 2)
    };
    const Arrow arrows[] = {
        {"Right over the whole text", Qt::Key_Right, [](QLineEdit* e) { e->selectAll(); }, 3, 2},
        {"Left over the whole text", Qt::Key_Left, [](QLineEdit* e) { e->selectAll(); }, 1, 2},
        {"Right at the end", Qt::Key_Right, [](QLineEdit* e) { e->end(false); }, 3, 2},
        {"Left at the start", Qt::Key_Left, [](QLineEdit* e) { e->home(false); }, 1, 2},
        {"Right inside the text", Qt::Key_Right, [](QLineEdit* e) { e->setCursorPosition(1); }, 2, 2},
        {"Left inside the text", Qt::Key_Left, [](QLineEdit* e) { e->setCursorPosition(1); }, 2, 2},
        {"Left at the end", Qt::Key_Left, [](QLineEdit* e) { e->end(false); }, 2, 2},
        {"Right over a part", Qt::Key_Right, [](QLineEdit* e) { e->setSelection(0, 1); }, 2, 2},
        {"Down", Qt::Key_Down, [](QLineEdit* e) { e->setCursorPosition(1); }, 2, 3},
        {"Up", Qt::Key_Up, [](QLineEdit* e) { e->setCursorPosition(1); }, 2, 1},
    };
    for (const Arrow& a : arrows) {
        SCOPED_TRACE(a.name);
        ASSERT_TRUE(editCell(2, 2));
        editor()->setText(QStringLiteral("abc"));
        a.caret(editor());
        QTest::keyClick(editor(), a.key);
        EXPECT_EQ(g->ActiveCol(), a.col);
        EXPECT_EQ(g->ActiveRow(), a.row);
        ASSERT_TRUE(g->IsEditing() && editor() && editor()->hasFocus());
        if (a.col == 2 && a.row == 2)
            EXPECT_EQ(editor()->text(), QStringLiteral("abc")); // the caret moved within the text
        else
            EXPECT_EQ(g->Text(2, 2), QStringLiteral("abc")); // the cell left took what was typed
        g->EndEdit();
    }
}
