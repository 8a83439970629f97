#include "grid/SpreadXlsx.h"

#include "grid/fpSpread.h"

#include <xlsxwriter.h>
#include <zip.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <unistd.h>

#include <vector>

namespace grid {
namespace {

// Formats of one workbook, made once per distinct look.
class Formats
{
public:
    explicit Formats(lxw_workbook* book) : m_book(book) {}

    lxw_format* header()
    {
        if (!m_header) {
            m_header = workbook_add_format(m_book);
            format_set_bold(m_header);
            format_set_align(m_header, LXW_ALIGN_CENTER);
            format_set_align(m_header, LXW_ALIGN_VERTICAL_CENTER);
        }
        return m_header;
    }

    lxw_format* cell(bool number, const NumberFormat& f, bool bold, HAlign align)
    {
        const quint32 key = quint32(number) | quint32(qBound(0, f.decimals, 7)) << 1 | quint32(f.showSeparator) << 4 |
                            quint32(f.negativeRed) << 5 | quint32(bold) << 6 | quint32(align & 3) << 7;
        if (auto it = m_cache.constFind(key); it != m_cache.constEnd())
            return it.value();
        lxw_format* fmt = nullptr;
        if (number || bold || align != HAlignLeft) {
            fmt = workbook_add_format(m_book);
            if (bold)
                format_set_bold(fmt);
            if (align == HAlignCenter)
                format_set_align(fmt, LXW_ALIGN_CENTER);
            else if (align == HAlignRight && !number)
                format_set_align(fmt, LXW_ALIGN_RIGHT);
            if (number) {
                QString pattern = f.showSeparator ? QStringLiteral("#,##0") : QStringLiteral("0");
                if (f.decimals > 0)
                    pattern += u'.' + QString(f.decimals, u'0');
                if (f.negativeRed)
                    pattern = pattern + QStringLiteral(";[Red]-") + pattern;
                format_set_num_format(fmt, pattern.toUtf8().constData());
            }
        }
        m_cache.insert(key, fmt);
        return fmt;
    }

private:
    lxw_workbook* m_book;
    lxw_format* m_header = nullptr;
    QHash<quint32, lxw_format*> m_cache;
};

// A column width counts digits of the sheet's font (the text's padding is
// added by the file format). Wide letters (Hangul, Chinese characters,
// full-width forms) take about two digits; bold text about a tenth more.
double textWidth(const QString& text, bool bold)
{
    double width = 0;
    for (const QChar ch : text)
        if (!ch.isLowSurrogate())
            width += ch.unicode() >= 0x1100 ? 2 : 1;
    return bold ? width * 1.1 : width;
}

// True when an XML part ends with the closing tag of its first element (or
// is that one element, closed in itself).
class XmlEndCheck
{
public:
    void add(const char* data, qsizetype size)
    {
        if (m_root.isEmpty()) {
            m_head.append(data, qMin<qsizetype>(size, 4096 - m_head.size()));
            findRoot();
        }
        m_tail.append(data, size);
        if (m_tail.size() > 4096)
            m_tail.remove(0, m_tail.size() - 256);
    }
    bool complete() const
    {
        const QByteArray tail = m_tail.trimmed();
        return !m_root.isEmpty() && (tail.endsWith("</" + m_root + '>') || (m_selfClosed && tail.endsWith("/>")));
    }

private:
    void findRoot()
    {
        qsizetype at = -1;
        do
            at = m_head.indexOf('<', at + 1);
        while (at >= 0 && at + 1 < m_head.size() && (m_head[at + 1] == '?' || m_head[at + 1] == '!'));
        const qsizetype close = at < 0 ? -1 : m_head.indexOf('>', at);
        if (close < 0)
            return;
        qsizetype end = at + 1;
        while (end < close && !QChar::isSpace(uchar(m_head[end])) && m_head[end] != '/')
            ++end;
        m_root = m_head.mid(at + 1, end - at - 1);
        m_selfClosed = m_head[close - 1] == '/';
    }

