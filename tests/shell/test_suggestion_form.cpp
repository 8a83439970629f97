// The suggestion form against a small HTTP server on loopback, started by the
// test: the exact bodies of the two posts, the login's cookie on the board
// post, and what the user sees on success and failure.
#include "frame/FrmSkill.h"
#include "shell/db/InstallSettings.h"
#include "shell/startup/modMain.h"
#include "shell/ui/ChildWindows.h"
#include "shell/ui/FrmFloatMsg.h"
#include "shell/ui/SuggestionWeb.h"
#include "tests/support/Eventually.h"
#include "tests/support/ScriptedMsgBox.h"
#include "tests/support/TestEnv.h"
#include "tests/support/WindowCheck.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

using testing_support::ScriptedMsgBox;

namespace {

// One request as it came over the wire. The body stays URL-encoded, so tests compare the exact
// bytes the form sent.
struct HttpRequest
{
    QByteArray method;
    QByteArray path;
    QHash<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;
};

// Tests fill this by position, as in {200, {}, true}, so the order of the fields matters. A
// default one is a plain 200, which is what a path without an entry gets. Each line in
// extraHeaders must bring its own CRLF.
struct HttpAnswer
{
    int status = 200;
    QByteArray extraHeaders;
    bool hold = false; // answer only when release() is called
};

// A one-request-per-connection HTTP server on 127.0.0.1 that records what it gets.
class LocalHttpServer : public QObject
{
public:
    LocalHttpServer()
    {
        // Port 0 lets the system pick a free port; host() reports the one it chose.
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost, 0));
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // One signal can stand for several waiting connections, so the loop takes them until
            // none is left.
            while (QTcpSocket* s = m_server.nextPendingConnection())
                connect(s, &QTcpSocket::readyRead, this, [this, s] { readFrom(s); });
        });
    }
    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(m_server.serverPort()); }

    QHash<QByteArray, HttpAnswer> answers; // by path
    QList<HttpRequest> requests;

    void release()
    {
        // The list is emptied before the replies go out, so each held request is answered once and
        // a second call does nothing. The sockets remain children of m_server and nothing here
        // deletes them, so the pointers hold even after the client has hung up.
        for (const auto& [s, answer] : std::exchange(m_held, {}))
            reply(s, answer);
    }

private:
    void readFrom(QTcpSocket* s)
    {
        // A request may arrive in several pieces. They collect here per socket, and the method
        // returns early until the blank line and then the whole body have come.
        QByteArray& buf = m_buffers[s];
        buf += s->readAll();
        const int end = buf.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        HttpRequest r;
        // Splitting at the line feed leaves a carriage return at the end of each line; the
        // trimming below removes it.
        const QList<QByteArray> lines = buf.left(end).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        r.method = first.value(0);
        r.path = first.value(1);
        for (int i = 1; i < lines.size(); ++i) {
            const int colon = lines[i].indexOf(':');
            if (colon > 0)
                r.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }
        // Without a Content-Length header this is 0, and the request ends at the blank line.
        const int length = r.headers.value("content-length").toInt();
        // The 4 is the blank line's own bytes: with the headers ending at 200 and a length of 30,
        // the request is complete at 234 bytes.
        if (buf.size() < end + 4 + length)
            return;
        r.body = buf.mid(end + 4, length);
        // This ends the life of what buf refers to, so the body has to be copied out before it.
        m_buffers.remove(s);
        // Recorded before any answer, so a test can wait for a request to arrive while its answer
        // is still held.
        requests << r;
        const HttpAnswer answer = answers.value(r.path);
        if (answer.hold)
            m_held.append({s, answer});
        else
            reply(s, answer);
    }

    static void reply(QTcpSocket* s, const HttpAnswer& a)
    {
        const QByteArray page = "<html>ok</html>";
        // The extra headers go between the last fixed header and the blank line. Any status from
        // 400 up is sent as failed.
        s->write("HTTP/1.1 " + QByteArray::number(a.status) + (a.status < 400 ? " OK" : " Failed") +
                 "\r\nContent-Type: text/html\r\nConnection: close\r\nContent-Length: " +
                 QByteArray::number(page.size()) + "\r\n" + a.extraHeaders + "\r\n" + page);
        // Qt closes the socket only after the pending bytes are written, so the page is not cut
        // off.
        s->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QList<QPair<QTcpSocket*, HttpAnswer>> m_held;
};

