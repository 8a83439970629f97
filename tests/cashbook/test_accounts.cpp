// The account list and editor through their widgets: search, the duplicate
// question, continue-adding, edit and delete, and the account combo.
#include "cashbook/FrmCash_AcntSave.h"
#include "cashbook/FrmCash_AcntSel.h"
#include "cashbook/modCashBook_Link.h"
#include "controls/HCText.h"
#include "grid/fpSpread.h"
#include "tests/cashbook/CashTestData.h"
#include "tests/support/ScriptedMsgBox.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

using namespace cashbook;
using namespace cash_test;

namespace {

// Every test starts with three accounts, so the row counts below build on 3. Section 1 is outlay
// and 0 is income; 매출할인 begins with 매출, which makes that word match two accounts. The codes come
// from the database, so rent and sales are kept to build the expected "code name" texts.
class Accounts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(env.openDatabase());
        rent = AddAccount(QStringLiteral("임대료"), 1);
        sales = AddAccount(QStringLiteral("매출"), 0);
        AddAccount(QStringLiteral("매출할인"), 1);
    }
    QStringList column(const FrmCash_AcntSel& list, int col)
    {
        QStringList out;
        for (int r = 1; r <= list.spList->MaxRows(); ++r)
            out << list.spList->Text(col, r);
        return out;
    }
    long accountCount() { return shell::CountRows(QStringLiteral("accounts")); }

    testing_support::TestEnv env;
    testing_support::ScriptedMsgBox boxes;
    qint64 rent = 0, sales = 0;
};

} // namespace

TEST_F(Accounts, FindRecordsSearchesByCodeOrNameAndTakesASingleMatch)
{
    struct Case
    {
        QString word;
        long found;
        QString result;
    };
    // A result is set only when one account matches: 매출 is a full name yet finds two, so it gives
    // none, while 임 finds one and gives its code and name. The percent sign must be taken as text;
    // as an SQL wildcard it would find all 3.
    const Case cases[] = {
        {QString(), 3, QString()},
        {QStringLiteral("매출"), 2, QString()},
        {QStringLiteral("임"), 1, QString::number(rent) + QStringLiteral(" 임대료")},
        {QString::number(sales), 1, QString::number(sales) + QStringLiteral(" 매출")},
        {QStringLiteral("99"), 0, QString()},
        {QStringLiteral("%"), 0, QString()},
    };
    for (const Case& c : cases) {
        FrmCash_AcntSel list;
        EXPECT_EQ(list.FindRecords(c.word), c.found) << c.word.toStdString();
        EXPECT_EQ(list.result(), c.result) << c.word.toStdString();
    }
    FrmCash_AcntSel list;
    list.FindRecords();
    // Outlay accounts come first, and names are in order within a section. The fixture inserts
    // 임대료, 매출, 매출할인, so this order cannot come from insertion.
    EXPECT_EQ(column(list, 3),
              (QStringList{QStringLiteral("매출할인"), QStringLiteral("임대료"), QStringLiteral("매출")}));
    EXPECT_EQ(column(list, 1), (QStringList{QStringLiteral("지출"), QStringLiteral("지출"), QStringLiteral("수입")}));
    EXPECT_EQ(list.spList->CellForeColor(3, 3), QColor(0, 80, 250)) << "income accounts are blue";
}

TEST_F(Accounts, SelectTakesTheActiveRowAndAnEmptyListSaysSo)
{
    FrmCash_AcntSel list;
    list.FindRecords(QStringLiteral("없는계정"));
    list.btnSel->click();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("리스트에서 계정을 선택하세요.")});
    EXPECT_TRUE(list.result().isEmpty());

    list.FindRecords();
    // Column 2, row 2: with outlay first and names in order, the second row is 임대료.
    list.spList->SetActiveCell(2, 2);
    list.btnSel->click();
    EXPECT_EQ(list.result(), QString::number(rent) + QStringLiteral(" 임대료"));
}