    QByteArray m_head;
    QByteArray m_tail;
    QByteArray m_root;
    bool m_selfClosed = false;
};

// libxlsxwriter builds the parts of the workbook in temporary files and does
// not notice when a write to one of them fails (a full disk): the part goes
// into the file cut short and workbook_close still succeeds. A whole file has
// every XML part complete.
bool PartsComplete(const QString& file)
{
    int err = 0;
    zip_t* zip = zip_open(QFile::encodeName(file).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
    if (!zip)
        return false;
    bool ok = true;
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    std::vector<char> buffer(size_t(1) << 16);
    for (zip_int64_t i = 0; ok && i < count; ++i) {
        const QByteArray name(zip_get_name(zip, zip_uint64_t(i), 0));
        if (!name.endsWith(".xml") && !name.endsWith(".rels"))
            continue;
        zip_file_t* part = zip_fopen_index(zip, zip_uint64_t(i), 0);
        if (!part) {
            ok = false;
            break;
        }
        XmlEndCheck xml;
        zip_int64_t n = 0;
        while ((n = zip_fread(part, buffer.data(), buffer.size())) > 0)
            xml.add(buffer.data(), qsizetype(n));
        ok = n == 0 && xml.complete();
        zip_fclose(part);
    }
    zip_discard(zip);
    return ok;
}

} // namespace

XlsxResult WriteSpreadXlsx(const fpSpread& grid, const QString& file, const QString& sheetName, bool headerRows)
{
    XlsxResult result;
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE; // rows go to disk as they are written
    const QByteArray tmp = QDir::tempPath().toUtf8();
    options.tmpdir = const_cast<char*>(tmp.constData());
    const QByteArray path = QDir::toNativeSeparators(file).toUtf8();
    lxw_workbook* book = workbook_new_opt(path.constData(), &options);
    if (!book) {
        result.errorNumber = LXW_ERROR_CREATING_XLSX_FILE;
        result.error = QString::fromUtf8(lxw_strerror(LXW_ERROR_CREATING_XLSX_FILE));
        return result;
    }
    // Every write is checked: the first one the sheet refuses (a text over
    // Excel's 32,767 characters, a row past the sheet's last) stops the
    // export, and the file is removed rather than left with data missing.
    lxw_error failed = LXW_NO_ERROR;
    QString failedAt;
    auto check = [&](lxw_error err, lxw_row_t row, int col) {
        if (err == LXW_NO_ERROR || failed != LXW_NO_ERROR)
            return err == LXW_NO_ERROR;
        failed = err;
        failedAt = col > 0 ? QStringLiteral(" (row %1, column %2)").arg(quint64(row) + 1).arg(col)
                           : QStringLiteral(" (row %1)").arg(quint64(row) + 1);
        return false;
    };

    const QByteArray sheet = (sheetName.isEmpty() ? QStringLiteral("Sheet1") : sheetName).toUtf8();
    lxw_worksheet* ws = workbook_add_worksheet(book, sheet.constData());
    if (!ws)
        ws = workbook_add_worksheet(book, nullptr);
    Formats formats(book);

    const int cols = grid.MaxCols();
    if (!ws) {
        failed = LXW_ERROR_MEMORY_MALLOC_FAILED;
    } else if (cols > LXW_COL_MAX) {
        check(LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE, 0, LXW_COL_MAX + 1);
    }
    // Each column is as wide as the widest text it shows in the file, numbers
    // with their separators and sign, and never narrower than on screen: a
    // number too wide for its column reads "###".
    std::vector<double> widths(size_t(qMax(0, cols) + 1), 1.0);
    for (int c = 1; c <= cols; ++c)
        widths[size_t(c)] = qMax(1.0, grid.ColWidth(c));
    const auto fit = [&](int c, const QString& shown, bool bold) {
        widths[size_t(c)] = qMax(widths[size_t(c)], textWidth(shown, bold) + 1);
    };

    lxw_row_t out = 0;
    if (headerRows && failed == LXW_NO_ERROR) {
        for (int k = 0; k < grid.ColHeaderRows() && failed == LXW_NO_ERROR; ++k, ++out) {
            const int row = HeaderRow(k);
            for (int c = 1; c <= cols; ++c) {
                const QString text = grid.Text(c, row);
                int ac, ar, nc, nr;
                if (!grid.GetCellSpan(c, row, &ac, &ar, &nc, &nr) || nc == 1)
                    fit(c, text, true); // a caption over several columns has their room
                if (!check(
                        worksheet_write_string(ws, out, lxw_col_t(c - 1), text.toUtf8().constData(), formats.header()),
                        out, c))
                    break;
            }
        }
    }
    // Rows without settings of their own look as their columns say: resolve those once.
    std::vector<CellAttr> byColumn(size_t(cols + 1));
    for (int c = 1; c <= cols; ++c)
        byColumn[size_t(c)] = grid.Model()->effective(c, 0);
    const int rows = failed == LXW_NO_ERROR ? grid.DataRowCnt() : 0;
    if (rows > 0 && quint64(out) + quint64(rows) > quint64(LXW_ROW_MAX))
        check(LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE, lxw_row_t(LXW_ROW_MAX), 0);
    for (int r = 1; r <= rows && failed == LXW_NO_ERROR; ++r, ++out) {
        const bool plainRow = grid.Model()->rowFollowsColumns(r);
        if (grid.RowHidden(r)) {
            lxw_row_col_options rowOptions{};
            rowOptions.hidden = LXW_TRUE;
            if (!check(worksheet_set_row_opt(ws, out, LXW_DEF_ROW_HEIGHT, nullptr, &rowOptions), out, 0))
                break;
        }
        for (int c = 1; c <= cols; ++c) {
            const QString text = grid.Text(c, r);
            if (text.isEmpty())
                continue;
            const CellAttr a = plainRow ? byColumn[size_t(c)] : grid.Model()->effective(c, r);
            const bool bold = a.has(CellAttr::Bold) && a.bold;
            bool ok = false;
            const Decimal value = a.cellType == CellTypeNumber ? Decimal::parseLeading(text, &ok) : Decimal();
            fit(c, ok ? value.toString(a.number.decimals, a.number.showSeparator) : text, bold);
            const lxw_error err = ok ? worksheet_write_number(ws, out, lxw_col_t(c - 1), value.toDouble(),
                                                              formats.cell(true, a.number, bold, HAlign(a.hAlign)))
                                     : worksheet_write_string(ws, out, lxw_col_t(c - 1), text.toUtf8().constData(),
                                                              formats.cell(false, a.number, bold, HAlign(a.hAlign)));
            if (!check(err, out, c))
                break;
        }
    }
    for (int c = 1; c <= cols && failed == LXW_NO_ERROR; ++c) {
        lxw_row_col_options colOptions{};
        colOptions.hidden = grid.ColHidden(c);
        check(worksheet_set_column_opt(ws, lxw_col_t(c - 1), lxw_col_t(c - 1), qMin(widths[size_t(c)], 255.0), nullptr,
                                       &colOptions),
              0, c);
    }
    lxw_error closed = workbook_close(book);
    if (failed == LXW_NO_ERROR && closed == LXW_NO_ERROR && !PartsComplete(file))
        closed = LXW_ERROR_ZIP_FILE_ADD;
    result.errorNumber = int(failed != LXW_NO_ERROR ? failed : closed);
    result.ok = result.errorNumber == LXW_NO_ERROR;
    result.rowsWritten = int(out);
    if (!result.ok) {
        result.error = QString::fromUtf8(lxw_strerror(lxw_error(result.errorNumber))) + failedAt;
        result.rowsWritten = 0;
        QFile::remove(file);
    }
    return result;
}

XlsxResult WriteSpreadXlsx(const fpSpread& grid, QFileDevice& out, const QString& sheetName, bool headerRows)
{
    XlsxResult result;
    const auto failed = [&](const QString& why) {
        result = {};
        result.errorNumber = LXW_ERROR_CREATING_XLSX_FILE;
        result.error = QString::fromUtf8(lxw_strerror(LXW_ERROR_CREATING_XLSX_FILE)) + QStringLiteral(" (") + why +
                       QLatin1Char(')');
        return result;
    };
    const QTemporaryDir folder; // mode 0700: nobody else can put anything in its way
    if (!folder.isValid())
        return failed(folder.errorString());
    const QString built = folder.filePath(QStringLiteral("book.xlsx"));
    result = WriteSpreadXlsx(grid, built, sheetName, headerRows);
    if (!result.ok)
        return result;
    QFile in(built);
    if (!in.open(QIODevice::ReadOnly))
        return failed(in.errorString());
    std::vector<char> buffer(size_t(1) << 16);
    for (qint64 n = 0; (n = in.read(buffer.data(), qint64(buffer.size()))) != 0;) {
        if (n < 0)
            return failed(in.errorString());
        if (out.write(buffer.data(), n) != n)
            return failed(out.errorString());
    }
    if (!out.flush())
        return failed(out.errorString());
    if (::fsync(out.handle()) != 0)
        return failed(QString::fromLocal8Bit(std::strerror(errno)));
    return result;
}

} // namespace grid
