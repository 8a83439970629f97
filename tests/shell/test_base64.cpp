// Base64 of single-byte texts, with the decoder's handling of fill
// characters and trailing characters.
#include "shell/rules/modRadix64.h"

#include <gtest/gtest.h>

using namespace shell;

namespace {

TEST(Base64, EncodesAndDecodesBack)
{
    const struct
    {
        QString plain;
        const char* encoded;
    } cases[] = {
        {QStringLiteral("abc"), "YWJj"},
        {QStringLiteral("ab"), "YWI="},
        {QStringLiteral("a"), "YQ=="},
        {QString(), ""},
        {QStringLiteral("Hello, World!"), "SGVsbG8sIFdvcmxkIQ=="},
        {QStringLiteral("pass1234"), "cGFzczEyMzQ="},
        {QStringLiteral("가"), "sKE="}, // the two code-page bytes B0 A1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plain.toStdString());
        EXPECT_EQ(Base64Encode(c.plain), QLatin1String(c.encoded));
        EXPECT_EQ(Base64Decode(QLatin1String(c.encoded)), std::optional<QString>(c.plain));
    }
}

TEST(Base64, DecodesGroupByGroup)
{
    const struct
    {
        const char* encoded;
        QString plain;
    } cases[] = {
        {"YWJjZG", QStringLiteral("abc")}, // the incomplete last group gives nothing
        {"YWJjZGV", QStringLiteral("abc")},
        {"YQ==YWJj", QStringLiteral("aabc")}, // "=" ends its group early, decoding goes on
        {"YWI=YWI=", QStringLiteral("abab")},
        {"YW=j", QStringLiteral("a`")},                     // "=" in third place counts 64 and drops one byte
        {"=WJj", QString(QChar(1)) + QStringLiteral("bc")}, // "=" first: 64, whose low 6 bits are 0
        {"Y=Jj", QStringLiteral("`") + QChar(2) + QStringLiteral("c")},
        {"sA==", QString(QChar(0xB0))}, // a lone lead byte is kept as the Latin-1 character
        {"====", QString(QChar(0))},    // at most two "=" drop bytes: one byte 0 stays
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.encoded);
        EXPECT_EQ(Base64Decode(QLatin1String(c.encoded)), std::optional<QString>(c.plain));
    }
}

TEST(Base64, CharacterOutsideTheAlphabetIsInvalid)
{
    for (const QString& text : {QStringLiteral("YW Jj"), QStringLiteral("YWJj\r\n"), QStringLiteral("YW가j"),
                                QStringLiteral("YWJ-"), QStringLiteral("YWJjZG."), QStringLiteral("é")}) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(Base64Decode(text), std::nullopt);
    }
}

} // namespace
