// Rules of the typed text box without a window: key filter, number patterns,
// live separators with the caret, time and 3-3-4 rewrites.
#include "controls/TextRules.h"

#include <gtest/gtest.h>

using namespace controls;

// A result of 0 means the key is refused; otherwise the result is the key to insert, after case
// conversion. Modes 1 and 2 turn letters to upper and lower case. The kinds 9 and -1 have no name
// here and must behave like AnyText: they convert 'x' and let 0xD55C through, which Letters
// refuses.
TEST(TextRules, KeysEachKindTakes)
{
    struct Case
    {
        int kind;
        int convertCase;
        int key;
        int result;
    };
    const Case cases[] = {
        {AnyText, 0, 'a', 'a'},  {AnyText, 1, 'a', 'A'},  {AnyText, 2, 'Q', 'q'}, {AnyText, 0, 22, 22},
        {Number, 0, '5', '5'},   {Number, 0, '-', '-'},   {Number, 0, '.', 0},    {Number, 0, 'a', 0},
        {Number, 0, 22, 0},      {Number, 1, 8, 8},       {Number, 0, 13, 13},    {Letters, 1, 'b', 'B'},
        {Letters, 0, '1', 0},    {Letters, 0, 0xD55C, 0}, {Telephone, 0, '-', 0}, {Telephone, 0, '7', '7'},
        {Time, 0, ':', 0},       {Digits334, 0, '-', 0},  {Digits334, 0, 3, 0},   {9, 1, 'x', 'X'},
        {-1, 0, 0xD55C, 0xD55C}, {Telephone, 1, 'a', 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FilterKey(c.kind, c.convertCase, c.key), c.result) << c.kind << " " << c.key;
    // The filter judges each character by itself and not its place, so the minus in the middle
    // survives: "12abc-3\n" loses three letters and the line break and becomes "12-3". Sorting out
    // the sign is left to the number rules.
    EXPECT_EQ(FilterText(Number, 0, QStringLiteral("12abc-3\n")), QStringLiteral("12-3"));
    EXPECT_EQ(FilterText(Letters, 1, QStringLiteral("ab1한c")), QStringLiteral("ABC"));
    EXPECT_EQ(FilterText(AnyText, 0, QStringLiteral("한글 ok")), QStringLiteral("한글 ok"));
}

TEST(TextRules, NumberPatterns)
{
    struct Case
    {
        const char* text;
        int decimals;
        bool separators;
        const char* result; // nullptr: not a number
    };
    // Ties round away from zero on both sides: 0.125 gives 0.13 and -0.125 gives -0.13. The rows
    // 9.995 and 12345678901234567890.5 guard the decimal arithmetic: a double can hold neither
    // exactly, so a detour through one could spoil the last digit. Rounding has to come before
    // grouping, since 999.5 carries into a fourth digit and only then needs its separator.
    const Case cases[] = {
        {"1234567", 0, true, "1,234,567"},
        {"1,234.5", 2, true, "1,234.50"},
        {"1,234.50", 2, false, "1234.50"},
        {"0.125", 2, true, "0.13"},
        {"-0.125", 2, true, "-0.13"},
        {"12-", 0, true, "-12"},
        {"9.995", 2, true, "10.00"},
        {"999.5", 0, true, "1,000"},
        {".5", 1, true, "0.5"},
        {"5.", 0, true, "5"},
        {"007", 0, true, "7"},
        {"-0", 0, true, "0"},
        {"", 0, true, nullptr},
        {"-", 0, true, nullptr},
        {"1.2.3", 0, true, nullptr},
        {"12a", 0, true, nullptr},
        {"1-2", 0, true, nullptr},
        {"12345678901234567890.5", 0, true, "12,345,678,901,234,567,891"},
    };
    for (const Case& c : cases) {
        const std::optional<QString> r = FormatNumber(QString::fromUtf8(c.text), c.decimals, c.separators);
        if (c.result)
            EXPECT_EQ(r.value_or(QStringLiteral("<none>")), QString::fromUtf8(c.result)) << c.text;
        else
            EXPECT_FALSE(r.has_value()) << c.text;
    }
}

// A keystroke's text and caret before the change handling, and after it.
TEST(TextRules, LiveSeparatorsKeepTheCaret)
{
    struct Case
    {
        const char* text;
        int caret;
        int decimals;
        const char* result;
        int resultCaret;
    };
    // The caret stays behind the same digits, whatever happens to the separators. In "1,34.00"
    // with caret 2 one digit lies to its left, so in "134.00" it lands at 1. A moved minus counts
    // as well: "1-2" with caret 2 has a digit and the sign before it, which is "-1" in the result,
    // again 2. "-0" survives here although FormatNumber turns it into "0", because more digits may
    // follow.
    const Case cases[] = {
        {"5", 1, 2, "5.00", 1},           // first digit: decimals appear, caret behind the 5
        {"1234.00", 4, 2, "1,234.00", 5}, // a separator appears in front of the caret
        {"5.200", 3, 2, "5.20", 3},       // a decimal typed behind the point pushes the last one off
        {"1,34.00", 2, 2, "134.00", 1},   // a separator disappears
        {"12-", 3, 0, "-12", 3},          // a minus anywhere makes the number negative
        {"1-2", 2, 0, "-12", 2},
        {"-", 1, 2, "-", 1}, // kept as typed
        {"-0", 2, 2, "-0", 2},
        {"1,234", 5, 0, "1,234", 5}, // nothing to do
        {"12345", 5, 0, "12,345", 6},
    };
    for (const Case& c : cases) {
        const NumberEdit e = ReformatNumber(QString::fromUtf8(c.text), c.caret, c.decimals);
        EXPECT_EQ(e.text, QString::fromUtf8(c.result)) << c.text;
        EXPECT_EQ(e.caret, c.resultCaret) << c.text;
        EXPECT_EQ(e.changed, e.text != QString::fromUtf8(c.text)) << c.text;
    }
}

TEST(TextRules, LeadingNumberReadsLikeVal)
{
    EXPECT_EQ(LeadingNumber(QStringLiteral("")), 0);
    EXPECT_EQ(LeadingNumber(QStringLiteral("-")), 0);
    EXPECT_EQ(LeadingNumber(QStringLiteral("0.00")), 0);
    // Reading stops at the first character that cannot continue the number, here the comma, so
    // grouped text must lose its separators before it is read this way.
    EXPECT_EQ(LeadingNumber(QStringLiteral("1,234.50")), 1);
    EXPECT_EQ(LeadingNumber(QStringLiteral(" -2.5x")), -2.5);
}

TEST(TextRules, TimeRule)
{
    struct Case
    {
        const char* text;
        const char* result;
        const char* rewritten;
    };
    // An empty result marks a time as refused, but the text may be rewritten all the same: "2400"
    // gets its colon and is then refused for the hour. In "12a45" the middle character gives way
    // to a colon, while three digits such as "930" are left alone.
    const Case cases[] = {
        {"9", "09:00", "09:00"}, {"0930", "09:30", "09:30"}, {"23:59", "23:59", "23:59"}, {"1425", "14:25", "14:25"},
        {"930", "", "930"},      {"2400", "", "24:00"},      {"99", "", "99:00"},         {"12a45", "12:45", "12:45"},
        {"12:6x", "", "12:6x"},  {"123456", "", "123456"},
    };
    for (const Case& c : cases) {
        const TimeText t = ReadTimeText(QString::fromUtf8(c.text));
        EXPECT_EQ(t.result, QString::fromUtf8(c.result)) << c.text;
        EXPECT_EQ(t.ok, !t.result.isEmpty()) << c.text;
        EXPECT_EQ(t.rewritten, QString::fromUtf8(c.rewritten)) << c.text;
    }
}

TEST(TextRules, Digits334KeepLeadingZeros)
{
    // Dashes are dropped before the digits are grouped from the right as 4, 3 and the rest. An
    // eleventh digit therefore widens the first group to "0101", and "12345" is filled with zeros
    // to ten digits.
    EXPECT_EQ(Format334(QStringLiteral("0212345678")), QStringLiteral("021-234-5678"));
    EXPECT_EQ(Format334(QStringLiteral("010-1234-5678")), QStringLiteral("0101-234-5678"));
    EXPECT_EQ(Format334(QStringLiteral("12345")), QStringLiteral("000-001-2345"));
    EXPECT_EQ(Format334(QStringLiteral("12-ab")), QStringLiteral("12ab"));
}

TEST(TextRules, CompositionKeepsToTheByteLimit)
{
    struct Case
    {
        const char* kept;
        const char* commit;
        const char* preedit;
        int maxBytes;
        const char* commitOut;
        const char* preeditOut;
    };
    // Korean syllables count as 2 bytes and ASCII as 1, unlike in UTF-8. The kept text is charged
    // first, then the commit, then the preedit: "abcd" and one syllable make 6, so a limit of 7
    // has no room for the next one.
    const Case cases[] = {
        {"abc", "가나", "다", 0, "가나", "다"}, // no limit
        {"abcd", "가", "나", 8, "가", "나"},    // 8 bytes exactly
        {"abcd", "가", "나", 7, "가", ""},      // the next syllable does not fit: not shown
        {"abcde", "가", "나", 6, "", ""},       // a syllable needs 2 bytes, 1 is left
        {"abcdef", "", "가", 6, "", ""},        // full: later syllables are refused
        {"abcde", "x가", "", 7, "x", ""},       // whole characters from the start
    };
    for (const Case& c : cases) {
        const Composed out = ComposedWithinBytes(
            QString::fromUtf8(c.kept), {QString::fromUtf8(c.commit), QString::fromUtf8(c.preedit)}, c.maxBytes);
        EXPECT_EQ(out.commit, QString::fromUtf8(c.commitOut)) << c.kept << "+" << c.commit << " in " << c.maxBytes;
        EXPECT_EQ(out.preedit, QString::fromUtf8(c.preeditOut)) << c.kept << "+" << c.preedit << " in " << c.maxBytes;
    }
}
