// The register window and the customer editor, driven offscreen against a
// real temporary database.
#include "controls/HCDate.h"
#include "controls/HCText.h"
#include "customers/CustomerMarks.h"
#include "customers/FBCust_admin.h"
#include "customers/MonthDayBox.h"
#include "customers/PostalDb.h"
#include "customers/frmZipcode.h"
#include "grid/fpSpread.h"
#include "grid/frmCommSprEdit.h"
#include "schedules/FrmSchedule_sub.h"
#include "shell/ui/modCommonLook.h"
#include "sms/ComposerHandOff.h"
#include "tests/customers/CustomerFixture.h"
#include "tests/support/Eventually.h"
#include "tests/support/HangulTyping.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using namespace customers;

namespace {

class RegisterWindowTest : public customers_test::CustomerFixture
{
protected:
    ~RegisterWindowTest() override
    {
        sms::SetComposerOpener({});
        shell::g_sSMSLoginID.clear();
    }

    std::unique_ptr<FBCust_admin> open()
    {
        auto w = std::make_unique<FBCust_admin>();
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        QTest::qWait(20); // the first query runs once the window is up
        return w;
    }

    // The left button pressed on a cell, moved down the column to another row and released there.
    static void drag(grid::fpSpread* grid, int col, int fromRow, int toRow)
    {
        QWidget* port = grid->viewport();
        const auto at = [grid](int c, int r) { return grid->visualRect(grid->Model()->index(r - 1, c - 1)).center(); };
        const auto send = [port](QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons held) {
            QMouseEvent e(type, pos, port->mapToGlobal(pos), button, held, Qt::NoModifier);
            QApplication::sendEvent(port, &e);
        };
        send(QEvent::MouseButtonPress, at(col, fromRow), Qt::LeftButton, Qt::LeftButton);
        for (int r = fromRow + 1; r <= toRow; ++r)
            send(QEvent::MouseMove, at(col, r), Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, at(col, toRow), Qt::LeftButton, Qt::NoButton);
    }
};

TEST_F(RegisterWindowTest, MarksCountCheckAllAndBlockToggle)
{
    for (int i = 0; i < 5; ++i)
        add(QStringLiteral("고객%1").arg(i));
    auto w = open();
    grid::fpSpread* grid = w->spList;
    ASSERT_EQ(grid->MaxRows(), 5);
    EXPECT_EQ(w->lblRecCount->text(), QStringLiteral("5"));
    EXPECT_EQ(grid->Text(kMarkCol, 0), QStringLiteral("0"));

    w->chkAll->click();
    EXPECT_EQ(grid->Text(kMarkCol, 0), QStringLiteral("5"));
    EXPECT_EQ(grid->CellBackColor(3, 4), QColor(254, 254, 186));
    w->chkAll->click();
    EXPECT_EQ(grid->Text(kMarkCol, 0), QStringLiteral("0"));
    // Unmarked rows get their own odd and even colours back, on screen and in print.
    const QColor even(243, 249, 251), odd(255, 255, 255);
    EXPECT_EQ(grid->CellBackColor(3, 4), even);
    EXPECT_EQ(grid->CellBackColor(3, 3), odd);
    EXPECT_EQ(grid->Model()->index(3, 2).data(Qt::BackgroundRole).value<QBrush>().color(), even);

    // Dragging over rows 2 to 4 toggles exactly those, in the mark column as in any other;
    // the same drag again restores them.
    const auto marked = [grid] {
        QList<int> rows;
        for (int r = 1; r <= grid->MaxRows(); ++r)
            if (CustomerMarks::IsMarked(grid->Text(kMarkCol, r)))
                rows << r;
        return rows;
    };
    for (const int col : {kMarkCol, 3}) {
        SCOPED_TRACE(col);
        drag(grid, col, 2, 4);
        EXPECT_EQ(marked(), (QList<int>{2, 3, 4}));
        EXPECT_EQ(grid->Text(kMarkCol, 0), QStringLiteral("3"));
        EXPECT_EQ(grid->ActiveRow(), 4);
        drag(grid, col, 2, 4);
        EXPECT_EQ(marked(), QList<int>());
        EXPECT_EQ(grid->Text(kMarkCol, 0), QStringLiteral("0"));
        EXPECT_EQ(grid->CellBackColor(5, 2), even);
        EXPECT_EQ(grid->CellBackColor(5, 3), odd);
    }
    // A click on a mark ticks it once.
    const QRect cell = grid->visualRect(grid->Model()->index(1, kMarkCol - 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(marked(), QList<int>{2});
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(marked(), QList<int>());

    // Space outside the mark column toggles the active row.
    grid->SetActiveCell(3, 1);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Space);
    EXPECT_EQ(grid->Text(kMarkCol, 0), QStringLiteral("1"));
    // A query clears every mark.
    QTest::keyClick(grid, Qt::Key_F5);
    EXPECT_EQ(grid->Text(kMarkCol, 0), QStringLiteral("0"));
    EXPECT_EQ(grid->Text(kMarkCol, 1), QString());
}

// The name box takes its whole text however it gets the focus, so a new name replaces the old one.
TEST_F(RegisterWindowTest, NameBoxSelectsItsTextOnFocus)
{
    add(QStringLiteral("홍길동"));
    auto w = open();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    w->txtName->setText(QStringLiteral("김철수"));
    for (const Qt::FocusReason reason : {Qt::MouseFocusReason, Qt::OtherFocusReason, Qt::TabFocusReason}) {
        SCOPED_TRACE(reason);
        w->spList->setFocus();
        w->txtName->deselect();
        if (reason == Qt::MouseFocusReason)
            QTest::mouseClick(w->txtName, Qt::LeftButton, {}, QPoint(5, w->txtName->height() / 2));
        else
            w->txtName->setFocus(reason);
        EXPECT_EVENTUALLY(w->txtName->hasFocus() && w->txtName->selectedText() == QStringLiteral("김철수"));
    }
}

TEST_F(RegisterWindowTest, SendHandsOverTheDigitsOfTheMarkedMobileNumbers)
{
    add(QStringLiteral("가"), 1, 1, {}, {}, QStringLiteral("010-1111-2222"));
    add(QStringLiteral("나"));
    add(QStringLiteral("다"), 1, 1, {}, {}, QStringLiteral("011-333-4444"));
    struct HandOver
    {
        QStringList numbers;
        bool replaceList;
    };
    QList<HandOver> handedOver;
    sms::SetComposerOpener([&handedOver](const QStringList& numbers, bool replaceList) {
        handedOver << HandOver{numbers, replaceList};
        return true;
    });
    auto w = open();

    // Nothing marked: the composer comes up and keeps its recipients.
    w->btnSend->click();
    // Two marked rows, one without a mobile number.
    w->Marks().ToggleRows(1, 2);
    w->btnSend->click();
    // Only the row without a mobile number marked: the list is emptied.
    w->Marks().ToggleRows(1, 1);
    w->btnSend->click();
    ASSERT_EQ(handedOver.size(), 3);
    EXPECT_FALSE(handedOver[0].replaceList);
    EXPECT_TRUE(handedOver[1].replaceList);
    EXPECT_EQ(handedOver[1].numbers, QStringList{QStringLiteral("01011112222")});
    EXPECT_TRUE(handedOver[2].replaceList);
    EXPECT_EQ(handedOver[2].numbers, QStringList());
}

TEST_F(RegisterWindowTest, FiltersByTypingAndRefusesAReversedRange)
{
    add(QStringLiteral("생일자"), 1, 1, QStringLiteral("1980-03-15"));
    add(QStringLiteral("다른날"), 1, 1, QStringLiteral("1980-04-01"));
    auto w = open();
    EXPECT_EQ(w->spList->MaxRows(), 2);
    // Today's month-day in the birthday boxes: choosing "생일:" and F5 lists today's birthdays.
    w->Option1[1]->setChecked(true);
    w->QueryList();
    ASSERT_EQ(w->spList->MaxRows(), 1);
    EXPECT_EQ(w->spList->Text(2, 1), QStringLiteral("생일자"));

    // Typing into a month-day box chooses its filter; the rule rewrites it on leaving.
    w->Option1[0]->setChecked(true);
    w->txtDate[1]->setFocus();
    w->txtDate[1]->setText(QStringLiteral("401"));
    EXPECT_TRUE(w->Option1[1]->isChecked());
    w->QueryList(); // leaves the box first: "401" becomes 04-01
    EXPECT_EQ(w->txtDate[1]->text(), QStringLiteral("04-01"));
    EXPECT_EQ(w->spList->MaxRows(), 2);

    w->txtDate[0]->setText(QStringLiteral("12-20"));
    w->txtDate[1]->setText(QStringLiteral("01-10"));
    w->QueryList();
    EXPECT_EQ(boxes.last().text,
              QStringLiteral("기간의 종료일자(01-10)가 시작일자(12-20)보다 작을경우 조회가 되지 않습니다."));
    EXPECT_EQ(w->spList->MaxRows(), 2); // the grid keeps its rows

    w->txtDate[0]->setFocus();
    w->txtDate[0]->setText(QStringLiteral("02-30"));
    EXPECT_FALSE(w->txtDate[0]->Validate());
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("02-30은 잘못된 날짜형식이거나")));
    EXPECT_EQ(w->txtDate[0]->text(), QStringLiteral("02-30"));
}