// Points the program at the local server, collects the notices and owns the form. The form is held
// by a QPointer because it deletes itself after a successful post; the pointer then turns null,
// and that is what the tests wait for.
class SuggestionFormTest : public ::testing::Test
{
protected:
    SuggestionFormTest()
    {
        shell::g_sAppTitle = QStringLiteral("Parlen");
        QFile ini(env.programFolder() + QStringLiteral("/Setup.ini"));
        EXPECT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The server is a member and already listening here, so its port can go into the file. The
        // password holds a space and an ampersand, which both need encoding in the login body.
        ini.write("[Web]\r\nHost=" + server.host().toLatin1() + "\r\nAccountPassword=pa ss&1\r\n");
        ini.close();
        // Read again only after the file is closed, and before any form opens, so that the login
        // goes to the local server.
        shell::ReloadInstallSettings();
        server.answers.insert("/html/program_login.php", {200, "Set-Cookie: PHPSESSID=k3y42; Path=/\r\n"});
        // The notice is modal; note its text while it is up.
        QObject::connect(&noticeWatch, &QTimer::timeout, [this] {
            // The timer also fires inside the notice's own event loop, where the test's code is
            // blocked. Each text is noted once, though several ticks see the same window.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* n = qobject_cast<shell::FrmFloatMsg*>(w);
                    n && n->isVisible() && !notices.contains(n->lblMsg()->text()))
                    notices << n->lblMsg()->text();
        });
        noticeWatch.start(20);
    }
    // Deletes a form the test left open while the server and boxes still exist. After a successful
    // post the pointer is null and nothing happens.
    ~SuggestionFormTest() override { delete form.data(); }

    shell::FrmSkill* open()
    {
        form = new shell::FrmSkill;
        form->show();
        return form;
    }
    template <typename T> T* child(const char* name)
    {
        // Found by object name, so renaming a control in the form breaks the tests here.
        T* w = form->findChild<T*>(QLatin1String(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    QList<HttpRequest> requestsTo(const QByteArray& path) const
    {
        QList<HttpRequest> out;
        for (const HttpRequest& r : server.requests)
            if (r.path == path)
                out << r;
        return out;
    }
    void fillAndSave(const QString& subject, const QString& detail)
    {
        child<QLineEdit>("TxtSubject")->setText(subject);
        child<QPlainTextEdit>("TxtDetail")->setPlainText(detail);
        // F2 is the form's save key. The key is handled before keyClick returns, so a message
        // about the input can be checked on the next line.
        QTest::keyClick(child<QLineEdit>("TxtSubject"), Qt::Key_F2);
    }

    testing_support::TestEnv env{false};
    ScriptedMsgBox boxes;
    LocalHttpServer server;
    QTimer noticeWatch;
    QStringList notices;
    QPointer<shell::FrmSkill> form;
};

TEST_F(SuggestionFormTest, LoginAtOpenThenBoardPostWithTheLoginsCookieThenNoticeAndClose)
{
    open();
    EXPECT_EQ(child<QLineEdit>("TxtProName")->text(), QStringLiteral("Parlen"));
    EXPECT_TRUE(child<QLineEdit>("TxtProName")->isReadOnly());
    // The login goes out when the form opens, before anything is saved.
    EXPECT_EVENTUALLY_EQ(server.requests.size(), 1);
    const HttpRequest login = server.requests.first();
    EXPECT_EQ(login.method, "POST");
    EXPECT_EQ(login.path, "/html/program_login.php");
    EXPECT_EQ(login.headers.value("content-type"), "application/x-www-form-urlencoded");
    // The space becomes a plus sign and the ampersand %26. Each pair has a leading ampersand, the
    // first one too.
    EXPECT_EQ(login.body, "&id=uxtfwju&passwd=pa+ss%261");

    // Hangul in cp949 (가 B0 A1, 똠 8C 63) and the form's own characters arrive encoded.
    fillAndSave(QStringLiteral("가&=+ 똠~*"), QStringLiteral("첫 줄\n둘째 줄 100%"));
    EXPECT_EVENTUALLY(form.isNull());
    const QList<HttpRequest> posts = requestsTo("/html/asBoardProcess.php");
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts[0].method, "POST");
    EXPECT_EQ(posts[0].headers.value("content-type"), "application/x-www-form-urlencoded");
    // The title goes in front of the subject as "[Parlen]_". The second byte of 똠 is the letter c,
    // so it shows as %8Cc; the tilde is escaped, the asterisk is not, and the line break is a
    // single %0A.
    EXPECT_EQ(posts[0].body, "&mode=insert&subject=%5BParlen%5D_%B0%A1%26%3D%2B+%8Cc%7E*"
                             "&content=%C3%B9+%C1%D9%0A%B5%D1%C2%B0+%C1%D9+100%25&Msw1=100");
    // Only the name and value come back, not the Path attribute.
    EXPECT_EQ(posts[0].headers.value("cookie"), "PHPSESSID=k3y42");
    EXPECT_EQ(notices, QStringList{QStringLiteral("자료가 저장되었습니다.")});
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// In the main frame's work area the form's close after a post takes its frame along.
TEST_F(SuggestionFormTest, APostedSuggestionInTheWorkAreaLeavesNoFrame)
{
    shell::RegisterChildWindow(QStringLiteral("FrmSkill"), [] { return new shell::FrmSkill; });
    QMdiArea area;
    area.resize(800, 600);
    area.show();
    form = qobject_cast<shell::FrmSkill*>(shell::ShowChildWindow(&area, QStringLiteral("FrmSkill")));
    ASSERT_TRUE(form);
    ASSERT_EQ(area.subWindowList().size(), 1);
    // The login must have arrived first, so that the save below is the only thing left to happen.
    ASSERT_TRUE(QTest::qWaitFor([this] { return server.requests.size() == 1; }));
    fillAndSave(QStringLiteral("제목"), QStringLiteral("내용"));
    // An empty list shows that the sub-window is gone too; a closed form alone could leave an
    // empty frame in the area.
    EXPECT_TRUE(QTest::qWaitFor([&area] { return area.subWindowList().isEmpty(); }));
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(notices, QStringList{QStringLiteral("자료가 저장되었습니다.")});
}

TEST_F(SuggestionFormTest, EveryControlLiesInsideItsPanel)
{
    open();
    testing_support::ExpectAllControlsInside(form);
}

TEST_F(SuggestionFormTest, BoardErrorIsReportedWithoutNoticeAndTheFormStays)
{
    // The login still succeeds, so the failure can only come from the board post.
    server.answers.insert("/html/asBoardProcess.php", {500, {}});
    open();
    EXPECT_EVENTUALLY_EQ(server.requests.size(), 1);
    fillAndSave(QStringLiteral("제목"), QStringLiteral("내용"));
    EXPECT_EVENTUALLY_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("건의 내용을 보내지 못했습니다.\r\nHTTP 500")));
    EXPECT_TRUE(notices.isEmpty());
    ASSERT_FALSE(form.isNull());
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(child<QPushButton>("btnSave")->isEnabled());
    EXPECT_EQ(child<QLineEdit>("TxtSubject")->text(), QStringLiteral("제목")); // nothing typed is lost
}

