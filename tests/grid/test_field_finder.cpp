// The field finder and its search conditions: the condition texts and bound
// words, their results against a real database file, the stored checks and
// match operators, and the match-mode lists.
#include "controls/HCCombo.h"
#include "grid/FrmFindFldList.h"
#include "grid/modDBMS_comn.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedMsgBox.h"
#include "tests/support/TestEnv.h"

#include "platform/core/SettingsStore.h"
#include "shell/db/modMDB_Func.h"
#include "shell/startup/modMain.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace grid;
using namespace modDBMS_comn;

namespace {

// In the SQL this is a single backslash as the escape character; the expected conditions are put
// together as field name plus this text.
const QString Like = QStringLiteral(" LIKE ? ESCAPE '\\'");

// Each test gets its own environment and message boxes, and builds its finders through makeFinder.
// The settings are the shared state: what one finder stores, the next one made in the same test
// reads.
struct FinderTest : ::testing::Test
{
    // Held by pointer so that a test can swap it for one built with true, as the database test
    // does before it opens the database.
    std::unique_ptr<testing_support::TestEnv> env = std::make_unique<testing_support::TestEnv>(false);
    testing_support::ScriptedMsgBox boxes;

    // The title is the first part of the key under which setting() and the tests reach the stored
    // values, so it has to be set before any finder is made.
    void SetUp() override { shell::g_sAppTitle = QString::fromLatin1(shell::kProgramTitle); }

    QString setting(const QString& key) const
    {
        return platform::GetSetting(shell::g_sAppTitle, "Config", key, "<none>");
    }

    // The owner's usual set-up: name, hpno, address (two fields), memo; name
    // and hpno checked by default.
    std::unique_ptr<FrmFindFldList> makeFinder()
    {
        auto finder = std::make_unique<FrmFindFldList>();
        finder->ParentName("FBCust_admin");
        finder->AddFItem("고객명", "name1", "*s*");
        finder->AddFItem("휴대폰", "hpno", "*s");
        // One list entry over two database fields, so the list has four rows for five fields.
        finder->AddFItem("주소", "addr1,addr2", "*s*");
        finder->AddFItem("메모", "email", "s*");
        finder->SelDefFItem(0);
        finder->SelDefFItem(1);
        // Read last, after the fields and their defaults are in place, so that a stored check or
        // operator can override them.
        finder->ReadSetting();
        return finder;
    }

    static QStringList checks(const FrmFindFldList& finder)
    {
        QStringList out;
        for (int i = 0; i < finder.lstFindFld->count(); ++i)
            out << (finder.lstFindFld->item(i)->checkState() == Qt::Checked ? "1" : "0");
        return out;
    }
};

} // namespace

TEST_F(FinderTest, ConditionTextsAndBoundWords)
{
    struct Case
    {
        QString fields, word, op, sql;
        QVariantList params;
    };
    // The operator may be the bare code or a whole entry of the match-mode list. The word 50%_\[
    // is bound as %50\%\_\\[%: percent, underscore and backslash get the escape, the bracket does
    // not. "addr1, addr2" is split at the comma alone, so its space survives as the second blank
    // after OR.
    const Case cases[] = {
        {"name1", "김", "*s*", "name1" + Like, {"%김%"}},
        {"name1", "김", "s* : 검색어로 시작", "name1" + Like, {"김%"}},
        {"name1", "김", "*s : 검색어로 끝남", "name1" + Like, {"%김"}},
        {"name1", "a[b", "=", "name1 = ? COLLATE NOCASE", {"a[b"}},
        {"name1", "50%_\\[", "*s*", "name1" + Like, {"%50\\%\\_\\\\[%"}},
        {"name1", "O'Brien", "=  : 검색어와 일치", "name1 = ? COLLATE NOCASE", {"O'Brien"}},
        {"name1,name2", "w", "*s*", "(name1" + Like + " OR name2" + Like + ")", {"%w%", "%w%"}},
        {"addr1, addr2", "w", "s*", "(addr1" + Like + " OR  addr2" + Like + ")", {"w%", "w%"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.fields + " " + c.op).toStdString());
        QVariantList params;
        EXPECT_EQ(MakeFindCond(c.fields, c.word, c.op, params), c.sql);
        EXPECT_EQ(params, c.params);
    }
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(FinderTest, AnUnknownOperatorSaysFixmeAndGivesNoCondition)
{
    for (const QString fields : {"name1", "name1,name2"}) {
        boxes.clear();
        QVariantList params;
        EXPECT_EQ(MakeFindCond(fields, "w", "LIKE", params), "");
        EXPECT_TRUE(params.isEmpty());
        // One box even for two fields, so the operator is not reported once per field.
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.last().text, "fixme");
        EXPECT_EQ(boxes.last().icon, shell::MsgIcon::None);
    }
}