TEST_F(RegisterWindowTest, MonthViewFillsItsBoxAndChoosesTheFilter)
{
    add(QStringLiteral("가"));
    auto w = open();
    w->cmdCaln[3]->click();
    ASSERT_TRUE(w->MonthView1->isVisible());
    EXPECT_EQ(w->MonthView1->selectedDate(), QDate(2024, 3, 15));
    emit w->MonthView1->clicked(QDate(2024, 7, 9));
    EXPECT_FALSE(w->MonthView1->isVisible());
    EXPECT_EQ(w->txtDate[3]->text(), QStringLiteral("07-09"));
    EXPECT_TRUE(w->Option1[2]->isChecked());

    // Escape hides it without a change.
    w->cmdCaln[0]->click();
    ASSERT_TRUE(w->MonthView1->isVisible());
    QTest::keyClick(w->MonthView1, Qt::Key_Escape);
    EXPECT_FALSE(w->MonthView1->isVisible());
    EXPECT_EQ(w->txtDate[0]->text(), QStringLiteral("03-15"));
}

TEST_F(RegisterWindowTest, EditorAddsWithContinueAddingAndEditsEveryField)
{
    add(QStringLiteral("기존"), 2, 3);
    auto w = open();
    int opened = 0;
    QObject::connect(w.get(), &FBCust_admin::editorOpening, [&opened](FBCust_save* editor) {
        ++opened;
        QTimer::singleShot(0, editor, [editor, opened] {
            EXPECT_TRUE(QTest::qWaitForWindowActive(editor));
            if (opened == 1) {
                editor->cboGroup[0]->setCurrentIndex(editor->cboGroup[0]->findText(QStringLiteral("VIP")));
                for (const char* name : {"첫째", "둘째"}) {
                    editor->htField[0]->setFocus();
                    editor->htField[0]->txtBox()->insert(QString::fromUtf8(name));
                    editor->htField[5]->setFocus();
                    QTest::keyClicks(editor->htField[5]->txtBox(), QStringLiteral("01012345678"));
                    QTest::keyClick(editor->htField[5]->txtBox(), Qt::Key_F2); // saved from the mobile field
                    EXPECT_TRUE(editor->htField[0]->Text().isEmpty()) << editor->htField[0]->Text().toStdString();
                    EXPECT_EQ(editor->cboGroup[0]->currentText(), QStringLiteral("VIP"));
                }
                editor->btnClose->click();
            } else {
                EXPECT_EQ(editor->htField[0]->Text(), QStringLiteral("기존")) << editor->m_nCode;
                editor->htField[0]->setText(QStringLiteral("O'Hara 상사"));
                editor->htField[10]->setText(QStringLiteral("가나다라마"));
                editor->htField[11]->setText(QStringLiteral("서울 종로구 관훈동"));
                editor->htField[12]->setText(QStringLiteral("12번지"));
                editor->hdField[0]->setText(QStringLiteral("1980-02-29"));
                editor->btnSave->click();
            }
        });
    });
    w->btnAdd->click();
    ASSERT_EQ(w->spList->MaxRows(), 3);
    EXPECT_EQ(w->lblRecCount->text(), QStringLiteral("3"));
    EXPECT_EQ(w->spList->Text(2, 3), QStringLiteral("둘째"));
    EXPECT_EQ(w->spList->Text(4, 3), QStringLiteral("VIP"));
    EXPECT_EQ(w->spList->Text(8, 3), QStringLiteral("010-1234-5678"));
    Customer stored;
    ASSERT_TRUE(LoadCustomer(w->spList->Text(20, 3).toLong(), stored));
    EXPECT_EQ(stored.hpno, QStringLiteral("010-1234-5678"));
    EXPECT_EQ(stored.group1, 2);

    w->spList->SetActiveCell(3, 1);
    ASSERT_EQ(w->spList->Text(2, 1), QStringLiteral("기존")) << w->spList->Text(20, 1).toStdString();
    w->btnEdit->click();
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(w->spList->Text(2, 1), QStringLiteral("O'Hara 상사"));
    EXPECT_EQ(w->spList->Text(18, 1), QStringLiteral("가나다 "));
    EXPECT_EQ(w->spList->Text(19, 1), QStringLiteral("서울 종로구 관훈동 12번지"));
    EXPECT_EQ(w->spList->Text(5, 1), QStringLiteral("부산")); // the group kept
    ASSERT_TRUE(LoadCustomer(w->spList->Text(20, 1).toLong(), stored));
    EXPECT_EQ(stored.name1, QStringLiteral("O'Hara 상사"));
    EXPECT_EQ(stored.day1, QStringLiteral("1980-02-29"));
    EXPECT_EQ(stored.group2, 3);
}