TEST_F(SuggestionFormTest, FailedLoginIsReported)
{
    // Replaces the fixture's answer before the form opens, because opening it sends the login.
    server.answers.insert("/html/program_login.php", {403, {}});
    open();
    EXPECT_EVENTUALLY_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("개선건의 사이트에 로그인하지 못했습니다.\r\nHTTP 403")));
    EXPECT_FALSE(boxes.last().text.contains(QStringLiteral("pa ss"))); // the password is never shown
}

TEST_F(SuggestionFormTest, RequiredSubjectThenTextAndNothingSent)
{
    open();
    EXPECT_EVENTUALLY_EQ(server.requests.size(), 1);
    fillAndSave(QString(), QStringLiteral("내용"));
    // The check runs before any request and puts the focus back on the empty field.
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.last().text, QStringLiteral("[제목]은(는) 필수 입력 사항입니다."));
    EXPECT_TRUE(child<QLineEdit>("TxtSubject")->hasFocus());

    fillAndSave(QStringLiteral("0"), QString()); // "0" counts as a subject
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.last().text, QStringLiteral("[내용]은(는) 필수 입력 사항입니다."));
    // Gives a post that should not exist time to arrive. The one request counted is the login.
    QTest::qWait(50);
    EXPECT_EQ(server.requests.size(), 1);
}

