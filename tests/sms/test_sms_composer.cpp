// The composer against the SMS test server and a local database: the hand-over
// from the customer register, the send with its checks, the local log, what a
// failure leaves behind, the number entry, the 80-byte text, skins and menu.
#include "tests/sms/SmsWindowTest.h"

#include "controls/ImageButton.h"
#include "platform/core/SettingsStore.h"
#include "shell/db/DbConnection.h"
#include "shell/db/InstallSettings.h"
#include "shell/rules/modString.h"
#include "shell/rules/modVerifyRule.h"
#include "sms/ComposerHandOff.h"
#include "sms/SmsLocalLog.h"
#include "sms/SmsMsgStore.h"
#include "sms/ui/ComposerSend.h"
#include "sms/ui/FrmSMSRecentMsgs.h"
#include "sms/ui/SmsLoginSettings.h"
#include "sms/ui/SmsWindows.h"
#include "sms/ui/frmOrvane.h"
#include "sms/ui/frmSMSLogin.h"
#include "tests/support/HangulTyping.h"

#include <QClipboard>
#include <QDropEvent>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QWindow>

using namespace sms;
using sms_testing::SmsWindowTest;

namespace {

// Default sender number for compose(), so a test names its own only when the callback field is
// what it checks.
const QString kCallback = QStringLiteral("02-123-4567");

// Fixture for tests that drive the composer through its widgets. The window is a single instance:
// open() creates it, and the helpers reach it through frmOrvane::Instance(), so they must not run
// before open() or OpenComposer() has succeeded. What the user is told is read from boxes, what
// the service holds through admin, and what the register's database holds through local() and
// localText().
class ComposerTest : public SmsWindowTest
{
protected:
    void SetUp() override
    {
        SmsWindowTest::SetUp();
        // A fatal assertion in the base SetUp() returns from that function alone, so without this
        // check the windows would be registered on a half-built environment.
        if (HasFatalFailure())
            return;
        RegisterSmsWindows();
    }

    // The composer as the register's send command leaves it, logged in already.
    frmOrvane* open(const QStringList& numbers)
    {
        // Logging in first means OpenComposer() finds a login in place. Tests about the login
        // itself call OpenComposer() directly instead.
        logIn();
        // EXPECT is used because gtest's ASSERT macros return without a value and cannot stand in
        // a function that returns one. A failed opening therefore comes back as null, which
        // callers that go on using the pointer check with ASSERT_TRUE.
        EXPECT_TRUE(OpenComposer(numbers)) << boxTexts().toStdString();
        frmOrvane* composer = frmOrvane::Instance();
        EXPECT_TRUE(composer);
        return composer;
    }