TEST_F(RegisterWindowTest, DeleteAskedNoKeepsTheRowYesRemovesIt)
{
    add(QStringLiteral("하나"));
    add(QStringLiteral("둘"));
    auto w = open();
    w->Marks().ToggleRows(1, 2);
    w->spList->SetActiveCell(2, 2);
    QColor during;
    boxes.onShow = [&](const shell::MsgBoxRequest&) { during = w->spList->CellBackColor(3, 2); };
    boxes.answer({shell::vbNo});
    w->btnDel->click();
    EXPECT_EQ(during, QColor(255, 0, 0));
    EXPECT_NE(w->spList->CellBackColor(3, 2), QColor(255, 0, 0));
    EXPECT_EQ(w->spList->Text(kMarkCol, 0), QStringLiteral("0")); // marks cleared all the same
    EXPECT_EQ(CustomerCount(), 2);

    boxes.answer({shell::vbYes});
    w->btnDel->click();
    EXPECT_EQ(w->spList->MaxRows(), 1);
    EXPECT_EQ(CustomerCount(), 1);
    EXPECT_EQ(w->lblRecCount->text(), QStringLiteral("1"));
}

} // namespace

namespace {

class EditorTest : public customers_test::CustomerFixture
{
protected:
    std::unique_ptr<FBCust_save> open()
    {
        auto e = std::make_unique<FBCust_save>();
        e->SetFormMode(1);
        e->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(e.get()));
        return e;
    }
    // Types into the resident-number field and moves on to the mobile field.
    void leaveSerial(FBCust_save& e, const QString& typed)
    {
        e.htField[2]->setFocus();
        e.htField[2]->txtBox()->selectAll();
        QTest::keyClicks(e.htField[2]->txtBox(), typed);
        e.htField[5]->setFocus();
        QTest::qWait(10);
    }
};