TEST_F(FinderTest, WordsWithPatternCharactersAndQuotesMatchThemselvesInTheDatabase)
{
    // Emptied first so that the old environment is gone before the new one is built; a plain
    // assignment would build the new one while the old still exists.
    env.reset();
    env = std::make_unique<testing_support::TestEnv>(true);
    ASSERT_TRUE(env->openDatabase());
    // Names with a special character stand beside near twins that an unescaped pattern would also
    // find: "_" as a wildcard would match every name here, not just "a_b".
    const QStringList names{"100%",    "1000",   "a_b",      "axb",    "[VIP] 김", "VIP 김",
                            "O'Brien", "OBrien", "back\\sl", "backsl", "김철수"};
    for (const QString& name : names)
        ASSERT_EQ(shell::ExecSQL("INSERT INTO customer (name1, hpno) VALUES (?, '')", {name}), 1);
    ASSERT_EQ(shell::ExecSQL("UPDATE customer SET hpno = '010-1234-5678' WHERE name1 = '김철수'"), 1);

    // Runs a condition and returns the names in seq order, which the expected lists follow. The
    // condition must not be empty, since "()" is not valid SQL.
    auto found = [](const QString& cond, const QVariantList& params) {
        platform::RecordsetPtr rs;
        EXPECT_GE(shell::OpenRS(rs, "SELECT name1 FROM customer WHERE (" + cond + ") ORDER BY seq", params), 0)
            << cond.toStdString();
        QStringList out;
        for (rs->moveFirst(); !rs->isEOF(); rs->moveNext())
            out << rs->text(0);
        return out;
    };
    struct Case
    {
        QString word, op;
        QStringList expected;
    };
    // For example "0%" with *s binds %0\%, which "100%" ends with and "1000" does not. "o'brien"
    // finds "O'Brien" because "=" compares with NOCASE.
    const Case cases[] = {
        {"%", "*s*", {"100%"}},          {"0%", "*s", {"100%"}},
        {"_", "*s*", {"a_b"}},           {"[VIP]", "s*", {"[VIP] 김"}},
        {"[", "*s*", {"[VIP] 김"}},      {"'", "*s*", {"O'Brien"}},
        {"o'brien", "=", {"O'Brien"}},   {"\\", "*s*", {"back\\sl"}},
        {"[VIP] 김", "=", {"[VIP] 김"}}, {"김", "*s", {"[VIP] 김", "VIP 김"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.word + " " + c.op).toStdString());
        QVariantList params;
        // The lambda takes params by reference, so it sees the words MakeFindCond has bound,
        // whichever argument is evaluated first.
        EXPECT_EQ(found(MakeFindCond("name1", c.word, c.op, params), params), c.expected);
    }

    // The finder's condition over two fields, the telephone word dashed.
    auto finder = makeFinder();
    QVariantList params;
    // The stored number has dashes and the word has none, so the row is found through the hpno
    // condition, whose word becomes %010-1234-5678.
    const QString cond = finder->GetSQL("01012345678", params);
    EXPECT_EQ(found(cond, params), QStringList{"김철수"});
    params.clear();
    EXPECT_EQ(found(finder->GetSQL("'", params), params), QStringList{"O'Brien"});
}

TEST_F(FinderTest, DefaultsStoredChecksAndOperators)
{
    {
        auto finder = makeFinder();
        EXPECT_EQ(checks(*finder), (QStringList{"1", "1", "0", "0"}));
        EXPECT_EQ(finder->SelCount(), 2);
        EXPECT_FALSE(finder->chkAll->isChecked());
        EXPECT_EQ(setting("FBCust_admin_0"), "<none>") << "reading stores nothing";

        finder->show();
        finder->lstFindFld->item(0)->setCheckState(Qt::Unchecked);
        finder->lstFindFld->item(3)->setCheckState(Qt::Checked);
        EXPECT_EQ(setting("FBCust_admin_0"), "0");
        EXPECT_EQ(setting("FBCust_admin_3"), "1");
        QTest::mouseClick(finder->btnClose, Qt::LeftButton);
        EXPECT_FALSE(finder->isVisible());
    }
    // Written straight into the settings, under the key of the field's check plus "_OP", for the
    // next finder to read.
    platform::SaveSetting(shell::g_sAppTitle, "Config", "FBCust_admin_1_OP", "=");
    platform::SaveSetting(shell::g_sAppTitle, "Config", "FBCust_admin_2_OP", "LIKE");
    auto finder = makeFinder();
    EXPECT_EQ(checks(*finder), (QStringList{"0", "1", "0", "1"})) << "a stored 0 keeps a default field unchecked";
    EXPECT_EQ(finder->FieldOP(1), "=") << "the stored operator replaces the default";
    EXPECT_EQ(finder->FieldOP(2), "*s*") << "an operator outside the four keeps the field's own";

    // Field 1 is checked by default and field 3 was stored as "1" above, so these two complete the
    // four and the all box must come up ticked.
    for (const char* key : {"FBCust_admin_0", "FBCust_admin_2"})
        platform::SaveSetting(shell::g_sAppTitle, "Config", key, "1");
    finder = makeFinder();
    EXPECT_EQ(finder->SelCount(), 4);
    EXPECT_TRUE(finder->chkAll->isChecked());
}