    // Finds a child by object name and type. A wrong name or type records a failure and yields
    // null, so the names used here must match those the window gives its controls.
    template <typename W> W* part(const char* name)
    {
        W* w = frmOrvane::Instance()->findChild<W*>(QLatin1String(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    QString label(const char* name) { return part<QLabel>(name)->text(); }
    QStringList list() { return frmOrvane::Instance()->Recipients(); }

    // Replaces the whole text and the callback number. A completed send empties the text, so a
    // test that sends again must call this again; after a failed send the text is still there.
    void compose(const QString& text, const QString& callback = kCallback)
    {
        part<QPlainTextEdit>("txtText")->setPlainText(text);
        part<QLineEdit>("txtCallback")->setText(callback);
    }
    // QTest::mouseClick delivers the click synchronously, so the send and its boxes are over when
    // this returns. Answers to questions and statement hooks must be set up beforehand.
    void pressSend() { QTest::mouseClick(part<controls::ImageButton>("cImgSubmit"), Qt::LeftButton); }

    // Numbers waiting in the service's queue, in ascending order and not in the order of sending.
    // Expected lists compared with this must be ascending too. Duplicates are kept, which lets a
    // test notice a number that was sent twice.
    QStringList queuedTo()
    {
        QStringList numbers;
        sms::RecordsetPtr rs = admin->rows(QStringLiteral("SELECT RCV_PHN_ID FROM dorori_sms ORDER BY RCV_PHN_ID"));
        for (; rs && !rs->isEOF(); rs->moveNext())
            numbers << rs->text(0);
        return numbers;
    }

    // Sends; the second message's COMMIT runs, its answer is lost and no new
    // connection can be made (the account stays locked).
    void sendLosingTheSecondCommitsAnswer()
    {
        // The counter lives in the lambda and goes up only for a COMMIT seen after it ran, thanks
        // to the short-circuit order of the condition. The first COMMIT makes it 1 and passes; the
        // second makes it 2 and falls through to the kill. By then the server has stored the
        // second message, so the two sides disagree about it.
        cMySQL::SetStatementHookForTests(
            [this, commits = 0](cMySQL& m, const QByteArray& sql, cMySQL::Stage stage) mutable {
                if (stage != cMySQL::Stage::After || !sql.startsWith("COMMIT") || ++commits != 2)
                    return true;
                admin->kill(m.thread_id());
                lockAccount(true);
                return false;
            });
        pressSend();
        // The hook is static and this one captures the fixture, so it has to go before later sends
        // or the fixture's end.
        cMySQL::SetStatementHookForTests({});
    }

    // Focus tests need an active window, because QApplication::focusWidget() stays null while none
    // of the program's windows is active. The ASSERT leaves this helper alone; the calling test
    // runs on.
    void activate(QWidget* w)
    {
        w->show();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
};

// Runs the whole path without open(), since open() would log in first and the automatic login
// would not be exercised. Three numbers are handed over, but just two belong to customers, which
// separates what the service queues (3) from what the local log records (2). A third customer who
// is not addressed shows that stamps do not spread.
TEST_F(ComposerTest, MarkedCustomersAreHandedOverLoggedInAndSentWithTheLocalLog)
{
    const long kim = addCustomer(QStringLiteral("김철수"), QStringLiteral("010-1111-2222"));
    const long lee = addCustomer(QStringLiteral("이영희"), QStringLiteral("010-3333-4444"));
    const long other = addCustomer(QStringLiteral("박민수"), QStringLiteral("010-9999-0000"));
    // A remembered automatic login: the dialog logs in by itself.
    platform::SaveSetting(shell::g_sAppTitle, kSmsLoginSection, QStringLiteral("LoginID"),
                          QLatin1String(sms_testing::kUser));
    ASSERT_TRUE(StoreRememberedPassword(QLatin1String(sms_testing::kUserPw)));
    SetAutoLogin(true);

    // The register stores numbers with dashes while the hand-over passes bare digits. The log
    // checks further down prove that the two forms are matched.
    ASSERT_TRUE(
        OpenComposer({QStringLiteral("01011112222"), QStringLiteral("01033334444"), QStringLiteral("01055556666")}))
        << boxTexts().toStdString();
    frmOrvane* composer = frmOrvane::Instance();
    ASSERT_TRUE(composer);
    EXPECT_EQ(shell::g_sSMSLoginID, QStringLiteral("tester"));
    EXPECT_EQ(composer->windowTitle(), QStringLiteral("문자 보내기 - tester"));
    EXPECT_EQ(label("lblRestCnt"), QStringLiteral("1000"));
    EXPECT_EQ(label("lblCountTelNo"), QStringLiteral("3명"));

    compose(QStringLiteral("안녕하세요\n예약 확인 바랍니다."));
    // Bytes in the Korean code page: five syllables at 2 each give 10, the line break counts 2
    // because it is sent as CR LF, eight syllables and two spaces give 18, and the full stop 1,
    // together 31.
    EXPECT_EQ(label("lblCountByte"), QString::number(10 + 2 + 18 + 1));
    pressSend();

    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("3건이 접수되었습니다.")});
    EXPECT_EQ(queued(), 3);
    // 1000 less one per message. The server's count and the label are checked separately because
    // the window keeps its own figure, which could drift from the server's.
    EXPECT_EQ(restcnt(), 997);
    EXPECT_EQ(label("lblRestCnt"), QStringLiteral("997"));
    // The doubled backslashes put \r\n into the SQL as escape sequences, and MySQL turns them into
    // the two control characters inside the string literal.
    EXPECT_EQ(admin->count(QStringLiteral("SELECT COUNT(*) FROM dorori_sms WHERE SND_MSG = "
                                          "'안녕하세요\\r\\n예약 확인 바랍니다.'")),
              3); // line breaks go out as CR LF
    // Registered numbers only, stamped with the server's date and time.
    EXPECT_EQ(local(QStringLiteral("SELECT COUNT(*) FROM smslist")), 2);
    // The log holds the number in its dashed form although the recipient list had digits, and the
    // time to the minute. Each customer code is paired with its own number, so swapped codes would
    // not match.
    EXPECT_EQ(
        local(QStringLiteral("SELECT COUNT(*) FROM smslist WHERE sdate = '2026-01-05' AND stime = '09:30' AND "
                             "((ccode = ? AND hpno = '010-1111-2222') OR (ccode = ? AND hpno = '010-3333-4444'))"),
              {qlonglong(kim), qlonglong(lee)}),
        2);
    EXPECT_EQ(localText(QStringLiteral("SELECT lastsms FROM customer WHERE seq = ?"), {qlonglong(kim)}),
              QStringLiteral("2026-01-05"));
    EXPECT_EQ(localText(QStringLiteral("SELECT lastsms FROM customer WHERE seq = ?"), {qlonglong(other)}), QString());
    // The recent list stores the text as it was sent, with CR LF, while the edit box works with a
    // bare line feed.
    EXPECT_EQ(ReadMsgList(kRecentMsgSection), QStringList{QStringLiteral("안녕하세요\r\n예약 확인 바랍니다.")});
    EXPECT_TRUE(part<QPlainTextEdit>("txtText")->toPlainText().isEmpty());
    EXPECT_EQ(label("lblCountByte"), QStringLiteral("0"));
    EXPECT_EQ(list().size(), 3); // kept for a further message
}

// The limit counts encoded bytes, not characters, so the cut can fall inside a two-byte unit. A
// unit that does not fit whole is replaced by a space instead of being split.
TEST_F(ComposerTest, TheTextIsCutAt80BytesOfTheKoreanCodePage)
{
    open({});
    QString hangul40;
    // Forty different syllables from the start of Unicode's Hangul block, each 2 bytes in the code
    // page, so the string is exactly 80 bytes.
    for (int i = 0; i < 40; ++i)
        hangul40 += QChar(0xAC00 + i);
    // Row 1 is 1 + 80 = 81 bytes: 39 syllables reach 79, and the last byte cannot hold half a
    // syllable, so it becomes a space. Row 2 fits exactly and stays untouched. In row 5 the 79
    // letters leave one byte for a two-byte line break, which likewise becomes a space. Row 4
    // counts 2 + 2 + 2 = 6.
    const struct
    {
        QString given;
        QString kept;
        int bytes;
    } cases[] = {
        {QStringLiteral("a") + hangul40, QStringLiteral("a") + hangul40.left(39) + QLatin1Char(' '), 80},
        {hangul40, hangul40, 80},
        {QString(200, QLatin1Char('x')), QString(80, QLatin1Char('x')), 80},
        {QStringLiteral("가\n나"), QStringLiteral("가\n나"), 6},
        {QString(79, QLatin1Char('y')) + QStringLiteral("\n"), QString(79, QLatin1Char('y')) + QLatin1Char(' '), 80},
    };
    for (const auto& c : cases) {
        frmOrvane::Instance()->SetMessageText(c.given);
        auto* box = part<QPlainTextEdit>("txtText");
        EXPECT_EQ(box->toPlainText(), c.kept) << c.given.toStdString();
        EXPECT_EQ(label("lblCountByte"), QString::number(c.bytes)) << c.given.toStdString();
        // Rewriting the text of a QPlainTextEdit puts the cursor back at the start, so a user
        // typing past the limit would go on in front of the message. After a cut the cursor has to
        // stand at the end.
        if (c.kept != c.given) {
            EXPECT_EQ(box->textCursor().position(), c.kept.size());
        }
    }
}

// Each row breaks one condition and expects a single box, no queued message and an unchanged
// recipient list. The rows also fix an order among the checks: too low a count is reported before
// the question about numbers that are not mobile.
TEST_F(ComposerTest, EachCheckRefusesTheSendAndSendsNothing)
{
    const QStringList three = {QStringLiteral("01011112222"), QStringLiteral("01033334444"),
                               QStringLiteral("01055556666")};
    // In the row about the mobile-number question the list has three entries, two of them mobile,
    // and 2 are left. The refusal shows that the count is compared with the full list, before
    // unsuitable numbers are dropped. The row with -3 guards against a negative count being taken
    // for a large one.
    const struct
    {
        const char* name;
        QStringList numbers;
        QString text;
        QString callback;
        // Runs once the composer is open and logged in, so it stands for something that changed
        // behind the window's back. Left empty where the input alone causes the refusal.
        std::function<void(sms_testing::Admin&)> before;
        QString box;
        // Object name of the field that must receive the focus, or null where no field could cure
        // the problem.
        const char* focus;
    } cases[] = {
        {"maintenance window", three, QStringLiteral("hi"), kCallback,
         [](sms_testing::Admin& a) {
             // The clock moves after the login, so the composer opens normally and it is the send
             // that meets the maintenance hours.
             a.exec(sms_testing::FixedClock(QStringLiteral("2026-01-05 07:35:00")));
             SMS_End(); // the next connection sees the new clock; the login stays
             ASSERT_TRUE(SMS_Start());
         },
         QStringLiteral("죄송합니다. 지금은 서버점검 시간입니다."), nullptr},
        {"count spent by another PC since the login", three, QStringLiteral("hi"), kCallback,
         [](sms_testing::Admin& a) { a.exec(QStringLiteral("UPDATE smsuser SET restcnt = 2")); },
         QStringLiteral("잔량이 부족합니다. 충전후 사용하세요.\r\n문의: 1544-5318"), nullptr},
        {"balance before the mobile-number question",
         {QStringLiteral("0212345678"), QStringLiteral("01011112222"), QStringLiteral("01033334444")},
         QStringLiteral("hi"),
         kCallback,
         [](sms_testing::Admin& a) { a.exec(QStringLiteral("UPDATE smsuser SET restcnt = 2")); },
         QStringLiteral("잔량이 부족합니다. 충전후 사용하세요.\r\n문의: 1544-5318"),
         nullptr},
        {"count driven below 0 by another PC", three, QStringLiteral("hi"), kCallback,
         [](sms_testing::Admin& a) { a.exec(QStringLiteral("UPDATE smsuser SET restcnt = -3")); },
         QStringLiteral("잔량이 부족합니다. 충전후 사용하세요.\r\n문의: 1544-5318"), nullptr},
        {"account no longer on the server", three, QStringLiteral("hi"), kCallback,
         [](sms_testing::Admin& a) { a.exec(QStringLiteral("DELETE FROM smsuser")); },
         QStringLiteral("잔여건수를 확인할 수 없습니다."), nullptr},
        {"blank text", three, QStringLiteral("   "), kCallback, {}, QStringLiteral("메시지를 입력하세요."), "txtText"},
        {"blank callback",
         three,
         QStringLiteral("hi"),
         QStringLiteral(" "),
         {},
         QStringLiteral("보내는 사람을 입력하세요."),
         "txtCallback"},
        {"no recipients",
         {},
         QStringLiteral("hi"),
         kCallback,
         {},
         QStringLiteral("받는 사람을 입력하세요."),
         "txtDestAddr"},
        {"a character the code page lacks",
         three,
         QStringLiteral("웃어요 \U0001F600"),
         kCallback,
         {},
         QStringLiteral("메시지에 문자로 보낼 수 없는 글자(\U0001F600"),
         "txtText"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows change the count, the clock or delete the account, so each one starts from fresh
        // data. The clock is set before open() so that the login already runs under it.
        resetDatabase();
        admin->exec(sms_testing::FixedClock(QStringLiteral("2026-01-05 09:30:15")));
        frmOrvane* composer = open(c.numbers);
        ASSERT_TRUE(composer);
        compose(c.text, c.callback);
        if (c.before)
            c.before(*admin);
        // Drops whatever was shown while opening, because the checks below count the boxes of the
        // send alone.
        boxes.clear();
        pressSend();
        ASSERT_FALSE(boxes.shown().isEmpty());
        // Compared by its beginning, since some messages continue after the part given in the
        // table; the one about an unsendable character stops inside an open bracket.
        EXPECT_TRUE(boxes.shown().first().text.startsWith(c.box)) << boxTexts().toStdString();
        EXPECT_EQ(boxes.shown().size(), 1) << boxTexts().toStdString();
        EXPECT_EQ(queued(), 0);
        EXPECT_EQ(list(), c.numbers);
        if (c.focus) {
            // QWidget::focusWidget() names the child that last took the focus within this window,
            // so the check holds even if the window is not active.
            EXPECT_EQ(composer->focusWidget(), composer->findChild<QWidget*>(QLatin1String(c.focus)));
        }
        composer->close();
        // Closing leaves the deletion to a deferred event, and processEvents() would not deliver
        // that here. Sending it explicitly makes Instance() null, so the next row opens a new
        // window instead of reusing this one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Used for both ways of running out: the check before a send starts, and a count that is used up
// while the messages are going out.
const QString kNoCountLeft = QStringLiteral("잔량이 부족합니다. 충전후 사용하세요.\r\n문의: 1544-5318");

// Pins the boundary with 3 left. Three recipients pass and bring the count to 0. Four are refused
// as a whole: nothing is queued and 3 remain, so the send does not serve the first three and then
// stop.
TEST_F(ComposerTest, TheCountCheckLetsExactlyAsManyRecipientsAsAreLeft)
{
    const QStringList four = {QStringLiteral("01011112222"), QStringLiteral("01033334444"),
                              QStringLiteral("01055556666"), QStringLiteral("01077778888")};
    const struct
    {
        const char* name;
        QStringList numbers;
        QString box;
        QStringList queued;
        long left;
    } cases[] = {
        {"as many recipients as are left", four.mid(0, 3), QStringLiteral("3건이 접수되었습니다."), four.mid(0, 3), 0},
        {"one recipient more", four, kNoCountLeft, {}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetDatabase();
        admin->exec(sms_testing::FixedClock(QStringLiteral("2026-01-05 09:30:15")));
        // Set before the login, so the composer starts out knowing 3 and the label is right even
        // in the row where nothing is sent.
        admin->exec(QStringLiteral("UPDATE smsuser SET restcnt = 3"));
        frmOrvane* composer = open(c.numbers);
        ASSERT_TRUE(composer);
        compose(QStringLiteral("hi"));
        boxes.clear();
        pressSend();
        EXPECT_EQ(boxes.texts(), QStringList{c.box});
        EXPECT_EQ(queuedTo(), c.queued);
        EXPECT_EQ(restcnt(), c.left);
        EXPECT_EQ(label("lblRestCnt"), QString::number(c.left));
        composer->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The check before a send cannot see what another PC takes a moment later, so the count must hold
// for each message as well. The test lets the second PC send in the middle of the first one's
// send, at a chosen transaction, instead of relying on threads and timing.
TEST_F(ComposerTest, TwoPcsSendingOnOneAccountAtOnceNeverOverdrawIt)
{
    const QStringList five = {QStringLiteral("01011110001"), QStringLiteral("01011110002"),
                              QStringLiteral("01011110003"), QStringLiteral("01011110004"),
                              QStringLiteral("01011110005")};
    // With 5 left, the second row works like this: three messages go out here and 2 remain, the
    // other PC sends its two just before the fourth transaction starts, and the fourth message
    // finds 0. In the first row the other PC takes all 5 before the first transaction, so nothing
    // is sent from here.
    const struct
    {
        const char* name;
        int otherStartsAt;        // the other PC sends while this PC's message of this number goes out
        QStringList otherNumbers; // its list: it has passed its own count check as well
        int sentHere;             // this PC's messages queued before no count was left
    } cases[] = {
        {"both pass the check with 5 left and send 5",
         1,
         {QStringLiteral("01022220001"), QStringLiteral("01022220002"), QStringLiteral("01022220003"),
          QStringLiteral("01022220004"), QStringLiteral("01022220005")},
         0},
        {"the other PC takes the last 2 after 3 went out here",
         4,
         {QStringLiteral("01022220001"), QStringLiteral("01022220002")},
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetDatabase();
        admin->exec(sms_testing::FixedClock(QStringLiteral("2026-01-05 09:30:15")));
        admin->exec(QStringLiteral("UPDATE smsuser SET restcnt = 5"));
        frmOrvane* composer = open(five);
        ASSERT_TRUE(composer);
        compose(QStringLiteral("hi"));
        // SMS_SelectPcForTests() switches which PC's connection and login the SMS functions use.
        // The second PC logs in while 5 are still left, then PC 0 is selected again so that the
        // composer works on its own connection.
        SMS_SelectPcForTests(1);
        startAndLogIn();
        SMS_SelectPcForTests(0);
        // Kept for the hook, which sees the statements of both connections and must count those of
        // this PC alone.
        cMySQL* here = SMS_Connection();
        boxes.clear();
        SendOutcome other;
        cMySQL::SetStatementHookForTests(
            [&, transactions = 0, running = false](cMySQL& m, const QByteArray& sql, cMySQL::Stage stage) mutable {
                // Counts the transactions this PC is about to start. The running flag is tested
                // first because the nested send below issues statements that enter this same hook;
                // it is not cleared, so the other PC sends once.
                if (running || &m != here || stage != cMySQL::Stage::Before || !sql.startsWith("START") ||
                    ++transactions != c.otherStartsAt)
                    return true;
                running = true;
                SMS_SelectPcForTests(1);
                other = SendToRecipients(c.otherNumbers, QStringLiteral("hi"), kCallback);
                // Must be switched back before returning, or the rest of the interrupted send
                // would use the other PC's connection.
                SMS_SelectPcForTests(0);
                return true;
            });
        pressSend();
        cMySQL::SetStatementHookForTests({});
        // The second PC's connection can be ended only while that PC is selected; afterwards PC 0
        // is current again for the checks and the next row.
        SMS_SelectPcForTests(1);
        SMS_End();
        SMS_SelectPcForTests(0);

        EXPECT_TRUE(other.complete);
        // Both PCs share the recorded boxes. The first is the other PC's success, hence its number
        // of recipients, and the second is this PC running out. The three messages sent here in
        // the second row get no success box, as the send did not complete.
        EXPECT_EQ(boxes.texts(),
                  (QStringList{QStringLiteral("%1건이 접수되었습니다.").arg(c.otherNumbers.size()), kNoCountLeft}));
        EXPECT_EQ(restcnt(), 0);
        // Simple concatenation matches the sorted result because this PC's numbers begin with 0101
        // and the other's with 0102.
        EXPECT_EQ(queuedTo(), (five.mid(0, c.sentHere) + c.otherNumbers));
        EXPECT_EQ(list(), five.mid(c.sentHere)); // what went out stays sent, the rest waits for a charge
        EXPECT_EQ(label("lblRestCnt"), QStringLiteral("0"));
        composer->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Covers both answers to the question and the case where agreeing leaves nobody. The answer has to
// be queued before the click, as the question is asked during the send.
TEST_F(ComposerTest, NumbersThatAreNotMobileAreDroppedOnlyWhenTheUserAgrees)
{
    const QStringList mixed = {QStringLiteral("0212345678"), QStringLiteral("01011112222"),
                               QStringLiteral("0311234567"), QStringLiteral("01033334444")};
    open(mixed);
    compose(QStringLiteral("hi"));
    boxes.answer({shell::vbNo});
    pressSend();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.last().buttons, shell::MsgButtons::YesNo);
    // No is the default, so a hasty Enter neither sends nor alters the list. The example in the
    // text is the first number that is not mobile.
    EXPECT_EQ(boxes.last().defaultButton, shell::vbNo);
    EXPECT_TRUE(boxes.last().text.startsWith(
        QStringLiteral("받는사람 목록중에 휴대폰번호 형식이 아닌 것이 포함되어 있습니다.(예:0212345678)\r\n")));
    EXPECT_EQ(queued(), 0);
    EXPECT_EQ(list(), mixed);

    boxes.clear();
    boxes.answer({shell::vbYes});
    pressSend();
    EXPECT_EQ(boxes.shown().size(), 2); // asked once for both
    EXPECT_EQ(boxes.last().text, QStringLiteral("2건이 접수되었습니다."));
    // Agreeing removes the two other numbers from the list for good, which is why the label falls
    // from four to 2.
    EXPECT_EQ(queuedTo(), (QStringList{QStringLiteral("01011112222"), QStringLiteral("01033334444")}));
    EXPECT_EQ(label("lblCountTelNo"), QStringLiteral("2명"));

    // The only number is dropped after Yes, so the check for an empty list has to come after the
    // dropping as well; otherwise this would end as a send to nobody.
    frmOrvane::Instance()->SetRecipients({QStringLiteral("0212345678")});
    compose(QStringLiteral("hi"));
    boxes.clear();
    boxes.answer({shell::vbYes});
    pressSend();
    EXPECT_EQ(boxes.last().text, QStringLiteral("받는 사람을 입력하세요."));
    EXPECT_EQ(label("lblCountTelNo"), QStringLiteral("0명"));
}

// Each recipient is a unit of its own: a failure undoes that one message, keeps those before it
// and does not try those after it. Served numbers leave the list as part of this, so pressing send
// again is the way to continue and cannot reach anyone twice.
TEST_F(ComposerTest, AFailureAtTheThirdRecipientKeepsTheFirstTwoAndTheNextSendGoesOnlyToTheRest)
{
    QStringList numbers;
    for (int i = 1; i <= 4; ++i) {
        numbers << QStringLiteral("0101234000%1").arg(i);
        addCustomer(QStringLiteral("고객%1").arg(i), QStringLiteral("010-1234-000%1").arg(i));
    }
    open(numbers);
    compose(QStringLiteral("예약 안내"));
    // The trigger counts the rows already queued, so inserts one and two pass and the third is
    // refused. SQLSTATE 45000 raised by SIGNAL reaches the client as MySQL error 1644 with the
    // given text, which is what the first box shows.
    admin->exec(QStringLiteral("CREATE TRIGGER fail_insert BEFORE INSERT ON dorori_sms FOR EACH ROW "
                               "IF (SELECT COUNT(*) FROM dorori_sms) >= 2 THEN "
                               "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'queue full'; END IF"));
    pressSend();
    EXPECT_EQ(boxes.texts(),
              (QStringList{QStringLiteral("Error 1644 (queue full)"), QStringLiteral("메시지 전송을 실패했습니다."),
                           QStringLiteral("전송을 실패하였습니다.")}));
    EXPECT_EQ(queuedTo(), numbers.mid(0, 2));
    // 1000 - 2: the count taken for the third message was given back together with its refused
    // insert.
    EXPECT_EQ(restcnt(), 998);
    EXPECT_EQ(label("lblRestCnt"), QStringLiteral("998"));
    EXPECT_EQ(local(QStringLiteral("SELECT COUNT(*) FROM smslist")), 2);
    EXPECT_EQ(list(), numbers.mid(2)); // the served recipients left the list
    EXPECT_EQ(part<QListWidget>("lstTelNo")->currentRow(), 0);
    EXPECT_EQ(part<QPlainTextEdit>("txtText")->toPlainText(), QStringLiteral("예약 안내"));
    // A text enters the recent list after a complete send, so a failed attempt leaves neither an
    // entry nor an emptied edit box.
    EXPECT_TRUE(ReadMsgList(kRecentMsgSection).isEmpty());

    admin->exec(QStringLiteral("DROP TRIGGER fail_insert"));
    boxes.clear();
    // No compose() in between: the text left by the failed attempt and the shortened list are what
    // this press sends.
    pressSend();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("2건이 접수되었습니다.")});
    EXPECT_EQ(queuedTo(), numbers); // each number once
    EXPECT_EQ(restcnt(), 996);
    // Four distinct numbers show that the log spans both attempts, two rows from each.
    EXPECT_EQ(local(QStringLiteral("SELECT COUNT(DISTINCT hpno) FROM smslist")), 4);
}

// The log is written after the fact, so trouble with it must not stop or repeat messages the
// service has accepted. The user learns which recipients are absent from it. The third number
// belongs to no customer, so it is neither logged nor reported, and the box speaks of one
// recipient.
TEST_F(ComposerTest, ALocalLogThatCannotBeWrittenIsToldOnceAndTheSendGoesOn)
{
    const long kim = addCustomer(QStringLiteral("김철수"), QStringLiteral("010-1111-2222"));
    const long lee = addCustomer(QStringLiteral("이영희"), QStringLiteral("010-3333-4444"));
    open({QStringLiteral("01011112222"), QStringLiteral("01033334444"), QStringLiteral("01055556666")});
    compose(QStringLiteral("hi"));
    // Kim's stamp cannot be written: his row goes with it, Lee's trace stays.
    ASSERT_EQ(shell::ExecSQL(QStringLiteral("CREATE TRIGGER no_stamp BEFORE UPDATE ON customer WHEN NEW.seq = %1 "
                                            "BEGIN SELECT RAISE(ABORT, 'stamp locked'); END")
                                 .arg(kim)),
              0);
    pressSend();
    // The report about the log comes before the result of the send, which still counts all three
    // messages.
    ASSERT_EQ(boxes.shown().size(), 2) << boxTexts().toStdString();
    EXPECT_EQ(boxes.shown().first().text,
              QStringLiteral("1건은 전송되었으나 발송내역을 기록하지 못했습니다.\r\n\r\nstamp locked\r\n\r\n"
                             "발송내역에 없는 받는사람: 01011112222"));
    EXPECT_EQ(boxes.last().text, QStringLiteral("3건이 접수되었습니다."));
    EXPECT_EQ(queued(), 3);
    EXPECT_EQ(local(QStringLiteral("SELECT COUNT(*) FROM smslist WHERE ccode = ?"), {qlonglong(kim)}), 0);
    EXPECT_EQ(local(QStringLiteral("SELECT COUNT(*) FROM smslist WHERE ccode = ?"), {qlonglong(lee)}), 1);
    EXPECT_EQ(localText(QStringLiteral("SELECT lastsms FROM customer WHERE seq = ?"), {qlonglong(lee)}),
              QStringLiteral("2026-01-05"));
}

// Two ways to fail: a port where no connection is made, then a reachable server with the login
// dialog cancelled. Both must end with OpenComposer() returning false and no instance left, or a
// later call would find a window without a login.
TEST_F(ComposerTest, AComposerThatCannotConnectOrLogInCloses)
{
    writeSettings(QStringLiteral("127.0.0.1"), 1, info.password);
    EXPECT_FALSE(OpenComposer({QStringLiteral("01011112222")}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(frmOrvane::Instance());
    EXPECT_FALSE(boxes.shown().isEmpty());

    writeSettings(QStringLiteral("127.0.0.1"), info.port, info.password);
    // Registered before the call because the dialog runs inside OpenComposer(), which returns only
    // once the login has been decided.
    onNextDialog<frmSMSLogin>([](frmSMSLogin* login) { login->reject(); });
    EXPECT_FALSE(OpenComposer({QStringLiteral("01011112222")}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(frmOrvane::Instance());
    EXPECT_TRUE(shell::g_sSMSLoginID.isEmpty());
}

// Follows one entry through its three ends: Enter on the bare hint, Enter on a number, and leaving
// the field. The focus moves to the list after the first number but stays for later ones, so that
// several can be typed in a row.
TEST_F(ComposerTest, TheNumberEntryTakesDigitsAndAddsThemOnEnterOrWhenLeft)
{
    frmOrvane* composer = open({});
    activate(composer);
    auto* entry = part<QLineEdit>("txtDestAddr");
    auto* numbers = part<QListWidget>("lstTelNo");
    entry->setFocus();
    QTest::keyClick(entry, Qt::Key_Return); // the hint is not a number
    // The focus moves after the key event has been handled, so the test has to wait for it instead
    // of checking at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == numbers; }));
    EXPECT_TRUE(list().isEmpty());

    entry->setFocus();
    QApplication::processEvents(); // the hint is selected, so typing replaces it
    // The dash and the letter are dropped as they are typed, leaving 010, 12 and 34 joined.
    QTest::keyClicks(entry, QStringLiteral("010-12a34"));
    EXPECT_EQ(entry->text(), QStringLiteral("0101234"));
    QTest::keyClick(entry, Qt::Key_Return);
    EXPECT_EQ(list(), QStringList{QStringLiteral("0101234")});
    EXPECT_EQ(label("lblCountTelNo"), QStringLiteral("1명"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == numbers; })); // the first number moves on

    entry->setFocus();
    QTest::keyClicks(entry, QStringLiteral("0105"));
    QTest::keyClick(entry, Qt::Key_Return);
    // Nothing is expected to happen here, so there is no condition to wait for; the pause gives a
    // wrongly scheduled focus change the time to show itself.
    QTest::qWait(20);
    EXPECT_EQ(QApplication::focusWidget(), entry); // a further number stays for the next
    QTest::keyClicks(entry, QStringLiteral("0105"));
    part<QLineEdit>("txtCallback")->setFocus(); // leaving adds it, duplicates allowed
    EXPECT_EQ(list(), (QStringList{QStringLiteral("0101234"), QStringLiteral("0105"), QStringLiteral("0105")}));
    EXPECT_EQ(label("lblCountTelNo"), QStringLiteral("3명"));

    // Deleting the last of three rows moves the selection up to row 1. Deleting row 0 leaves a
    // selected row behind, so pressing Delete twice in a row empties the list without another
    // selection.
    numbers->setCurrentRow(2);
    QTest::keyClick(numbers, Qt::Key_Delete);
    EXPECT_EQ(list().size(), 2);
    EXPECT_EQ(numbers->currentRow(), 1);
    numbers->setCurrentRow(0);
    QTest::keyClick(numbers, Qt::Key_Delete);
    QTest::keyClick(numbers, Qt::Key_Delete);
    EXPECT_TRUE(list().isEmpty());
    EXPECT_EQ(label("lblCountTelNo"), QStringLiteral("0명"));
}

// Only digits reach the number entry, whatever way the text comes (an input
// method's commit, a paste by keys or by the middle button, a drop), the hint
// is never part of a number, and the list takes digits only.
TEST_F(ComposerTest, OnlyDigitsReachTheNumberEntryByAnyWayOfInput)
{
    frmOrvane* composer = open({});
    activate(composer);
    auto* entry = part<QLineEdit>("txtDestAddr");
    // The input is an action and not a text, because each way of entering reaches the widget
    // through a different event. A filter on key presses alone would pass the typing tests and
    // fail here.
    struct Case
    {
        const char* name;
        std::function<void()> input;
        QString expected;
    };
    const Case cases[] = {
        {"an input method's commit after digits",
         [&] {
             QTest::keyClicks(entry, QStringLiteral("012"));
             testing_support::HangulTyping ime;
             // A syllable composed from a consonant arrives as an input method event. The digits
             // typed before it must survive while the syllable is discarded.
             ime.compose({{"ㄱ", "가"}});
             ime.endWord();
         },
         QStringLiteral("012")},
        {"Ctrl+V",
         [&] {
             QApplication::clipboard()->setText(QStringLiteral("홍길동 010-1234-5678"));
             QTest::keyClick(entry, Qt::Key_V, Qt::ControlModifier);
         },
         QStringLiteral("01012345678")},
        {"a drop",
         [&] {
             QMimeData data;
             data.setText(QStringLiteral("가 010 9999 나"));
             // The enter event goes first, as in a real drag; both are sent straight to the
             // widget, so no pointer has to move.
             QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(entry, &enter);
             QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(entry, &drop);
         },
         QStringLiteral("0109999")},
        {"digits typed over a part of the hint",
         [&] {
             entry->setText(QStringLiteral("여기에 번호입력"));
             // Positions 4 to 7 are the second word; the first word and the space stay unselected.
             // Typing replaces just the selection, so the remaining part of the hint has to be
             // removed separately.
             entry->setSelection(4, 4); // a double-click on its second word
             QTest::keyClicks(entry, QStringLiteral("01099998888"));
         },
         QStringLiteral("01099998888")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Adding the first number moves the focus to the list, so each row has to take it back
        // before it acts.
        entry->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == entry; }));
        QApplication::processEvents(); // the hint is selected
        c.input();
        EXPECT_EQ(entry->text(), c.expected);
        QTest::keyClick(entry, Qt::Key_Return);
        // The number added last is compared, since the list grows from row to row. The first row
        // also shows that a short number such as 012 is accepted.
        EXPECT_EQ(list().isEmpty() ? QString() : list().last(), c.expected);
    }
    // A selection clipboard exists on some platforms only, X11 being the usual one; elsewhere the
    // middle button does not paste and the step is skipped.
    if (QApplication::clipboard()->supportsSelection()) {
        SCOPED_TRACE("a middle click");
        entry->setFocus();
        entry->clear();
        QApplication::clipboard()->setText(QStringLiteral("010 5555 가"), QClipboard::Selection);
        QTest::mouseClick(entry, Qt::MiddleButton, {}, QPoint(5, 5));
        EXPECT_EQ(entry->text(), QStringLiteral("0105555"));
    }
    // A last sweep over what the rows have added: a number that equals its own digits contains
    // nothing else.
    for (const QString& number : list())
        EXPECT_EQ(shell::DigitsOnly(number), number);
}

// The next skin is worked out from the stored value, not from the one shown. The stored 7 shows
// this: it is out of range, so skin 1 appears, and a press leaves 1 where counting from the shown
// skin would give 2. A stored 4 wraps to 1, and without a stored value the composer starts with 3.
TEST_F(ComposerTest, TheSkinButtonCountsOnFromTheStoredValue)
{
    const QString app = shell::g_sAppTitle, section = QStringLiteral("SMSConfig"), key = QStringLiteral("스킨");
    const struct
    {
        const char* stored;
        int shown;
        const char* afterPress;
    } cases[] = {{nullptr, 3, "4"}, {"4", 4, "1"}, {"7", 1, "1"}, {"1", 1, "2"}};
    for (const auto& c : cases) {
        // Null stands for a key that does not exist, which differs from a stored empty value.
        if (c.stored)
            platform::SaveSetting(app, section, key, QLatin1String(c.stored));
        frmOrvane* composer = open({});
        EXPECT_EQ(composer->Skin(), c.shown) << c.stored;
        QTest::mouseClick(part<controls::ImageButton>("cImgSkin"), Qt::LeftButton);
        EXPECT_EQ(platform::GetSetting(app, section, key), QLatin1String(c.afterPress));
        EXPECT_EQ(composer->Skin(), QString::fromLatin1(c.afterPress).toInt());
        composer->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The key lives in the settings and outlives the window, so it is removed before the next
        // row.
        platform::UserSettings().deleteKey(app, section, key);
    }
}

// The number is stored with each keystroke: one typed 5 is in the settings at once, with no send
// and no closing of the window in between.
TEST_F(ComposerTest, TheCallbackNumberIsRememberedWhileTheWindowIsShown)
{
    platform::SaveSetting(shell::g_sAppTitle, QStringLiteral("SMSConfig"), QStringLiteral("최근회신번호"),
                          QStringLiteral("031-555-1234"));
    frmOrvane* composer = open({});
    auto* callback = part<QLineEdit>("txtCallback");
    EXPECT_EQ(callback->text(), QStringLiteral("031-555-1234"));
    activate(composer);
    callback->setFocus();
    QTest::keyClick(callback, Qt::Key_5);
    EXPECT_EQ(platform::GetSetting(shell::g_sAppTitle, QStringLiteral("SMSConfig"), QStringLiteral("최근회신번호")),
              QStringLiteral("031-555-12345"));
}

// Goes through the options menu by choosing entries by their text. The menu is built anew on each
// call, so its entries reflect the settings of that moment.
TEST_F(ComposerTest, TheOptionsMenuOffersWhatApplies)
{
    frmOrvane* composer = open({});
    const auto items = [composer] {
        // buildOptionsMenu() hands the menu over to the caller, so it is deleted when the lambda
        // ends.
        std::unique_ptr<QMenu> menu(composer->buildOptionsMenu());
        QStringList texts;
        for (QAction* a : menu->actions())
            if (!a->isSeparator())
                texts << a->text();
        return texts;
    };
    // A text that is not found triggers nothing and reports nothing; the checks after each call
    // are what reveal it.
    const auto choose = [composer](const QString& item) {
        std::unique_ptr<QMenu> menu(composer->buildOptionsMenu());
        for (QAction* a : menu->actions())
            if (a->text() == item)
                a->trigger();
    };
    EXPECT_EQ(items(), (QStringList{QStringLiteral("SMS 비밀번호 변경"), QStringLiteral("내 문자함에 추가"),
                                    QStringLiteral("종료")}));
    SetAutoLogin(true);
    EXPECT_TRUE(items().contains(QStringLiteral("자동로그인 취소")));
    choose(QStringLiteral("자동로그인 취소"));
    EXPECT_FALSE(AutoLoginOn());

    choose(QStringLiteral("내 문자함에 추가"));
    EXPECT_EQ(boxes.last().text, QStringLiteral("메시지를 먼저 입력하세요."));
    EXPECT_TRUE(ReadMsgList(kMyMsgSection).isEmpty());
    // Three blanks are accepted here although the send refuses them as blank: the message box
    // turns down just an empty text.
    composer->SetMessageText(QStringLiteral("   "));
    choose(QStringLiteral("내 문자함에 추가"));
    EXPECT_EQ(ReadMsgList(kMyMsgSection), QStringList{QStringLiteral("   ")});
    EXPECT_EQ(boxes.last().text, QStringLiteral("현재 입력된 문자를 내문자함에 추가하였습니다."));

    // A password change reaches the server and the remembered password follows it.
    ASSERT_TRUE(StoreRememberedPassword(QLatin1String(sms_testing::kUserPw)));
    // The prompt blocks inside the menu action, so its handler must be in place before the entry
    // is chosen. The quote and the backslash in the new password would break or alter an SQL
    // statement that did not escape them.
    onNextDialog<QInputDialog>([](QInputDialog* prompt) {
        EXPECT_EQ(prompt->windowTitle(), QStringLiteral("암호변경"));
        EXPECT_EQ(prompt->textEchoMode(), QLineEdit::Password);
        prompt->setTextValue(QStringLiteral("new'pw\\1"));
        prompt->accept();
    });
    choose(QStringLiteral("SMS 비밀번호 변경"));
    EXPECT_EQ(boxes.last().text, QStringLiteral("암호를 변경하였습니다."));
    EXPECT_EQ(admin->value(QStringLiteral("SELECT userpw FROM smsuser WHERE userid = 'tester'")),
              QStringLiteral("new'pw\\1"));
    EXPECT_EQ(ReadRememberedPassword().password, QStringLiteral("new'pw\\1"));
}

// Stored messages use CR LF, the edit box a bare line feed, so the text is converted on its way
// back into the composer.
TEST_F(ComposerTest, AMessagePickedInTheMessageBoxBecomesTheText)
{
    AddMyMsg(QStringLiteral("첫 줄\r\n둘째 줄"));
    open({});
    onNextDialog<FrmSMSRecentMsgs>([](FrmSMSRecentMsgs* dialog) {
        ASSERT_EQ(dialog->tiles().size(), 1);
        // Focusing a tile is what selects it; the OK button then takes the message of the focused
        // one.
        dialog->tiles().first()->setFocus();
        QTest::mouseClick(dialog->findChild<QWidget*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    });
    QTest::mouseClick(part<controls::ImageButton>("cImgTypeSubProc"), Qt::LeftButton);
    EXPECT_EQ(part<QPlainTextEdit>("txtText")->toPlainText(), QStringLiteral("첫 줄\n둘째 줄"));
    // Two syllables and a space make 5, the line break 2, three syllables and a space 7, so 14 in
    // all, the same count as for typed text.
    EXPECT_EQ(label("lblCountByte"), QString::number(5 + 2 + 7));
}

// An empty list has two meanings, told apart by the second argument of OpenComposer(). By default
// it replaces the recipients, so numbers from an earlier selection cannot be sent to by mistake;
// with false it leaves them alone.
TEST_F(ComposerTest, MarkedRowsWithoutMobileNumbersEmptyTheList)
{
    open({QStringLiteral("01011112222"), QStringLiteral("01033334444")});
    // The register's send with marked customers none of whom has a mobile number.
    EXPECT_TRUE(OpenComposer(QStringList{}));
    EXPECT_TRUE(list().isEmpty());
    EXPECT_EQ(label("lblCountTelNo"), QStringLiteral("0명"));
    // Nothing marked: the list stays.
    frmOrvane::Instance()->SetRecipients({QStringLiteral("01055556666")});
    EXPECT_TRUE(OpenComposer({}, false));
    EXPECT_EQ(list(), QStringList{QStringLiteral("01055556666")});
}

// Losing the focus is not enough to add a number. Qt reports a focus loss also when the window is
// deactivated or a popup opens, and adding it then would cut off a number the user is still
// typing.
TEST_F(ComposerTest, ATypedNumberJoinsTheListOnlyWhenTheFocusMovesWithinTheComposer)
{
    frmOrvane* composer = open({});
    activate(composer);
    auto* entry = part<QLineEdit>("txtDestAddr");
    entry->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(entry, QStringLiteral("0101234"));

    // Another program's window becomes active, then the composer again.
    QWidget other;
    // A second top-level window stands in for the other program, since activating it takes the
    // focus from the composer in the same way.
    activate(&other);
    EXPECT_TRUE(list().isEmpty());
    activate(composer);
    // The entry must get the focus back with its digits intact, so that typing can continue where
    // it stopped.
    EXPECT_EQ(QApplication::focusWidget(), entry);
    // A popup menu opens and closes.
    QMenu popup(composer);
    popup.addAction(QStringLiteral("x"));
    popup.popup(composer->mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
    popup.close();
    EXPECT_TRUE(list().isEmpty());
    EXPECT_EQ(entry->text(), QStringLiteral("0101234"));

    // Moving on to another control of the composer adds it.
    composer->windowHandle()->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(composer));
    entry->setFocus();
    QTest::keyClick(entry, Qt::Key_Tab);
    EXPECT_EQ(list(), QStringList{QStringLiteral("0101234")});
    // The number moves to the list and does not stay behind, otherwise leaving the field again
    // would add it a second time.
    EXPECT_TRUE(entry->text().isEmpty());
}

// When a COMMIT gets no answer, the message may or may not be stored. The recipient is therefore
// neither counted as sent nor left for a retry, but set aside, and the next send asks the server
// about it before anything new goes out. Three recipients each end up in a different state: sent,
// unconfirmed and not yet tried.
TEST_F(ComposerTest, ARecipientWhoseSendCannotBeConfirmedLeavesTheListAndIsLookedUpFirstNextTime)
{
    QStringList numbers;
    for (int i = 1; i <= 3; ++i) {
        numbers << QStringLiteral("0101234000%1").arg(i);
        addCustomer(QStringLiteral("고객%1").arg(i), QStringLiteral("010-1234-000%1").arg(i));
    }
    open(numbers);
    compose(QStringLiteral("예약 안내"));
    sendLosingTheSecondCommitsAnswer();
    // A lower bound, because the failed reconnection may add boxes of its own between the ones
    // checked here.
    ASSERT_GE(boxes.shown().size(), 3) << boxTexts().toStdString();
    EXPECT_TRUE(boxes.shown().first().text.startsWith(QStringLiteral("Error 4151"))) << boxTexts().toStdString();
    EXPECT_TRUE(boxes.texts().contains(QStringLiteral(
        "다음 받는사람은 서버 연결이 끊겨 전송 여부를 확인하지 못했습니다.\r\n두 번 보내지 않도록 목록에서 "
        "뺐으며, 다음 전송 때 먼저 확인합니다.\r\n\r\n01012340002")))
        << boxTexts().toStdString();
    EXPECT_EQ(boxes.last().text, QStringLiteral("전송을 실패하였습니다."));
    // The first number was served and the second set aside, so just the third remains for the next
    // press.
    EXPECT_EQ(list(), numbers.mid(2)); // not sent again by a retry
    EXPECT_EQ(queuedTo(), numbers.mid(0, 2));
    // The server did carry out the second COMMIT, so it stands at 1000 - 2 although the composer
    // cannot know that yet.
    EXPECT_EQ(restcnt(), 998);

    // Still no connection: the send stops before anything goes out.
    boxes.clear();
    // The account is still locked, so the lookup cannot be made. Number 3 could be sent only after
    // it, and the queue stays as it was.
    pressSend();
    EXPECT_TRUE(boxes.texts().join(QLatin1Char('|')).contains(QStringLiteral("01012340002")));
    EXPECT_EQ(queuedTo(), numbers.mid(0, 2));

    // With the account open again the lookup finds the second message queued and reports it, then
    // the third is sent. The success box counts 1, as the earlier message is not part of this
    // send.
    lockAccount(false);
    boxes.clear();
    pressSend();
    EXPECT_EQ(boxes.texts(), (QStringList{QStringLiteral("전송 여부를 확인하지 못했던 받는사람을 확인했습니다.\r\n\r\n"
                                                         "접수됨: 01012340002"),
                                          QStringLiteral("1건이 접수되었습니다.")}));
    EXPECT_EQ(queuedTo(), numbers); // each once
    EXPECT_EQ(restcnt(), 997);
    EXPECT_EQ(label("lblRestCnt"), QStringLiteral("997"));
    // Three rows mean that the message found by the lookup was entered in the local log as well,
    // though its own send had ended in an error.
    EXPECT_EQ(local(QStringLiteral("SELECT COUNT(DISTINCT hpno) FROM smslist")), 3);
}

// The composer's figure and the server's differ by the unconfirmed message until the lookup
// settles it. The test stops the next send right after the lookup, so that a fresh reading of the
// count cannot hide a missing correction.
TEST_F(ComposerTest, AnEarlierSendFoundQueuedLowersTheCountShownAsTheServerDid)
{
    const QStringList numbers = {QStringLiteral("01012340001"), QStringLiteral("01012340002"),
                                 QStringLiteral("01012340003")};
    open(numbers);
    compose(QStringLiteral("예약 안내"));
    sendLosingTheSecondCommitsAnswer();
    ASSERT_EQ(SMS_Unconfirmed().size(), 1) << boxTexts().toStdString();
    EXPECT_EQ(restcnt(), 998);
    EXPECT_EQ(label("lblRestCnt"), QStringLiteral("999")); // the unconfirmed one is not counted yet

    // The next send finds it queued, then stops in the maintenance window
    // before the count is read again: the lookup alone brings the count down.
    lockAccount(false);
    // The old connection was killed, so the next send has to connect anew and thereby meets the
    // changed clock.
    admin->exec(sms_testing::FixedClock(QStringLiteral("2026-01-05 07:35:00")));
    boxes.clear();
    pressSend();
    ASSERT_EQ(boxes.shown().size(), 2) << boxTexts().toStdString();
    EXPECT_EQ(boxes.shown().first().text,
              QStringLiteral("전송 여부를 확인하지 못했던 받는사람을 확인했습니다.\r\n\r\n접수됨: 01012340002"));
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("죄송합니다. 지금은 서버점검 시간입니다.")));
    EXPECT_EQ(restcnt(), 998);
    // The figure the SMS functions keep and the label are both corrected from 999 to 998, in line
    // with the server.
    EXPECT_EQ(SMS_GetRestCnt(), 998);
    EXPECT_EQ(label("lblRestCnt"), QStringLiteral("998"));
}

// SQLite lets one connection write at a time, so a transaction held open for the whole send would
// lock out every other PC. The test writes from a second connection in the middle of a long send
// and expects the lock to be free.
TEST_F(ComposerTest, ALongSendLeavesTheLocalDatabaseToOtherConnectionsBetweenMessages)
{
    constexpr int kCount = 60;
    QStringList numbers;
    for (int i = 0; i < kCount; ++i) {
        // The index is padded to five digits, so index 44 gives 01055500044, and each number has
        // the full length of a mobile number.
        numbers << QStringLiteral("010555%1").arg(i, 5, 10, QLatin1Char('0'));
        addCustomer(QStringLiteral("고객%1").arg(i), shell::FormatTelNoEx(numbers.last()));
    }
    open(numbers);
    compose(QStringLiteral("hi"));
    // Another PC's program on the shared database, waiting a second at most for the write lock.
    shell::DbConnection otherPc;
    ASSERT_TRUE(otherPc.open(env->dbFile(), shell::Install().dbPassword, false));
    ASSERT_TRUE(otherPc.query(QStringLiteral("PRAGMA busy_timeout = 1000")));
    // The starting values of -1 cannot pass the check on the written row, so a hook that did not
    // fire is noticed.
    struct Seen
    {
        int written = -1;
        QString error;
        long logged = -1;
    } seen;
    // While the 45th message travels to the service, the other PC saves and reads.
    cMySQL::SetStatementHookForTests([&, inserts = 0](cMySQL&, const QByteArray& sql, cMySQL::Stage stage) mutable {
        // Stops before the 45th INSERT to the service, when 44 messages have been dealt with. The
        // local log is written through another kind of connection and does not pass this hook, so
        // its inserts are not counted.
        if (stage != cMySQL::Stage::Before || !sql.startsWith("INSERT") || ++inserts != 45)
            return true;
        // The result is the number of rows changed, so 1 means that the write got its lock within
        // the second allowed.
        seen.written = otherPc.exec(QStringLiteral("UPDATE customer SET name2 = 'saved' WHERE seq = 1"));
        seen.error = otherPc.lastErrorText();
        if (RecordsetPtr rs = otherPc.query(QStringLiteral("SELECT COUNT(*) FROM smslist")))
            seen.logged = rs->value(0).toLongLong();
        return true;
    });
    pressSend();
    // The hook refers to local variables of this test and must be gone before they are.
    cMySQL::SetStatementHookForTests({});
    EXPECT_EQ(boxes.last().text, QStringLiteral("%1건이 접수되었습니다.").arg(kCount)) << boxTexts().toStdString();
    EXPECT_EQ(seen.written, 1) << seen.error.toStdString();
    // At most the batch under way is not stored yet.
    EXPECT_GE(seen.logged, 44 - SmsLocalLog::kBatchMessages);
    // The last, possibly incomplete batch has to be stored when the send ends, so no message may
    // be absent from the log by now.
    EXPECT_EQ(local(QStringLiteral("SELECT COUNT(*) FROM smslist")), kCount);
    EXPECT_EQ(queued(), kCount);
}

} // namespace