// Enter in the post code looks the typed code up and goes on in the second
// address line: with a choice, without one, and over an address already filled.
TEST_F(EditorTest, EnterInThePostCodeLooksUpAndGoesToTheSecondAddressLine)
{
    ASSERT_TRUE(CreatePostDb(shell::ZipDatabasePath(), SamplePostRows()));
    frmZipcode::Register();
    struct Case
    {
        const char* name;
        const char* typed;
        const char* addressBefore;
        bool closeWithoutChoice; // the list opens (two towns) and Escape closes it
        const char* post;        // afterwards
        const char* address;
    };
    const Case cases[] = {
        {"one town", "서교", "", false, "121-050", "서울 마포구 서교동"},
        {"list closed", "역삼", "", true, "역삼", ""},
        {"address filled", "서교", "부산 어딘가", false, "121-050", "서울 마포구 서교동"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto e = open();
        e->htField[11]->setText(QString::fromUtf8(c.addressBefore));
        e->htField[10]->setFocus();
        e->htField[10]->setText(QString::fromUtf8(c.typed));
        if (c.closeWithoutChoice)
            QTimer::singleShot(0, [] { QTest::keyClick(frmZipcode::Instance(), Qt::Key_Escape); });
        QTest::keyClick(e->htField[10]->txtBox(), Qt::Key_Return);
        EXPECT_EVENTUALLY(!QApplication::activeModalWidget() || QApplication::activeModalWidget() == e.get());
        EXPECT_EVENTUALLY(e->focusWidget() == e->htField[12]->txtBox());
        EXPECT_EQ(e->htField[10]->Text(), QString::fromUtf8(c.post));
        EXPECT_EQ(e->htField[11]->Text(), QString::fromUtf8(c.address));
    }
    // Enter in an empty post code goes on to the e-mail without a lookup.
    auto e = open();
    e->htField[10]->setFocus();
    QTest::keyClick(e->htField[10]->txtBox(), Qt::Key_Return);
    EXPECT_EVENTUALLY(e->focusWidget() == e->htField[7]->txtBox());
    EXPECT_TRUE(boxes.shown().isEmpty());
    frmZipcode::DestroyInstance();
    shell::SetZipLookupFactory(nullptr);
}

TEST_F(EditorTest, ResidentNumberRuleAsksAndKeepsWhatTheUserInsistsOn)
{
    auto e = open();
    // A valid number typed as 13 digits gets its dash and passes without a question.
    leaveSerial(*e, QStringLiteral("8001011234560"));
    EXPECT_EQ(e->htField[2]->Text(), QStringLiteral("800101-1234560"));
    EXPECT_TRUE(boxes.shown().isEmpty());

    // An invalid one: Yes puts the focus back, No keeps the number.
    boxes.answer({shell::vbYes});
    leaveSerial(*e, QStringLiteral("8001011234567"));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.last().text, QStringLiteral("유효한 주민등록 번호가 아닙니다.\r\n\r\n수정하시겠습니까?"));
    EXPECT_EQ(boxes.last().defaultButton, shell::vbYes);
    EXPECT_TRUE(e->htField[2]->isAncestorOf(QApplication::focusWidget()));

    boxes.answer({shell::vbNo});
    e->htField[5]->setFocus();
    QTest::qWait(10);
    EXPECT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(e->htField[2]->Text(), QStringLiteral("800101-1234567"));
    e->htField[0]->setText(QStringLiteral("고집"));
    ASSERT_TRUE(e->SaveRec());
    Customer stored;
    ASSERT_TRUE(LoadCustomer(e->m_nCode, stored));
    EXPECT_EQ(stored.pserial, QStringLiteral("800101-1234567"));

    // Leaving it unchanged asks nothing, even with an invalid number.
    auto again = std::make_unique<FBCust_save>();
    again->SetFormMode(2, nullptr, QString::number(stored.seq));
    again->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(again.get()));
    boxes.clear();
    again->htField[2]->setFocus();
    again->htField[5]->setFocus();
    QTest::qWait(10);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// The group editor refills its list; the customer's group is chosen again,
