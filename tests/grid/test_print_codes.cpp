// Header and footer codes: the tokenizer, the generated header and footer,
// and the designer's reader and writer.
#include "grid/print/HeaderFooterCode.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace grid::print;

namespace {

// Checks print codes in both directions: the tokenizer, the builders that make a header or footer,
// and the designer's ReadDesign and WriteDesign. Text is split by slash codes: /l, /c and /r
// choose the left, centre or right part, /n starts a line, and // is a plain slash. ReadDesign
// fills the cells of an HFDesign, which texts flattens to "line.part=text" for comparison. The
// font state stays in the HFDesign between reads, so a test needing a fresh start uses a new one.
// The four flags in each HFFont are bold, italic, underline and strikeout.
const HFFont Gulim16{QStringLiteral("굴림체"), 16, true, false, false, false};
const HFFont Gulim10b{QStringLiteral("굴림체"), 10, true, false, false, false};
const HFFont Gulim10{QStringLiteral("굴림체"), 10, false, false, false, false};
const HFFont Gulim9{QStringLiteral("굴림체"), 9, false, false, false, false};

// Takes the line from 1 but the part from 0. A row of 0 must not be passed, as the unsigned index
// would wrap round.
const HFCell& cell(const HFDesign& d, int row, int part)
{
    return d.cells[size_t(row - 1)][size_t(part)];
}

// Empty cells are left out, so comparing the result also proves that no other cell received text.
QString texts(const HFDesign& d)
{
    QStringList out;
    for (int r = 0; r < DesignRows; ++r)
        for (int p = 0; p < 3; ++p)
            if (!d.cells[size_t(r)][size_t(p)].text.isEmpty())
                out << QStringLiteral("%1.%2=%3").arg(r + 1).arg(p).arg(d.cells[size_t(r)][size_t(p)].text);
    return out.join(QLatin1Char('|'));
}

} // namespace

TEST(HeaderFooterCode, ReadsCodesIntoDesignerCells)
{
    struct Case
    {
        const char* code;
        const char* cells;
    };
    // In "/lPage:/p///pc" the run of slashes splits into /p, // and /pc: page number, plain slash,
    // page count. All of it lands in one cell, because only a part code or a new line changes the
    // cell.
    const Case cases[] = {
        {"", ""},
        {"abc", "1.0=abc"},
        {"/cTitle/n/rRight", "1.1=Title|2.2=Right"},
        {"/n/n/lA/cB/rC", "3.0=A|3.1=B|3.2=C"},
        {"a//b", "1.0=a/b"},
        {"/lPage:/p///pc", "1.0=Page:<Page Number>/<Page Count>"},
        {"/c/p", "1.1=<Page Number>"},
        {"x/", "1.0=x"},                       // a lone slash at the end prints nothing
        {"/lab/qcd", "1.0=abcd"},              // an unknown code is skipped
        {"/l/f0A/fxB", "1.0=AB"},              // slot 0 and a letter choose nothing
        {"/lA/n/n/n/n/n/n/n/n/n/lB", "1.0=A"}, // a tenth line has no cell
        {"Z", "1.0=Z"},                        // a final token of one character is read
    };
    for (const Case& c : cases) {
        HFDesign d;
        EXPECT_EQ(ReadDesign(QString::fromUtf8(c.code), d), HFTokens::None) << c.code;
        EXPECT_EQ(texts(d), QString::fromUtf8(c.cells)) << c.code;
    }
}

