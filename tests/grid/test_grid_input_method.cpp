// Hangul typed through an input method into a grid cell that is not yet being
// edited: the composition must survive the opening of the cell's editor.
#include "grid/fpSpread.h"
#include "platform/core/Recordset.h"
#include "tests/support/HangulTyping.h"
#include "tests/support/HangulWords.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

using namespace grid;
using testing_support::HangulTyping;
using testing_support::HangulWord;
using testing_support::HangulWords;

namespace {

struct GridWindow
{
    QWidget window;
    fpSpread* grid = new fpSpread(&window);

    explicit GridWindow(bool permanent)
    {
        (new QVBoxLayout(&window))->addWidget(grid);
        grid->SetMaxCols(2);
        grid->SetMaxRows(3);
        grid->SetText(1, 1, "old text");
        grid->SetEditModePermanent(permanent);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        grid->setFocus();
        grid->SetActiveCell(1, 1);
        // The cell is selected, not being edited (an editable grid after Escape).
        if (grid->IsEditing())
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(grid->IsEditing());
        EXPECT_EQ(QApplication::focusWidget(), grid);
    }
};

} // namespace

TEST(GridInputMethod, AWordComposedIntoASelectedCellArrivesWhole)
{
    for (const bool split : {false, true}) {
        for (const bool permanent : {false, true}) {
            for (const HangulWord& word : HangulWords()) {
                SCOPED_TRACE((word.text + (permanent ? " (editable grid)" : " (list grid)") +
                              (split ? ", commit apart from the next pre-edit" : ""))
                                 .toStdString());
                GridWindow w(permanent);
                QSignalSpy edits(w.grid, &fpSpread::EditMode);
                HangulTyping ime(split);
                ime.type(word.syllables);
                EXPECT_EQ(ime.resets(), 0) << "no focus change reset the composition";
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                QApplication::processEvents(); // the delegate commits queued
                EXPECT_EQ(w.grid->Text(1, 1), word.text);
                ASSERT_GE(edits.size(), 2);
                EXPECT_EQ(edits.at(0).at(2).toInt(), 1);
                EXPECT_EQ(edits.at(1).at(2).toInt(), 0);
                EXPECT_TRUE(edits.at(1).at(3).toBool());
                EXPECT_EQ(edits.at(1).at(4).toString(), "old text");
            }
        }
    }
}

TEST(GridInputMethod, WhileComposingTheEditorAnswersQueriesAndTakesKeys)
{
    GridWindow w(false);
    HangulTyping ime;
    ime.compose({{"ㄱ", "가"}, {"ㄴ", "나"}}); // 가 committed, 나 in pre-edit
    ASSERT_TRUE(w.grid->IsEditing());
    auto* editor = qobject_cast<QLineEdit*>(w.grid->indexWidget(w.grid->currentIndex()));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(ime.resets(), 0);
    EXPECT_EQ(editor->text(), "가") << "the old text was replaced by the typed word";

    // The input method places its window at the editor's cursor, asked of the focus object.
    QObject* focus = QGuiApplication::focusObject();
    ASSERT_NE(focus, nullptr);
    QInputMethodQueryEvent query(Qt::ImCursorRectangle | Qt::ImSurroundingText | Qt::ImCursorPosition);
    QCoreApplication::sendEvent(focus, &query);
    const QRect inEditor = editor->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const QRect asked = query.value(Qt::ImCursorRectangle).toRect();
    EXPECT_EQ(asked, inEditor.translated(editor->mapTo(qobject_cast<QWidget*>(focus), QPoint(0, 0))));
    EXPECT_EQ(query.value(Qt::ImSurroundingText).toString(), "가");
    EXPECT_EQ(query.value(Qt::ImCursorPosition).toInt(), 1);

    // A key that arrives at the focus object while a syllable is in pre-edit
    // reaches the editor: Enter ends the edit with the word as shown, the
    // syllable in pre-edit included.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(QGuiApplication::focusObject(), &enter);
    QApplication::processEvents();
    EXPECT_FALSE(w.grid->IsEditing());
    EXPECT_EQ(w.grid->Text(1, 1), "가나");
}

