// Byte widths in the Korean ANSI code page, the small text helpers, the
// telephone rule and the resident registration number check.
#include "shell/rules/modString.h"
#include "shell/rules/modVerifyRule.h"
#include "shell/ui/RulePrompts.h"
#include "tests/support/ScriptedMsgBox.h"

#include <gtest/gtest.h>

#include <QVariant>

using namespace shell;

namespace {

// This lies outside the Basic Multilingual Plane, so the QString holds it as two QChars. Its
// expected width of 1 shows that widths are counted per character, not per QChar.
const QString kEmoji = QStringLiteral("\U0001F600"); // not in the code page: one '?'
// Two characters of one QChar each, so each gives its own '?': 1 + 1 = 2 bytes.
const QString kThai = QStringLiteral("กข");          // not in the code page: "??"

TEST(ByteLen, CountsCodePageBytes)
{
    // A Hangul syllable counts 2 bytes and ASCII 1, so "ab가" is 1 + 1 + 2 = 4. In "a", emoji, "b"
    // the emoji adds one byte for its '?', which gives 3.
    const struct
    {
        QString text;
        int bytes;
    } cases[] = {
        {QStringLiteral("가나다"), 6},
        {QStringLiteral("ab가"), 4},
        {QString(), 0},
        {QStringLiteral("똠"), 2}, // in the Microsoft extension of the code page only
        {QStringLiteral("€"), 2},
        {kEmoji, 1},
        {QStringLiteral("a") + kEmoji + QStringLiteral("b"), 3},
        {kThai, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(ByteLen(c.text), c.bytes);
    }
}

TEST(LeftBytes, NeverSplitsADoubleByteCharacter)
{
    // With n = 5, "가나다" keeps two syllables (4 bytes), because the third would end at byte 6. The
    // byte left over becomes a space, or is dropped when noPad is set. Text that already fits,
    // such as "abc" with n = 7, comes back unchanged and is not filled up.
    const struct
    {
        QString text;
        int n;
        bool noPad;
        QString expected;
    } cases[] = {
        {QStringLiteral("가나다"), 5, false, QStringLiteral("가나 ")},
        {QStringLiteral("가나다"), 5, true, QStringLiteral("가나")},
        {QStringLiteral("가나다"), 4, false, QStringLiteral("가나")},
        {QStringLiteral("가나다"), 6, false, QStringLiteral("가나다")},
        {QStringLiteral("abc"), 7, false, QStringLiteral("abc")},
        {QStringLiteral("abcdef"), 3, false, QStringLiteral("abc")},
        {QStringLiteral("a가b"), 2, false, QStringLiteral("a ")},
        {QStringLiteral("a가b"), 2, true, QStringLiteral("a")},
        {QStringLiteral("a가b"), 3, false, QStringLiteral("a가")},
        {QStringLiteral("가"), 1, false, QStringLiteral(" ")},
        {QStringLiteral("가"), 1, true, QString()},
        {QStringLiteral("똠똠"), 3, false, QStringLiteral("똠 ")},
        {kEmoji + QStringLiteral("a가"), 2, false, kEmoji + QStringLiteral("a")},
        {kEmoji + QStringLiteral("a가"), 3, false, kEmoji + QStringLiteral("a ")},
        {kThai + QStringLiteral("가"), 1, false, QStringLiteral("ก")},
        {QStringLiteral("가나다"), 0, false, QString()},
        {QString(), 3, false, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 / %2 / %3").arg(c.text).arg(c.n).arg(c.noPad).toStdString());
        const QString got = LeftBytes(c.text, c.n, c.noPad);
        EXPECT_EQ(got, c.expected);
        // The exact width is promised only for text that had to be cut with the pad on. Short text
        // stays short, and noPad may leave the result one byte under n.
        if (ByteLen(c.text) > c.n && !c.noPad) {
            EXPECT_EQ(ByteLen(got), c.n);
        }
    }
}

TEST(FitBytes, CutsLikeLeftBytesWithThePad)
{
    // FitBytes takes no noPad argument and gives the padded form of the cut. The limit is an upper
    // bound: "ab" with 19 stays two bytes long. The NUL row shows that the text is measured by its
    // length and does not end at a zero character.
    const struct
    {
        QString text;
        int n;
        QString expected;
    } cases[] = {
        {QStringLiteral("가나다"), 5, QStringLiteral("가나 ")},
        {QStringLiteral("가나다"), 4, QStringLiteral("가나")},
        {QStringLiteral("ab"), 19, QStringLiteral("ab")},
        {QStringLiteral("a가"), 2, QStringLiteral("a ")},
        {kEmoji + QStringLiteral("가"), 2, kEmoji + QStringLiteral(" ")},
        {QStringLiteral("abc가"), 3, QStringLiteral("abc")},
        // A NUL character is one byte wide like any other ASCII character.
        {QString(QChar(0)) + QStringLiteral("ab"), 2, QString(QChar(0)) + QStringLiteral("a")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 / %2").arg(c.text).arg(c.n).toStdString());
        EXPECT_EQ(FitBytes(c.text, c.n), c.expected);
    }
}

TEST(LPad, PadsOrCutsToExactWidth)
{
    // The fill goes on the left and is counted in bytes: "가" takes 2 of 5, so three zeros precede
    // it. Only the first character of the pad is used, hence "xx7" from "xy". Text that is too
    // long loses its right end, so "123456" becomes "12345", and a split syllable leaves a space
    // there, not the pad character.
    const struct
    {
        QString text;
        int width;
        QString pad;
        QString expected;
    } cases[] = {
        {QStringLiteral("7"), 5, QStringLiteral("0"), QStringLiteral("00007")},
        {QStringLiteral("123456"), 5, QStringLiteral("0"), QStringLiteral("12345")},
        {QStringLiteral("12"), 2, QStringLiteral("0"), QStringLiteral("12")},
        {QStringLiteral("가"), 5, QStringLiteral("0"), QStringLiteral("000가")},
        {QStringLiteral("가나다"), 5, QStringLiteral("0"), QStringLiteral("가나 ")},
        {QStringLiteral("7"), 3, QStringLiteral("xy"), QStringLiteral("xx7")},
        {QString(), 2, QStringLiteral("0"), QStringLiteral("00")},
    };
    testing_support::ScriptedMsgBox boxes;
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 / %2").arg(c.text).arg(c.width).toStdString());
        EXPECT_EQ(LPad(c.text, c.width, c.pad), c.expected);
    }
    // Cutting text that is too long is a normal result and shows no message box.
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST(LPad, EmptyPadIsReportedAndGivesEmptyText)
{
    testing_support::ScriptedMsgBox boxes;
    // QString compares null and empty as equal, so this accepts either form of empty result.
    EXPECT_EQ(LPad(QStringLiteral("7"), 5, QString()), QString());
    ASSERT_EQ(boxes.shown().size(), 1);
    // The message carries the procedure and module names as plain text, so renaming LPad in the
    // code must not change what the user sees.
    EXPECT_EQ(boxes.last().text,
              QStringLiteral("Error 5 (Invalid procedure call or argument) in procedure LPad of Module modString"));
    EXPECT_EQ(boxes.last().icon, MsgIcon::None);
    EXPECT_EQ(boxes.last().buttons, MsgButtons::Ok);
}

TEST(TextHelpers, DigitsBlanksAndSearch)
{
    EXPECT_EQ(DigitsOnly(QStringLiteral("010-1234-5678")), QStringLiteral("01012345678"));
    EXPECT_EQ(DigitsOnly(QStringLiteral("(02) 가 12")), QStringLiteral("0212"));
    EXPECT_EQ(DigitsOnly(QStringLiteral("abc")), QString());
    // QChar::isDigit() accepts full-width digits, so a filter built on it would fail here.
    EXPECT_EQ(DigitsOnly(QStringLiteral("１２")), QString()); // full-width digits are not 0 to 9

    // Only the first blank splits the text, and the one between the two words stays.
    EXPECT_EQ(AfterFirstBlank(QStringLiteral("01 서울 본사")), QStringLiteral("서울 본사"));
    EXPECT_EQ(AfterFirstBlank(QStringLiteral("서울")), QStringLiteral("서울"));
    // A blank at index 0 counts as found, so a search result of 0 must not be taken for "no
    // blank".
    EXPECT_EQ(AfterFirstBlank(QStringLiteral(" x")), QStringLiteral("x"));

    EXPECT_TRUE(ContainsText(QStringLiteral("Hello 세계"), QStringLiteral("o 세")));
    // The search is case-sensitive.
    EXPECT_FALSE(ContainsText(QStringLiteral("Hello"), QStringLiteral("ELL")));
    // QString::contains() is true for an empty search text, so ContainsText has to rule that case
    // out itself.
    EXPECT_FALSE(ContainsText(QStringLiteral("Hello"), QString()));
    EXPECT_FALSE(ContainsText(QString(), QString()));
}

TEST(TextHelpers, NullToEmpty)
{
    EXPECT_EQ(NullToEmpty(QVariant()), QString());
    // A null variant of type int would convert to "0", so null has to be tested before the
    // conversion to text. The next check shows that a real 0 is kept.
    EXPECT_EQ(NullToEmpty(QVariant(QMetaType::fromType<int>())), QString()); // a database NULL
    EXPECT_EQ(NullToEmpty(QVariant(0)), QStringLiteral("0"));
    EXPECT_EQ(NullToEmpty(QVariant(QStringLiteral("홍길동"))), QStringLiteral("홍길동"));
}

TEST(IsNumericText, DecimalNumbersWithSignPointExponentAndBlanks)
{
    // Blanks are accepted around the number but not inside it. The point needs a digit on at least
    // one side, and an "e" needs digits both before and after it, so "+.5" and "5." pass while
    // ".", "1e" and "e5" fail.
    const struct
    {
        const char* text;
        bool numeric;
    } cases[] = {
        {"0212345678", true}, {" 12 ", true}, {"-1.5e3", true}, {"+.5", true},   {"5.", true},   {"1E+10", true},
        {".", false},         {"", false},    {"  ", false},    {"1e", false},   {"1-2", false}, {"12a", false},
        {"1 2", false},       {"e5", false},  {"--1", false},   {"(02)", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsNumericText(QString::fromLatin1(c.text)), c.numeric);
    }
}

TEST(LeadingNumber, TheNumberATextStartsWith)
{
    // Reads the longest start of the text that forms a number and ignores the rest. An unfinished
    // exponent is given back, so "1e" yields 1 here although IsNumericText rejects it. An empty
    // optional means that no number was found, which keeps that case apart from a real 0.
    const struct
    {
        const char* text;
        std::optional<double> number;
    } cases[] = {
        {" 7x", 7}, {"\t-2.5 kg", -2.5}, {"1e3e", 1000}, {"1e", 1}, {"1e+", 1}, {"+.5", 0.5}, {"5.", 5},
        {"", {}},   {"abc", {}},         {".", {}},      {"-", {}}, {"e5", {}}, {"x1", {}},   {"99999", 99999},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(LeadingNumber(QString::fromLatin1(c.text)), c.number);
    }
}

TEST(FormatTelNoEx, OneRuleForEveryNumber)
{
    // The last 4 digits form the end part. The area part is "02", "0505", or the first 3 digits of
    // another number with a leading 0 and more than 8 digits. What lies between is the middle, so
    // 031234567 splits into 031, 23 and 4567. The five-character limit applies to the text as
    // typed: "02-12" keeps its hyphen, while "02-123" has six characters and is reduced to digits.
    const struct
    {
        const char* number;
        const char* expected;
    } cases[] = {
        {"0212345678", "02-1234-5678"},
        {"021234567", "02-123-4567"},
        {"01012345678", "010-1234-5678"},
        {"050512345678", "0505-1234-5678"},
        {"031234567", "031-23-4567"},
        {"15881234", "1588-1234"},
        {"01234567", "0123-4567"}, // a leading "0" needs more than 8 digits for an area part
        {"1234567", "123-4567"},
        // Blanks, hyphens and parentheses drop out.
        {"02 1234 5678", "02-1234-5678"},
        {"(02)1234-5678", "02-1234-5678"},
        {"010-1234-5678", "010-1234-5678"},
        {"0505 1234 5678", "0505-1234-5678"},
        // A text that reads as a number still counts by its digits only.
        {" 0212345678 ", "02-1234-5678"},
        {"+01012345678", "010-1234-5678"},
        {"0212345678.0", "02-12345-6780"},
        // Five characters or fewer stay as typed.
        {"12345", "12345"},
        {"02-12", "02-12"},
        {"abcde", "abcde"},
        // Exactly the area part and 4 digits: the middle part is empty.
        {"021234", "02--1234"},
        {"0505-1234", "0505--1234"},
        // Fewer digits than the area part and 4: unformatted digits.
        {"02-123", "02123"},
        {"0505-123", "0505123"},
        // Nothing left to split.
        {"ab-12-cd", "12"},
        {"abcdef", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(FormatTelNoEx(QString::fromLatin1(c.number)), QString::fromLatin1(c.expected));
    }
}

// Prefixes whose check digits were worked out by hand with the weights
// 2,3,4,5,6,7,8,9,2,3,4,5: check = 11 - sum mod 11, 10 -> 0, 11 -> 1.
struct IdCase
{
    // Exactly 12 digits without a hyphen. The tests insert the hyphen after the sixth.
    const char* first12;
    // Kept as a character so that it can be appended to the prefix and compared with the loop's
    // digits.
    char check;
};
// The rows cover both special remainders and ordinary ones. For sum 194 the remainder is 7, so the
// check is 11 - 7 = 4. Remainders 0 and 10 both lead to the digit 1, the first through the 11 -> 1
// rule.
const IdCase kValidIds[] = {
    {"800101123456", '0'}, // sum 122, remainder 1: check 10 becomes 0
    {"850505100000", '1'}, // sum 99, remainder 0: check 11 becomes 1
    {"750630112233", '1'}, // sum 131, remainder 10
    {"900215234567", '4'}, // sum 194
    {"851212200007", '5'}, // sum 116
};

TEST(IDNo_Check, AcceptsRightCheckDigitWithOrWithoutHyphen)
{
    for (const IdCase& c : kValidIds) {
        const QString first = QString::fromLatin1(c.first12);
        const QString plain = first + QLatin1Char(c.check);
        SCOPED_TRACE(plain.toStdString());
        EXPECT_TRUE(IDNo_Check(plain));
        EXPECT_TRUE(IDNo_Check(first.left(6) + u'-' + first.mid(6) + QLatin1Char(c.check)));
        EXPECT_TRUE(IDNo_Check(QStringLiteral("  ") + plain + QStringLiteral(" ")));
        // The other nine digits must fail, so each prefix has exactly one accepted ending, also
        // where 10 or 11 was folded into one digit.
        for (char wrong = '0'; wrong <= '9'; ++wrong) {
            if (wrong != c.check) {
                EXPECT_FALSE(IDNo_Check(first + QLatin1Char(wrong))) << wrong;
            }
        }
    }
}

TEST(IDNo_Check, RejectsWrongShapes)
{
    testing_support::ScriptedMsgBox boxes;
    // "800101-123456" has 13 characters but only 12 digits, so a length test made before the
    // hyphen is removed would let it through. Outer blanks are accepted by the check, but the
    // blank inside a number is not.
    for (const char* text :
         {"800101-123456", "80010112345", "80010112345600", "800101123456a", "80010112 3456", "", "-------------"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(IDNo_Check(QString::fromLatin1(text)));
    }
    // A rejected number shows no box, so telling the user is left to the caller.
    EXPECT_TRUE(boxes.shown().isEmpty());
}

} // namespace

TEST(LikePatterns, WildcardsAndTheEscapeCharacterAreTakenLiterally)
{
    // The escape character is escaped as well. Backslashes have to be doubled before or together
    // with the wildcards, since a later pass would double the ones just added for % and _.
    EXPECT_EQ(shell::EscapeLike(QStringLiteral("a%b_c\\d")), QStringLiteral("a\\%b\\_c\\\\d"));
    EXPECT_EQ(shell::LikeContains(QStringLiteral("50%_a\\b")), QStringLiteral("%50\\%\\_a\\\\b%"));
    // An empty search text leaves only the two outer wildcards, a pattern that matches any text.
    EXPECT_EQ(shell::LikeContains(QString()), QStringLiteral("%%"));
}