TEST(HeaderFooterCode, GeneratedHeaderReadsWithItsFontsAndWritesBackTheSameLines)
{
    const QString header = BuildHeaderCode(QStringLiteral("고객 명부 1/2"), QStringLiteral("그룹: 전체"),
                                           QStringLiteral("2026-12-01 ~ 2026-12-31"));
    // The slash inside the title is doubled, otherwise "/2" would be taken for a code.
    EXPECT_TRUE(header.startsWith(FontDefinitions() + QStringLiteral("/f1/c고객 명부 1//2/n/n/f2/l")));
    EXPECT_TRUE(header.endsWith(QStringLiteral("/n")));

    HFDesign d;
    ASSERT_EQ(ReadDesign(header, d), HFTokens::None);
    EXPECT_EQ(cell(d, 1, 1).text, QStringLiteral("고객 명부 1/2"));
    EXPECT_EQ(cell(d, 1, 1).font, Gulim16);
    EXPECT_EQ(cell(d, 3, 0).text, QStringLiteral("그룹: 전체"));
    EXPECT_EQ(cell(d, 3, 0).font, Gulim10b);
    // The date is written with slot 4 and the group with slot 2, but both slots read back as the
    // same font.
    EXPECT_EQ(cell(d, 3, 1).font, Gulim10b);
    EXPECT_EQ(texts(d), QStringLiteral("1.1=고객 명부 1/2|3.0=그룹: 전체|3.1=2026-12-01 ~ 2026-12-31"));

    // Written back, every cell carries its whole font instead of the slots.
    const QString written = WriteDesign(d);
    EXPECT_EQ(written, QStringLiteral("/fn\"굴림체\"/fz\"16\"/fb1/fi0/fu0/fk0/c고객 명부 1//2/n/n"
                                      "/fn\"굴림체\"/fz\"10\"/fb1/fi0/fu0/fk0/l그룹: 전체"
                                      "/fn\"굴림체\"/fz\"10\"/fb1/fi0/fu0/fk0/c2026-12-01 ~ 2026-12-31/n"));
    // The written text differs from the header because the font slots are gone. The check is
    // therefore that a second read and write changes nothing more.
    HFDesign again;
    ReadDesign(written, again);
    EXPECT_EQ(texts(again), texts(d));
    EXPECT_EQ(WriteDesign(again), written);
}

TEST(HeaderFooterCode, GeneratedFooterReadsPageNumbersAndDateAndRoundTrips)
{
    const QString footer =
        BuildFooterCode(QStringLiteral("합계 12건\r\n비고: a/b"), true, QStringLiteral("2026.12.17"));
    // The line break in the note becomes /n and its slash is doubled. The note stands before the
    // font definitions, and the page and date line follows them.
    EXPECT_EQ(footer, QStringLiteral("합계 12건/n비고: a//b") + FontDefinitions() +
                          QStringLiteral("/n/f3/lPage:/p///pc/f5/c출력일:2026.12.17"));

    HFDesign d;
    ASSERT_EQ(ReadDesign(footer, d), HFTokens::None);
    EXPECT_EQ(texts(d), QStringLiteral("1.0=합계 12건|2.0=비고: a/b|3.0=Page:<Page Number>/<Page Count>|"
                                       "3.1=출력일:2026.12.17"));
    EXPECT_EQ(cell(d, 3, 0).font, Gulim10);
    EXPECT_EQ(cell(d, 3, 1).font, Gulim9);
    const QString written = WriteDesign(d);
    // The page number and page count placeholders turn back into /p and /pc, with the slash
    // between them doubled.
    EXPECT_TRUE(written.contains(QStringLiteral("/lPage:/p///pc/fn")));
    HFDesign again;
    ReadDesign(written, again);
    EXPECT_EQ(texts(again), texts(d));
    EXPECT_EQ(WriteDesign(again), written);

    // With no note and the flag off, the date alone prints nothing, not even font definitions. An
    // empty header still gets its definitions and line codes.
    EXPECT_EQ(BuildFooterCode({}, false, QStringLiteral("2026.12.17")), QString());
    EXPECT_EQ(BuildHeaderCode({}, {}, {}), FontDefinitions() + QStringLiteral("/f1/c/n/n/f2/l/f4/c/n"));
}

TEST(HeaderFooterCode, LongTextsHaveNoLimit)
{
    for (int length : {99, 100, 500}) {
        HFDesign d;
        const QString text(length, QLatin1Char('x'));
        EXPECT_EQ(ReadDesign(text + QStringLiteral("/n"), d), HFTokens::None);
        EXPECT_EQ(cell(d, 1, 0).text, text);
    }
}