TEST_F(Accounts, ContinueAddingAppendsEachSaveAndKeepsTheSection)
{
    FrmCash_AcntSel list;
    list.FindRecords();
    list.show();
    int saves = 0;
    // Set up before the click because the click on btnRecAdd returns only after the editor closes.
    // The polling timer fires while the dialog is open, and the click on btnClose at the end lets
    // the test go on.
    WhenModalShown<FrmCash_AcntSave>(&list, [&](FrmCash_AcntSave* editor) {
        EXPECT_TRUE(editor->chkContinueAdd->isVisible());
        EXPECT_TRUE(editor->chkContinueAdd->isChecked());
        editor->cboGubun->setCurrentIndex(0);
        // Two new names, then one that exists. 임대료 is stored as outlay and entered here as income,
        // so the single question counted below shows that duplicates are judged by name, whatever
        // the section.
        for (const char* name : {"이자수입", "잡수입", "임대료"}) {
            editor->htField[1]->setText(QString::fromUtf8(name));
            boxes.answer({shell::vbYes}); // the duplicate question for 임대료
            editor->btnSave->click();
            ++saves;
            EXPECT_TRUE(editor->isVisible());
            EXPECT_EQ(editor->htField[1]->Text(), QString());
            EXPECT_EQ(editor->cboGubun->currentIndex(), 0);
        }
        editor->btnClose->click();
    });
    list.btnRecAdd->click();
    EXPECT_EQ(saves, 3);
    EXPECT_EQ(accountCount(), 6);
    ASSERT_EQ(list.spList->MaxRows(), 6);
    // The new rows stay at the end in the order they were saved; the list is not sorted again
    // while adding.
    EXPECT_EQ(column(list, 3).mid(3),
              (QStringList{QStringLiteral("이자수입"), QStringLiteral("잡수입"), QStringLiteral("임대료")}));
    EXPECT_EQ(column(list, 1).last(), QStringLiteral("수입"));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.last().text,
              QStringLiteral("『임대료』는 이미 등록된 계정명입니다.\r\n\r\n그래도, 등록하시겠습니까?"));
    EXPECT_EQ(boxes.last().title, QStringLiteral("동일 계정명 발견"));
    EXPECT_EQ(boxes.last().defaultButton, shell::vbNo);
}

TEST_F(Accounts, EditorDuplicateNoKeepsItOpenAndAnUnchangedNameAsksNothing)
{
    FrmCash_AcntSel list;
    FrmCash_AcntSave editor;
    // Mode 2 edits the account whose code is passed; mode 1, used further down, adds a new one.
    editor.SetFormMode(2, &list, QString::number(rent));
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("계정 - 『수정』"));
    EXPECT_EQ(editor.htField[1]->Text(), QStringLiteral("임대료"));
    EXPECT_EQ(editor.cboGubun->currentIndex(), 1);
    editor.show();

    editor.htField[1]->setText(QStringLiteral("매출"));
    boxes.answer({shell::vbNo});
    editor.btnSave->click();
    EXPECT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(shell::GetSQLValue(QStringLiteral("SELECT name FROM accounts WHERE code = ?"), {rent}).toString(),
              QStringLiteral("임대료"));

    boxes.clear();
    editor.htField[1]->setText(QStringLiteral("임대료"));
    // The name is back to the stored one, so the section, from outlay to income, is the only
    // change to save. The duplicate search has to leave out the account's own row.
    editor.cboGubun->setCurrentIndex(0);
    editor.btnSave->click();
    EXPECT_TRUE(boxes.shown().isEmpty()) << "its own name is no duplicate";
    EXPECT_FALSE(editor.isVisible()) << "an edit closes after the save";
    EXPECT_EQ(shell::GetSQLValue(QStringLiteral("SELECT `section` FROM accounts WHERE code = ?"), {rent}).toInt(), 0);

    FrmCash_AcntSave empty;
    empty.SetFormMode(1);
    empty.btnSave->click();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("[계정명]은(는) 필수 입력 사항입니다.")});
    EXPECT_EQ(accountCount(), 3);
}

