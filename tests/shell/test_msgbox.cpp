/*
 * Checks the message-box helpers in two ways: what they ask for, and what a real box shows. While
 * a ScriptedMsgBox exists, requests go to it, are recorded and get scripted answers, so no window
 * appears. Tests without one get a real QMessageBox, which blocks its caller; they must queue
 * pressInNextBox before the call, and it fills a SeenBox and presses the key from inside the box's
 * event loop. The fixture sets the global application title before each test, because a test may
 * change it.
 */
#include "shell/startup/modMain.h"
#include "shell/ui/modMsgBox.h"
#include "tests/support/ScriptedMsgBox.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QRawFont>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace shell;
using testing_support::ScriptedMsgBox;

namespace {

class MsgBoxTest : public ::testing::Test
{
protected:
    void SetUp() override { g_sAppTitle = QStringLiteral("Parlen"); }
};

struct TitleCase
{
    const char* name;
    // Calls one helper with the given title, so that each helper runs through the same title list.
    std::function<void(const QString& title)> show;
    MsgIcon icon;
    MsgButtons buttons;
};

TEST_F(MsgBoxTest, TitleRuleIconsAndButtons)
{
    const QList<TitleCase> boxes = {
        {"MsgInfo", [](const QString& t) { MsgInfo(QStringLiteral("p"), t); }, MsgIcon::Information, MsgButtons::Ok},
        {"MsgWarn", [](const QString& t) { MsgWarn(QStringLiteral("p"), t); }, MsgIcon::Warning, MsgButtons::Ok},
        {"MsgYesNo", [](const QString& t) { MsgYesNo(QStringLiteral("p"), t); }, MsgIcon::Question, MsgButtons::YesNo},
        {"MsgPlain", [](const QString& t) { MsgPlain(QStringLiteral("p"), t); }, MsgIcon::None, MsgButtons::Ok},
    };
    // Given title, then shown title: no title gives the application title, while a single blank
    // counts as a title and is kept.
    const QList<QPair<QString, QString>> titles = {
        {QString(), QStringLiteral("Parlen")},
        {QStringLiteral("삭제"), QStringLiteral("삭제")},
        {QStringLiteral(" "), QStringLiteral(" ")},
    };
    for (const TitleCase& box : boxes) {
        for (const auto& [given, shown] : titles) {
            SCOPED_TRACE(std::string(box.name) + " title '" + given.toStdString() + "'");
            // A new recorder per pass keeps the count at one and drops the earlier requests.
            ScriptedMsgBox msg;
            box.show(given);
            ASSERT_EQ(msg.shown().size(), 1);
            EXPECT_EQ(msg.last().title, shown);
            EXPECT_EQ(msg.last().text, QStringLiteral("p"));
            EXPECT_EQ(msg.last().icon, box.icon);
            EXPECT_EQ(msg.last().buttons, box.buttons);
        }
    }
}

TEST_F(MsgBoxTest, YesNoDefaultButtonAndAnswer)
{
    ScriptedMsgBox msg;
    // Each scripted answer is the opposite of that call's default, so the result can come only
    // from the answer. The third call finds none left.
    msg.answer({vbNo, vbYes});
    EXPECT_EQ(MsgYesNo(QStringLiteral("삭제하시겠습니까?"), {}, true), vbNo);
    EXPECT_EQ(msg.last().defaultButton, vbYes);
    EXPECT_EQ(MsgYesNo(QStringLiteral("삭제하시겠습니까?"), {}, false), vbYes);
    EXPECT_EQ(msg.last().defaultButton, vbNo);
    // Unanswered: the default button.
    EXPECT_EQ(MsgYesNo(QStringLiteral("q")), vbNo);
}

TEST_F(MsgBoxTest, MsgErrTextAndFixedTitle)
{
    ScriptedMsgBox msg;
    // Another application title than the expected one shows that it is not used.
    g_sAppTitle = QStringLiteral("다른제목");
    MsgErr(QString(), 13, QStringLiteral("Type mismatch"));
    EXPECT_EQ(msg.last().text, QStringLiteral("\r\n오류번호 : 13\r\n오류내용 : Type mismatch"));
    EXPECT_EQ(msg.last().title, QStringLiteral("오류"));
    EXPECT_EQ(msg.last().icon, MsgIcon::Warning);
    EXPECT_EQ(msg.last().buttons, MsgButtons::Ok);

    // A lead text stands before the line break; without one the message begins with the break.
    MsgErr(QStringLiteral("저장 중"), 3022, QStringLiteral("중복"));
    EXPECT_EQ(msg.last().text, QStringLiteral("저장 중\r\n오류번호 : 3022\r\n오류내용 : 중복"));
}

TEST_F(MsgBoxTest, RuntimeErrorReport)
{
    ScriptedMsgBox msg;
    ReportRuntimeError(91, QStringLiteral("Object variable not set"), QStringLiteral("FormFocus"), ErrKind::Module,
                       QStringLiteral("modFrmCtrl"));
    EXPECT_EQ(msg.last().text,
              QStringLiteral("Error 91 (Object variable not set) in procedure FormFocus of Module modFrmCtrl"));
    EXPECT_EQ(msg.last().title, QStringLiteral("Parlen"));
    EXPECT_EQ(msg.last().icon, MsgIcon::None);
    EXPECT_EQ(msg.last().buttons, MsgButtons::Ok);
    // RuntimeErrorText builds the text without showing a box. The kind is spelled out for the
    // reader: UserControl becomes "User Control".
    EXPECT_EQ(
        RuntimeErrorText(5, QStringLiteral("x"), QStringLiteral("P"), ErrKind::UserControl, QStringLiteral("HCText")),
        QStringLiteral("Error 5 (x) in procedure P of User Control HCText"));
    EXPECT_EQ(RuntimeErrorText(5, QStringLiteral("x"), QStringLiteral("P"), ErrKind::Form, QStringLiteral("frmMain")),
              QStringLiteral("Error 5 (x) in procedure P of Form frmMain"));
}

// What the real box showed, and whether the key press had to be helped out.
struct SeenBox
{
    bool seen = false;
    bool stuck = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString missing; // characters of the text that the text's font does not hold
    int width = 0;
};

// Once the next modal message box is up, records it and presses `key` on its focused button.
void pressInNextBox(Qt::Key key, SeenBox* out, int triesLeft = 300)
{
    // The first look comes at once, later ones 10 ms apart; counting down from 300 gives up after
    // about 3 seconds. Everything is captured by value, so out must point to a SeenBox that
    // outlives the box.
    QTimer::singleShot(triesLeft == 300 ? 0 : 10, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            if (triesLeft > 0)
                pressInNextBox(key, out, triesLeft - 1);
            return;
        }
        out->seen = true;
        out->title = box->windowTitle();
        out->text = box->text();
        out->icon = box->icon();
        out->width = box->width();
        if (const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
            // A QRawFont is one physical font without fallback, so a character it lacks would be
            // drawn from another font.
            const QRawFont font = QRawFont::fromFont(label->font());
            for (const QChar ch : label->text())
                if (ch.isPrint() && !ch.isSpace() && !font.supportsCharacter(ch) && !out->missing.contains(ch))
                    out->missing += ch;
            // The font is named after the characters, for the failure message.
            if (!out->missing.isEmpty())
                out->missing += QStringLiteral(" (") + label->font().toString() + QStringLiteral(")");
        }
        // Focus may not have reached the box yet; the key then goes to the box itself.
        QWidget* target = QApplication::focusWidget();
        if (!target || target->window() != box)
            target = box;
        QTest::keyClick(target, key);
        QPointer<QMessageBox> guard(box);
        // If the key did not close the box, it is closed after 3 seconds so that the blocked
        // caller can go on and the test can report it. The guard is checked before out is written,
        // as both may be gone by then.
        QTimer::singleShot(3000, [guard, out] {
            if (guard && guard->isVisible()) {
                out->stuck = true;
                guard->done(0);
            }
        });
    });
}