// Whatever ends the edit while a syllable is still in pre-edit (a refill, a
// sort, fewer rows) takes that syllable into the cell with the rest of the
// word (the input method is asked to commit it, else the grid takes it).
TEST(GridInputMethod, AnEditEndedDuringACompositionKeepsTheSyllableInPreEdit)
{
    struct Case
    {
        const char* name;
        std::function<void(fpSpread&)> change;
    };
    const Case cases[] = {
        {"Sort", [](fpSpread& g) { g.Sort(2, true); }},
        {"LoadRecordset",
         [](fpSpread& g) {
             g.LoadRecordset(platform::Recordset({"a", "b"}, {{"x1", "y1"}, {"x2", "y2"}}));
         }},
        {"MaxRows fewer", [](fpSpread& g) { g.SetMaxRows(2); }},
    };
    for (const bool permanent : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (permanent ? " (editable grid)" : " (list grid)"));
            GridWindow w(permanent);
            QList<QVariant> ended;
            QObject::connect(w.grid, &fpSpread::EditMode, w.grid,
                             [&](int col, int row, int mode, bool changeMade, const QString& oldText) {
                                 if (mode == 0 && ended.isEmpty())
                                     ended = {col, row, changeMade, oldText, w.grid->Text(col, row)};
                             });
            HangulTyping ime;
            ime.compose({{"ㄱ", "가"}, {"ㄴ", "나"}}); // 가 committed, 나 in pre-edit
            ASSERT_TRUE(w.grid->IsEditing());
            c.change(*w.grid);
            EXPECT_EQ(ended, (QList<QVariant>{1, 1, true, "old text", "가나"}));
            EXPECT_FALSE(w.grid->IsEditing());
        }
    }
}

// The focus leaving the grid while a syllable is in pre-edit resets the input
// method, which drops the syllable: the grid takes it into the cell's text
// first, in the list grid and in an editable grid, so that the edit ended
// afterwards (Enter back in the cell, a refill) keeps the word the cell showed.
TEST(GridInputMethod, TheFocusLeavingTheGridKeepsTheSyllableInPreEdit)
{
    struct Case
    {
        const char* name;
        std::function<void(GridWindow&, QLineEdit&, QWidget&)> leave;
    };
    const Case cases[] = {
        {"a click on another box",
         [](GridWindow&, QLineEdit& box, QWidget&) { QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(3, 3)); }},
        {"another window of the program",
         [](GridWindow&, QLineEdit&, QWidget& other) {
             other.activateWindow();
             EXPECT_TRUE(QTest::qWaitForWindowActive(&other));
         }},
    };
    for (const bool permanent : {false, true}) {
        for (const Case& c : cases) {
            for (const bool refill : {false, true}) {
                SCOPED_TRACE(std::string(c.name) + (permanent ? " (editable grid)" : " (list grid)") +
                             (refill ? ", refilled" : ", Enter"));
                GridWindow w(permanent);
                auto* box = new QLineEdit(&w.window);
                w.window.layout()->addWidget(box);
                box->show(); // a child added to a shown window
                QWidget other;
                other.show();
                w.window.activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
                w.grid->setFocus();
                HangulTyping ime;
                ime.compose({{"ㅎ", "회"}, {"ㅇ", "우", "워", "원"}}); // 회 committed, 원 in pre-edit
                ASSERT_TRUE(w.grid->IsEditing());
                c.leave(w, *box, other);
                EXPECT_NE(QApplication::focusWidget(), w.grid);
                w.window.activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
                w.grid->setFocus();
                if (refill)
                    w.grid->SetMaxRows(2);
                else
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                QApplication::processEvents();
                EXPECT_EQ(w.grid->Text(1, 1), "회원");
                EXPECT_EQ(box->text(), "") << "nothing typed reached the other box";
            }
        }
    }
}