TEST_F(FinderTest, GetSqlJoinsTheCheckedFieldsAndDashesLongTelephoneWords)
{
    auto finder = makeFinder();
    QVariantList params;
    // The fields are joined by OR without outer brackets, so whoever adds the text to a larger
    // WHERE has to bracket it.
    EXPECT_EQ(finder->GetSQL("1234", params), "name1" + Like + " OR hpno" + Like);
    EXPECT_EQ(params, (QVariantList{"%1234%", "%1234"})) << "a 4-character word stays as typed";

    params.clear();
    finder->GetSQL("01012345678", params);
    // The dashes go into the hpno word alone; the name is still searched for the digits as typed.
    EXPECT_EQ(params, (QVariantList{"%01012345678%", "%010-1234-5678"}));

    params.clear();
    finder->GetSQL("abcdef", params);
    EXPECT_EQ(params, (QVariantList{"%abcdef%", "%abcdef"})) << "a dashed form under 5 characters is not used";

    finder->show();
    finder->lstFindFld->item(0)->setCheckState(Qt::Unchecked);
    params.clear();
    EXPECT_EQ(finder->GetSQL("w", params), "hpno" + Like);
    finder->lstFindFld->item(1)->setCheckState(Qt::Unchecked);
    params.clear();
    // With no field checked there is neither text nor bound word, and a caller must handle that
    // before building a WHERE from it.
    EXPECT_EQ(finder->GetSQL("w", params), "");
    EXPECT_TRUE(params.isEmpty());
    EXPECT_EQ(finder->SelCount(), 0);
}

TEST_F(FinderTest, TheAllBoxAndTheMatchModeListStoreTheUsersChoice)
{
    auto finder = makeFinder();
    finder->show();
    // Lets the pending show and layout events run first, so that the click meets the box in its
    // final place.
    QApplication::processEvents();
    // Two of four fields are checked, so the box starts unticked: the first click checks every
    // field and the second unchecks them.
    QTest::mouseClick(finder->chkAll, Qt::LeftButton);
    EXPECT_EQ(checks(*finder), (QStringList{"1", "1", "1", "1"}));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(setting(QStringLiteral("FBCust_admin_%1").arg(i)), "1") << i;
    QTest::mouseClick(finder->chkAll, Qt::LeftButton);
    EXPECT_EQ(setting("FBCust_admin_2"), "0");

    // The list follows the current field; choosing a mode stores it for that field only.
    finder->lstFindFld->setCurrentRow(1);
    // The list order is *s*, s*, *s, =, counted from 0, so the "*s" of hpno is entry 2 and the
    // "s*" of the memo is entry 1.
    EXPECT_EQ(finder->cmbFindOP->currentIndex(), 2);
    finder->lstFindFld->setCurrentRow(3);
    EXPECT_EQ(finder->cmbFindOP->currentIndex(), 1);
    // Moves from entry 1 to entry 2, as a user would; the bare "*s" is stored, not the entry's
    // full text.
    QTest::keyClick(finder->cmbFindOP, Qt::Key_Down);
    EXPECT_EQ(finder->FieldOP(3), "*s");
    EXPECT_EQ(setting("FBCust_admin_3_OP"), "*s");
    EXPECT_EQ(setting("FBCust_admin_1_OP"), "<none>");
    finder->lstFindFld->setCurrentRow(0);
    EXPECT_EQ(finder->cmbFindOP->currentIndex(), 0);
    EXPECT_EQ(setting("FBCust_admin_0_OP"), "<none>") << "the finder's own moves of the list store nothing";
}

TEST_F(FinderTest, MatchModeListsOfBothKinds)
{
    QComboBox combo;
    // An entry from before, which the fill has to remove.
    combo.addItem("old");
    FillFindOPList(&combo, 2);
    QStringList texts;
    for (int i = 0; i < combo.count(); ++i)
        texts << combo.itemText(i);
    EXPECT_EQ(texts,
              (QStringList{"*s*: 검색어를 포함", "s* : 검색어로 시작", "*s : 검색어로 끝남", "=  : 검색어와 일치"}));
    EXPECT_EQ(combo.currentIndex(), 2);
    // Entries run from 0 to 3, so 4 is the first default out of range. The count staying at 4
    // shows that a second fill replaces the list.
    FillFindOPList(&combo, 4);
    EXPECT_EQ(combo.count(), 4);
    EXPECT_EQ(combo.currentIndex(), -1) << "a default beyond the entries selects nothing";

    controls::HCCombo hc;
    FillFindOPList(&hc, 3);
    EXPECT_EQ(hc.ListCount(), 4);
    EXPECT_EQ(hc.Text(), "=  : 검색어와 일치");
    // FindOPOf cuts an entry down to its code, without the padding blanks before the colon.
    EXPECT_EQ(FindOPOf(hc.Text()), "=");
    FillFindOPList(&hc, 7);
    EXPECT_EQ(hc.ListIndex(), -1);
}