TEST_F(MsgBoxTest, RealBoxEnterAnswersTheDefaultButton)
{
    // With both defaults tried, Enter must follow the default button and not a fixed one.
    for (bool yesIsDefault : {true, false}) {
        SCOPED_TRACE(yesIsDefault ? "Yes default" : "No default");
        SeenBox seen;
        pressInNextBox(Qt::Key_Return, &seen);
        const int answer = MsgYesNo(QStringLiteral("삭제하시겠습니까?"), QStringLiteral("삭제"), yesIsDefault);
        ASSERT_TRUE(seen.seen);
        EXPECT_FALSE(seen.stuck);
        EXPECT_EQ(answer, yesIsDefault ? vbYes : vbNo);
        EXPECT_EQ(seen.title, QStringLiteral("삭제"));
        EXPECT_EQ(seen.text, QStringLiteral("삭제하시겠습니까?"));
        EXPECT_EQ(seen.icon, QMessageBox::Question);
    }
}

TEST_F(MsgBoxTest, RealErrorBoxShowsFixedTitle)
{
    SeenBox seen;
    pressInNextBox(Qt::Key_Return, &seen);
    MsgErr(QString(), 7, QStringLiteral("Out of memory"));
    ASSERT_TRUE(seen.seen);
    EXPECT_FALSE(seen.stuck);
    EXPECT_EQ(seen.title, QStringLiteral("오류"));
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
    EXPECT_TRUE(seen.text.startsWith(QStringLiteral("\r\n오류번호 : 7")));
}

// A text of Hangul lines and lines of digits and signs only draws in one font:
// every character comes from the box's font, none from a fallback font.
TEST_F(MsgBoxTest, RealBoxDrawsEveryLineInItsOwnFont)
{
    SeenBox seen;
    pressInNextBox(Qt::Key_Return, &seen);
    MsgInfo(QStringLiteral("입력 예)\r\n   * 01-05\r\n   * 1-5\r\n   * 105 (10월5일은 1005)"),
            QStringLiteral("도움말"));
    ASSERT_TRUE(seen.seen);
    EXPECT_FALSE(seen.stuck);
    EXPECT_TRUE(seen.missing.isEmpty()) << seen.missing.toStdString();
}

// A box with a short text is still wide enough for its whole title, beside
// the title bar's icon and buttons.
TEST_F(MsgBoxTest, RealBoxShowsItsWholeTitle)
{
    const QString title = QStringLiteral("금일 스케줄");
    SeenBox seen;
    pressInNextBox(Qt::Key_Return, &seen);
    MsgInfo(QStringLiteral("- 회의"), title);
    ASSERT_TRUE(seen.seen);
    EXPECT_FALSE(seen.stuck);
    // The limit is the title's width and a fifth more, plus 120 pixels: a title of 100 pixels
    // needs a box of at least 240.
    EXPECT_GE(seen.width, QFontMetrics(QApplication::font()).horizontalAdvance(title) * 6 / 5 + 120);
}

} // namespace