// so a save after it does not move the customer into the first group.
TEST_F(EditorTest, TheGroupEditorKeepsTheCustomersGroup)
{
    const long seq = add(QStringLiteral("단골"), 3, 2); // 일반, 서울: neither comes first by name
    FBCust_save e;
    e.SetFormMode(2, nullptr, QString::number(seq));
    e.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&e));
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        QComboBox* list = e.cboGroup[size_t(i)];
        const QVariant group = list->currentData();
        ASSERT_EQ(group.toInt(), i == 0 ? 3 : 2);
        ASSERT_GT(list->currentIndex(), 0);
        bool closed = false;
        auto* poll = new QTimer(&e);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, &closed] {
            auto* editor = qobject_cast<grid::frmCommSprEdit*>(QApplication::activeModalWidget());
            if (!editor)
                return;
            poll->stop();
            if (auto* close = editor->findChild<QPushButton*>(QStringLiteral("btnClose"))) {
                close->click();
                closed = true;
            } else {
                editor->reject();
            }
        });
        poll->start(10);
        QTest::mouseClick(e.btnGroup[size_t(i)], Qt::LeftButton);
        delete poll;
        ASSERT_TRUE(closed);
        EXPECT_EQ(list->currentData(), group);
    }
    e.btnSave->click();
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    Customer stored;
    ASSERT_TRUE(LoadCustomer(seq, stored));
    EXPECT_EQ(stored.group1, 3);
    EXPECT_EQ(stored.group2, 2);
}

