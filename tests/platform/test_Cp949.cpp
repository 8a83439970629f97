#include "platform/core/Cp949.h"

#include <gtest/gtest.h>

using platform::FromAnsi;
using platform::ToAnsi;

namespace {

struct ByteCase
{
    const char* name;
    QString text;
    QByteArray bytes;
};

TEST(Cp949, EncodesTable)
{
    const ByteCase cases[] = {
        {"ascii", QStringLiteral("abc 123"), QByteArray("abc 123")},
        {"hangul", QString::fromUtf8("가나"), QByteArray("\xB0\xA1\xB3\xAA")},
        {"extension syllable", QString::fromUtf8("똠"), QByteArray("\x8C\x63")},
        {"mixed", QString::fromUtf8("a똠b"),
         QByteArray("a\x8C\x63"
                    "b")},
        {"emoji is one ?", QString::fromUtf8("a😀b"), QByteArray("a?b")},
        {"thai is one ?", QString::fromUtf8("aกb"), QByteArray("a?b")},
        {"two unencodables", QString::fromUtf8("😀ก"), QByteArray("??")},
        {"trailing lone high surrogate", QStringLiteral("a") + QChar(0xD83D), QByteArray("a?")},
        {"empty", QString(), QByteArray()},
    };
    for (const ByteCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ToAnsi(c.text).toHex(' '), c.bytes.toHex(' '));
    }
}

TEST(Cp949, NoStateCarriesOverBetweenCalls)
{
    // A lone high surrogate at the end of one call must not swallow the next call's text.
    EXPECT_EQ(ToAnsi(QStringLiteral("x") + QChar(0xD83D)), QByteArray("x?"));
    EXPECT_EQ(ToAnsi(QStringLiteral("y")), QByteArray("y"));
    // Likewise a lead byte left at the end of a decode.
    FromAnsi(QByteArray("\xB0"));
    EXPECT_EQ(FromAnsi(QByteArray("\xA1\xA1")), QString(QChar(0x3000))); // not "가" + a stray byte
}

TEST(Cp949, DecodesAndRoundTrips)
{
    const QString text = QString::fromUtf8("똠 고객관리 ABC\r\n");
    EXPECT_EQ(FromAnsi(ToAnsi(text)), text);
    EXPECT_EQ(FromAnsi(QByteArray("\x8C\x63")), QString::fromUtf8("똠"));
}

TEST(Cp949, LoneLeadByteAtEndBecomesACharacterNotInTheText)
{
    // Cutting "가나다" after 3 bytes leaves the lead byte of 나 alone; the byte
    // helpers detect the split by the stray character it turns into.
    const QByteArray cut = ToAnsi(QString::fromUtf8("가나다")).left(3);
    const QString back = FromAnsi(cut);
    ASSERT_EQ(back.size(), 2);
    EXPECT_EQ(back[0], QString::fromUtf8("가")[0]);
    EXPECT_FALSE(QString::fromUtf8("가나다").contains(back));
}

} // namespace
