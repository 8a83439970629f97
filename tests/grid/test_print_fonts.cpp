// Every text the print engine puts on paper, in whatever font the header and
// footer designer or a cell names, prints in a font whose spaces the PDF's
// text layer keeps: pdftotext reads the words with their spaces.
#include "grid/fpSpread.h"
#include "grid/print/HeaderFooterCode.h"
#include "grid/print/SpreadPrintEngine.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

using namespace grid;
using namespace grid::print;

namespace {

QString pdfText(const QString& file)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    if (!pdftotext.waitForFinished(30000))
        return QStringLiteral("pdftotext (poppler-utils) did not run");
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

// A design with one text, in the font named, in row 1 of the left column.
QString codeOf(const QString& text, const QString& family)
{
    HFDesign design;
    design.cells[0][0] = {text, {family, 11, false, false, false, false}};
    return WriteDesign(design);
}

} // namespace

TEST(PrintFonts, HeaderFooterAndCellTextsKeepTheirSpacesInThePdf)
{
    // The designer's own font (its form font), a Latin-only font, a Korean
    // font name with a substitution, and no font named at all.
    const QStringList families{QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans"), QStringLiteral("굴림"),
                               QString()};
    QTemporaryDir temp;
    for (const QString& family : families) {
        SCOPED_TRACE(family.toStdString());
        fpSpread g;
        g.SetMaxCols(2);
        g.SetMaxRows(2);
        g.SetColWidthPixels(-1, 300);
        g.SetText(1, 1, QStringLiteral("월세 입금 확인"));
        QFont cell = g.font();
        if (!family.isEmpty())
            cell.setFamily(family);
        g.SetCellFont(1, 1, cell);
        SpreadPrintSettings s;
        s.headerCode = codeOf(QStringLiteral("관리비 정산 2026"), family);
        s.footerCode = codeOf(QStringLiteral("담당 홍길동 확인"), family);
        const SpreadPrintEngine e(g, s, QSizeF(8.27, 11.69));
        const QString file = temp.filePath(QStringLiteral("fonts.pdf"));
        QString error;
        ASSERT_TRUE(e.WritePdf(file, QStringLiteral("관리비 정산"), &error)) << error.toStdString();
        const QString text = pdfText(file);
        for (const char* words : {"관리비 정산 2026", "담당 홍길동 확인", "월세 입금 확인"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(words))) << words << " not in:\n" << text.toStdString();
        EXPECT_FALSE(text.contains(QChar(1))) << "a space became U+0001";
    }
}