TEST_F(SuggestionFormTest, SaveIsDisabledWhileThePostIsUnderWay)
{
    // The held answer keeps the post under way until release().
    server.answers.insert("/html/asBoardProcess.php", {200, {}, true});
    open();
    EXPECT_EVENTUALLY_EQ(server.requests.size(), 1);
    fillAndSave(QStringLiteral("제목"), QStringLiteral("내용"));
    EXPECT_EVENTUALLY_EQ(requestsTo("/html/asBoardProcess.php").size(), 1);
    EXPECT_FALSE(child<QPushButton>("btnSave")->isEnabled());
    // Both ways of saving are tried, key and button, and neither may start a second post.
    QTest::keyClick(child<QLineEdit>("TxtSubject"), Qt::Key_F2);
    child<QPushButton>("btnSave")->click();
    QTest::qWait(100);
    EXPECT_EQ(requestsTo("/html/asBoardProcess.php").size(), 1);
    EXPECT_TRUE(notices.isEmpty()); // not before the board answered
    server.release();
    EXPECT_EVENTUALLY(form.isNull());
    EXPECT_EQ(notices, QStringList{QStringLiteral("자료가 저장되었습니다.")});
}

TEST_F(SuggestionFormTest, ClosingWhileThePostIsUnderWayIsSafe)
{
    server.answers.insert("/html/asBoardProcess.php", {200, {}, true});
    open();
    EXPECT_EVENTUALLY_EQ(server.requests.size(), 1);
    fillAndSave(QStringLiteral("제목"), QStringLiteral("내용"));
    EXPECT_EVENTUALLY_EQ(requestsTo("/html/asBoardProcess.php").size(), 1);
    child<QPushButton>("btnClose")->click();
    EXPECT_EVENTUALLY(form.isNull());
    // The answer now goes to a form that no longer exists, and must bring up neither a message nor
    // a notice.
    server.release();
    QTest::qWait(100);
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_TRUE(notices.isEmpty());
}

TEST_F(SuggestionFormTest, PostWaitsForTheLoginsAnswer)
{
    // Here the login is held. The different cookie value shows later that the post took it from
    // this answer.
    server.answers.insert("/html/program_login.php", {200, "Set-Cookie: PHPSESSID=late; Path=/\r\n", true});
    open();
    EXPECT_EVENTUALLY_EQ(server.requests.size(), 1);
    fillAndSave(QStringLiteral("제목"), QStringLiteral("내용"));
    QTest::qWait(100);
    EXPECT_TRUE(requestsTo("/html/asBoardProcess.php").isEmpty());
    server.release();
    EXPECT_EVENTUALLY(form.isNull());
    // value(0) gives an empty request when there is none, so a missing post fails the comparison
    // instead of reading past the list.
    EXPECT_EQ(requestsTo("/html/asBoardProcess.php").value(0).headers.value("cookie"), "PHPSESSID=late");
}

TEST_F(SuggestionFormTest, TooLongTextPostsNothing)
{
    open();
    EXPECT_EVENTUALLY_EQ(server.requests.size(), 1);
    // One syllable is two bytes in cp949, each sent as a percent sign and two digits, so 6000 of
    // them make 36000 bytes.
    fillAndSave(QStringLiteral("제목"), QString(6000, QChar(0xAC00))); // 6 bytes each once encoded
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.last().text, QStringLiteral("건의 내용이 너무 깁니다. 내용을 줄여 주세요."));
    QTest::qWait(50);
    EXPECT_TRUE(requestsTo("/html/asBoardProcess.php").isEmpty());
    // Save stays enabled so the user can shorten the text and try again.
    EXPECT_TRUE(child<QPushButton>("btnSave")->isEnabled());
}

TEST(FormBody, EncodesValuesInTheKoreanCodePage)
{
    EXPECT_EQ(shell::FormBody({}), QByteArray());
    // An empty value keeps its name and equals sign. Letters, digits, hyphen, underscore and dot
    // pass unescaped.
    EXPECT_EQ(shell::FormBody({{QStringLiteral("a"), QString()}, {QStringLiteral("b"), QStringLiteral("A-z_0.9")}}),
              "&a=&b=A-z_0.9");
    EXPECT_EQ(shell::TextToAnsiBytes(QStringLiteral("똠")), QByteArray("\x8C\x63"));
}

} // namespace