TEST_F(Accounts, DeleteAsksWithNoAsDefaultAndKeepsEntries)
{
    // An entry holds the account's name as text, not its code, so it can outlive the account.
    AddEntry(QStringLiteral("2026-03-01"), QStringLiteral("임대료"), 0, 100);
    FrmCash_AcntSel list;
    list.FindRecords(QStringLiteral("임대"));
    list.spList->SetActiveCell(2, 1);
    boxes.answer({shell::vbNo});
    // F4 and the button lead to the same deletion: No is tried through the key, Yes through the
    // button.
    QTest::keyClick(&list, Qt::Key_F4);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.last().text, QStringLiteral("[임대료]를 정말로 삭제 하시겠습니까?"));
    EXPECT_EQ(boxes.last().defaultButton, shell::vbNo);
    EXPECT_EQ(accountCount(), 3);

    boxes.answer({shell::vbYes});
    list.btnRecDel->click();
    EXPECT_EQ(accountCount(), 2);
    EXPECT_EQ(list.spList->MaxRows(), 0);
    EXPECT_EQ(shell::CountRows(QStringLiteral("cashbook")), 1);
}

TEST_F(Accounts, FillAcntComboStartsWithAnEmptyItem)
{
    QComboBox combo;
    combo.setEditable(true);
    combo.setEditText(QStringLiteral("old"));
    FillAcntCombo(&combo);
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items << combo.itemText(i);
    // Ordered by name across both sections, whereas the account list puts outlay first.
    EXPECT_EQ(items,
              (QStringList{QString(), QStringLiteral("매출"), QStringLiteral("매출할인"), QStringLiteral("임대료")}));
    EXPECT_EQ(combo.currentText(), QString());
}

TEST_F(Accounts, EditingAnAccountDeletedElsewhereStoresNothing)
{
    const auto failed = QStringList{QStringLiteral("수정된 내용이 없거나, 자료저장을 실패하였습니다.")};
    FrmCash_AcntSel list;
    // Deleted while the editor is open.
    FrmCash_AcntSave open;
    open.SetFormMode(2, &list, QString::number(rent));
    open.show();
    // Removed behind the editor's back; asserting 1 deleted row makes sure that the save below
    // really has no account to update.
    ASSERT_EQ(shell::ExecSQL(QStringLiteral("DELETE FROM accounts WHERE code = ?"), {rent}), 1);
    open.htField[1]->setText(QStringLiteral("월세"));
    open.btnSave->click();
    EXPECT_EQ(boxes.texts(), failed);
    EXPECT_TRUE(open.isVisible()) << "the editor keeps its input";
    EXPECT_EQ(open.htField[1]->Text(), QStringLiteral("월세"));
    // The 3 accounts less the deleted one: a failed edit must not turn into an insert.
    EXPECT_EQ(accountCount(), 2);

    // Deleted before the editor was opened for it: nothing to show, nothing inserted.
    boxes.clear();
    FrmCash_AcntSave late;
    late.SetFormMode(2, &list, QString::number(rent));
    late.show();
    EXPECT_EQ(late.htField[1]->Text(), QString());
    late.htField[1]->setText(QStringLiteral("관리비"));
    late.btnSave->click();
    EXPECT_EQ(boxes.texts(), failed);
    EXPECT_EQ(accountCount(), 2);
    // The count alone would miss another account being renamed, so both typed names are looked up.
    EXPECT_EQ(shell::CountRows(QStringLiteral("accounts"), QStringLiteral("name IN ('월세', '관리비')")), 0);
}

// The list's three columns fit the list: no scrolling sideways.
TEST_F(Accounts, TheListShowsItsColumnsWithoutScrollingSideways)
{
    AddAccount(QStringLiteral("가나다라마바사아자차카타파하가나다라마바사아자"), 1); // 25 syllables: the longest name
    FrmCash_AcntSel list;
    list.FindRecords();
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    // Pending layout and resize events are run first, so that the widths are measured after them.
    QCoreApplication::processEvents();
    const QHeaderView* header = list.spList->horizontalHeader();
    // The header counts sections from 0, so section 2 is the list's third column. Its left edge
    // plus its width is its right edge, which must not pass the visible width.
    EXPECT_LE(header->sectionViewportPosition(2) + header->sectionSize(2), list.spList->viewport()->width());
    EXPECT_FALSE(list.spList->horizontalScrollBar()->isVisible());
    // Columns count from 1 here. The list must not fit merely by cutting off the text of its first
    // two columns.
    for (int c = 1; c <= 2; ++c)
        EXPECT_GE(list.spList->ColWidthPixels(c), list.spList->fontMetrics().horizontalAdvance(list.spList->Text(c, 1)))
            << "column " << c << " shows its text";
}