// Another PC deleted the record while an editor had it, or before the editor
// loaded it: the save stores nothing, inserts nothing, says so and keeps the
// editor open with what was typed. The same for both editors of a record.
TEST_F(EditorTest, SavingARecordDeletedElsewhereStoresNothing)
{
    const QDate day(2024, 3, 15);
    // One editor as the user drives it: open, load the record into the fields, change it, save.
    struct Driver
    {
        std::shared_ptr<QWidget> window;
        std::function<void()> load;
        std::function<void(const QString&)> change;
        std::function<QString()> shown;
        std::function<void()> save;
    };
    const struct
    {
        const char* name;
        const char* table;
        std::function<qint64()> add;
        std::function<Driver(qint64)> open;
    } editors[] = {
        {"customer editor", "customer", [this] { return qint64(add(QStringLiteral("원래 고객"))); },
         [](qint64 seq) {
             auto e = std::make_shared<FBCust_save>();
             return Driver{e,
                           [e, seq] {
                               e->SetFormMode(2, nullptr, QString::number(seq));
                               e->show();
                           },
                           [e](const QString& text) { e->htField[0]->setText(text); },
                           [e] { return e->htField[0]->Text(); }, [e] { e->btnSave->click(); }};
         }},
        {"day editor", "schedules",
         [day] {
             EXPECT_EQ(shell::ExecSQL(QStringLiteral("INSERT INTO schedules (sdate, stime, note, hidden, cyclic) "
                                                     "VALUES (?, '', '원래 일정', 0, 0)"),
                                      {day.toString(Qt::ISODate)}),
                       1);
             return shell::LastIdentity();
         },
         [day](qint64 seq) {
             auto d = std::make_shared<schedules::FrmSchedule_sub>();
             d->SetDate(day, true); // lists the entry and starts a new one
             d->show();
             return Driver{d,
                           [d, seq] {
                               // a click on the listed row loads it
                               const QRect cell = d->spList->visualRect(d->spList->model()->index(0, 3));
                               QTest::mouseClick(d->spList->viewport(), Qt::LeftButton, {}, cell.center());
                               EXPECT_EQ(d->CurrentSeq(), seq);
                           },
                           [d](const QString& text) { d->txtMemo->setPlainText(text); },
                           [d] { return d->txtMemo->toPlainText(); },
                           [d] { QTest::mouseClick(d->btnSave, Qt::LeftButton); }};
         }},
    };
    for (const auto& editor : editors) {
        for (const bool beforeLoading : {false, true}) {
            SCOPED_TRACE(std::string(editor.name) + (beforeLoading ? ", deleted before loading" : ", deleted after"));
            const qint64 seq = editor.add();
            const QString table = QString::fromLatin1(editor.table);
            const long others = shell::CountRows(table) - 1;
            const auto deleteElsewhere = [&] {
                ASSERT_EQ(shell::ExecSQL(QStringLiteral("DELETE FROM %1 WHERE seq = ?").arg(table), {seq}), 1);
            };
            Driver driver = editor.open(seq);
            if (beforeLoading)
                deleteElsewhere();
            driver.load();
            if (!beforeLoading)
                deleteElsewhere();
            boxes.clear();
            driver.change(QStringLiteral("다른 PC가 지운 뒤"));
            driver.save();
            EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("수정된 내용이 없거나, 자료저장을 실패하였습니다.")});
            EXPECT_TRUE(driver.window->isVisible()) << "the editor keeps its input";
            EXPECT_EQ(driver.shown(), QStringLiteral("다른 PC가 지운 뒤"));
            EXPECT_EQ(shell::CountRows(table), others) << "nothing inserted";
        }
    }
}