TEST(HeaderFooterCode, UnclosedFontNameOrSizeStopsTheReading)
{
    HFDesign d;
    // The reading stops at the open quote, but the cells filled before it are kept.
    EXPECT_EQ(ReadDesign(QStringLiteral("/lkept/fn\"Arial"), d), HFTokens::FontName);
    EXPECT_EQ(cell(d, 1, 0).text, QStringLiteral("kept"));
    // Reads into the same design: the earlier "kept" is gone, so a read clears the cells first.
    // The text after the open quote is not taken as a cell.
    EXPECT_EQ(ReadDesign(QStringLiteral("/fz\"12/ltext"), d), HFTokens::FontSize);
    EXPECT_EQ(texts(d), QString());
}

TEST(HeaderFooterCode, FontSizesOutOfRangeAreNotSet)
{
    struct Case
    {
        const char* code;
        bool set;
        double size;
    };
    const Case cases[] = {
        {"/fz\"12\"", true, 12},      {"/fz\"8.5\"", true, 8.5},   {"/fz\"1e300\"", false, 0},
        {"/fz\"3e9\"", false, 0},     {"/fz\"-4\"", false, 0},     {"/fz\"nan\"", false, 0},
        {"/fz\"inf\"", false, 0},     {"/fz\"2000\"", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // A refused size is no error. It yields no size token, and the text after it is still
        // read.
        const HFTokens t = TokenizeCodes(QString::fromUtf8(c.code) + QStringLiteral("/ltext"));
        EXPECT_EQ(t.error, HFTokens::None);
        int sizes = 0;
        for (const HFToken& token : t.tokens) {
            if (token.kind == HFToken::FontSize) {
                ++sizes;
                EXPECT_DOUBLE_EQ(token.number, c.size);
            }
        }
        EXPECT_EQ(sizes, c.set ? 1 : 0);
        // A design read from it writes a whole size that fits.
        HFDesign d;
        ReadDesign(QString::fromUtf8(c.code) + QStringLiteral("/ltext"), d);
        EXPECT_EQ(cell(d, 1, 0).text, QStringLiteral("text"));
        // Must hold for the refused sizes too, where the font keeps the size it had before.
        EXPECT_LE(cell(d, 1, 0).font.size, 1638);
    }
}

TEST(HeaderFooterCode, WritesCellsWithTheirFontsAlignmentAndPageNumber)
{
    HFDesign d;
    HFCell& right = d.cells[1][2];
    right.text = QStringLiteral("오른쪽");
    right.font = {QStringLiteral("Arial"), 9.75, false, true, true, true};
    // The /n in front stands for the empty first line. The size 9.75 is written as the whole
    // number 10.
    EXPECT_EQ(WriteDesign(d), QStringLiteral("/n/fn\"Arial\"/fz\"10\"/fb0/fi1/fu1/fk1/r오른쪽/n"));

    // Halves go to the even number: 10.5 is written as 10, and 11.5 below as 12.
    HFCell page{PageNumberText, {QStringLiteral("Arial"), 10.5, true, false, false, false}};
    EXPECT_EQ(WriteCell(page, 1), QStringLiteral("/fn\"Arial\"/fz\"10\"/fb1/fi0/fu0/fk0/c/p"));
    page.font.size = 11.5;
    EXPECT_TRUE(WriteCell(page, 0).contains(QStringLiteral("/fz\"12\"")));
    HFCell slash{QStringLiteral("1/2"), {}};
    EXPECT_TRUE(WriteCell(slash, 0).endsWith(QStringLiteral("/l1//2")));
}

TEST(HeaderFooterCode, FontSlotsKeepAndRestoreFonts)
{
    HFDesign d;
    // /fs3 keeps A, 8, italic in slot 3 before B replaces it, and /f3 brings all of it back for
    // the centre cell. The italic flag has to be turned off for B, since it would otherwise carry
    // over.
    ReadDesign(QStringLiteral("/fn\"A\"/fz\"8\"/fi1/fs3/fn\"B\"/fz\"20\"/fi0/lbig/f3/cslot"), d);
    EXPECT_EQ(cell(d, 1, 0).font, (HFFont{QStringLiteral("B"), 20, false, false, false, false}));
    EXPECT_EQ(cell(d, 1, 1).font, (HFFont{QStringLiteral("A"), 8, false, true, false, false}));
    // The font state lasts between reads while the designer is open.
    ReadDesign(QStringLiteral("/rnext"), d);
    EXPECT_EQ(cell(d, 1, 2).font.name, QStringLiteral("A"));
}