TEST_F(EditorTest, EmptyNameIsRefusedAndHangulIsCutByBytes)
{
    auto e = open();
    EXPECT_FALSE(e->SaveRec());
    EXPECT_EQ(boxes.last().text, QStringLiteral("[고객명]은(는) 필수 입력 사항입니다."));
    EXPECT_EQ(CustomerCount(), 0);

    // 26 Hangul syllables are 52 bytes: leaving the name box cuts them to 25 (50 bytes).
    e->htField[0]->setFocus();
    e->htField[0]->txtBox()->insert(QString(26, QChar(0xAC00)));
    e->htField[1]->setFocus();
    QTest::qWait(10);
    EXPECT_EQ(e->htField[0]->Text(), QString(25, QChar(0xAC00)));
    EXPECT_EQ(boxes.last().title, QStringLiteral("입력길이 초과"));
    e->htField[0]->setText(QStringLiteral("0")); // "0" is a name
    EXPECT_TRUE(e->SaveRec());
    EXPECT_EQ(CustomerCount(), 1);
}

// Hangul typed through an input method past a box's byte limit: later
// syllables are refused and what was typed before stays, also when the
// input method passes key releases on between the syllables.
TEST_F(EditorTest, SyllablesComposedPastTheByteLimitAreRefused)
{
    auto e = open();
    const QList<QStringList> word{{"ㅅ", "시", "신"}, {"ㄱ", "규"}, {"ㄱ", "고"}, {"ㄱ", "개", "객"}}; // 신규고객
    const struct
    {
        const char* name;
        int field;
    } cases[] = {{"고객명", 0}, {"E-MAIL", 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        controls::HCText* box = e->htField[size_t(c.field)];
        ASSERT_EQ(box->MaxLength(), 50);
        box->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([box] { return box->txtBox()->hasFocus(); }));
        box->txtBox()->clear();
        testing_support::HangulTyping ime;
        for (int n = 0; n < 7; ++n) // 28 syllables, 56 bytes
            for (const QStringList& syllable : word) {
                ime.compose({syllable});
                QKeyEvent release(QEvent::KeyRelease, Qt::Key_R, Qt::NoModifier, QStringLiteral("r"));
                QApplication::sendEvent(QApplication::focusWidget(), &release);
            }
        ime.endWord();
        const QString kept = QStringLiteral("신규고객").repeated(6) + QStringLiteral("신"); // 50 bytes
        EXPECT_EQ(box->Text(), kept);
        boxes.clear();
        e->htField[size_t(c.field == 0 ? 1 : 0)]->setFocus();
        QTest::qWait(10);
        EXPECT_EQ(box->Text(), kept);
        EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    }
}

} // namespace

namespace {

TEST_F(EditorTest, ClickingADateBoxTakesTheFocusAndTakesTheDigits)
{
    auto e = open();
    e->htField[5]->setFocus();
    QLineEdit* birthday = e->hdField[0]->findChild<QLineEdit*>();
    ASSERT_NE(birthday, nullptr);
    QTest::mouseClick(birthday, Qt::LeftButton, {}, QPoint(10, birthday->height() / 2));
    EXPECT_EVENTUALLY(birthday->hasFocus());
    QTest::keyClick(birthday, Qt::Key_Home);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("19800315"));
    EXPECT_EQ(e->hdField[0]->Text(), QStringLiteral("1980-03-15"));
    EXPECT_EQ(e->htField[5]->Text(), QString());
}

} // namespace
