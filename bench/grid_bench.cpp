// Grid benchmark: a list of 100,000 rows x 20 columns (text, numbers)
// filled from a record set, marked row by row, sorted and exported to
// Excel, each beside the same work done the plainest way (vectors of
// strings, one libxlsxwriter loop). Prints medians, ratios and the peak memory.
// Aims: fill under 0.5 s, export under 3 s, peak memory under 300 MB.
#include "bench/BenchTiming.h"
#include "grid/SpreadXlsx.h"
#include "grid/fpSpread.h"
#include "grid/modSpread60.h"
#include "platform/core/Recordset.h"

#include <xlsxwriter.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

constexpr int Rows = 100000;
constexpr int Cols = 20;

platform::Recordset makeRecordset()
{
    QStringList fields;
    for (int c = 0; c < Cols; ++c)
        fields << QStringLiteral("f%1").arg(c);
    QVector<QVector<QVariant>> rows(Rows);
    for (int r = 0; r < Rows; ++r) {
        QVector<QVariant>& row = rows[r];
        row.reserve(Cols);
        for (int c = 0; c < Cols; ++c) {
            if (c % 4 == 3)
                row.append(qlonglong((r * 7919LL + c * 104729LL) % 10000000));
            else
                row.append(QStringLiteral("고객%1-%2").arg((r * 31 + c) % 50000).arg(c));
        }
    }
    return platform::Recordset(fields, rows);
}

// Resident memory now, in MB.
double residentMb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = statm.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toDouble() * double(getpagesize()) / (1024.0 * 1024.0) : 0;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double timeMs(const std::function<void()>& work)
{
    QElapsedTimer t;
    t.start();
    work();
    return double(t.nsecsElapsed()) / 1e6;
}

using Table = std::vector<std::vector<QString>>;

Table plainFill(const platform::Recordset& rs)
{
    Table t(size_t(rs.recordCount()));
    for (int r = 0; r < rs.recordCount(); ++r) {
        auto& row = t[size_t(r)];
        row.resize(Cols + 1);
        for (int c = 0; c < Cols; ++c)
            row[size_t(c + 1)] = rs.rows()[r][c].toString();
    }
    return t;
}

bool plainExport(const Table& t, const QString& file)
{
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    const QByteArray tmp = QDir::tempPath().toUtf8();
    options.tmpdir = const_cast<char*>(tmp.constData());
    lxw_workbook* book = workbook_new_opt(file.toUtf8().constData(), &options);
    lxw_worksheet* ws = workbook_add_worksheet(book, "Sheet1");
    lxw_format* number = workbook_add_format(book);
    format_set_num_format(number, "#,##0");
    for (size_t r = 0; r < t.size(); ++r)
        for (int c = 1; c <= Cols; ++c) {
            if (c % 4 == 0)
                worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c - 1), t[r][size_t(c)].toDouble(), number);
            else
                worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c - 1), t[r][size_t(c)].toUtf8().constData(),
                                       nullptr);
        }
    return workbook_close(book) == LXW_NO_ERROR;
}

} // namespace

int main(int argc, char** argv)
{
    bench::UseOffscreenUnlessSet();
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const int runs = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 3;
    QTemporaryDir dir;

    const platform::Recordset rs = makeRecordset();
    std::vector<double> fill, fillPlain, mark, markPlain, sort, sortPlain, exp, expPlain, gridMb, plainMb;
    for (int i = 0; i < runs; ++i) {
        grid::fpSpread g;
        g.resize(1000, 700);
        g.SetMaxCols(Cols);
        modSpread60::CommonSpreadDesign(g, true, true, true, true, true);
        for (int c = 4; c <= Cols; c += 4)
            modSpread60::SpreadNumCell(g, c, 0, false, grid::SpreadAll, true, false);
        g.show();
        QApplication::processEvents();

        double before = residentMb();
        fill.push_back(timeMs([&] {
            g.LoadRecordset(rs);
            QApplication::processEvents();
        }));
        if (i == 0) // later runs reuse memory freed by the earlier ones
            gridMb.push_back(residentMb() - before);
        Table plain;
        before = residentMb();
        fillPlain.push_back(timeMs([&] { plain = plainFill(rs); }));
        if (i == 0)
            plainMb.push_back(residentMb() - before);

        mark.push_back(timeMs([&] {
            g.SetRedraw(false);
            for (int r = 1; r <= g.MaxRows(); ++r)
                g.SetText(1, r, QStringLiteral("1"));
            g.SetRedraw(true);
            QApplication::processEvents();
        }));
        markPlain.push_back(timeMs([&] {
            for (auto& row : plain)
                row[1] = QStringLiteral("1");
        }));

        sort.push_back(timeMs([&] {
            g.Sort(4, true);
            QApplication::processEvents();
        }));
        sortPlain.push_back(timeMs([&] {
            std::stable_sort(plain.begin(), plain.end(),
                             [](const auto& a, const auto& b) { return a[4].toLongLong() < b[4].toLongLong(); });
        }));

        const QString file = dir.filePath(QStringLiteral("grid%1.xlsx").arg(i));
        exp.push_back(timeMs([&] { grid::WriteSpreadXlsx(g, file, QStringLiteral("Sheet1"), true); }));
        expPlain.push_back(timeMs([&] { plainExport(plain, dir.filePath(QStringLiteral("plain%1.xlsx").arg(i))); }));
    }

    auto line = [&](const char* what, const std::vector<double>& grid, const std::vector<double>& plain) {
        const double g = median(grid), p = median(plain);
        out << QStringLiteral("%1  grid %2 ms   plain %3 ms   ratio %4\n")
                   .arg(QString::fromLatin1(what), -8)
                   .arg(g, 9, 'f', 1)
                   .arg(p, 9, 'f', 1)
                   .arg(p > 0 ? g / p : 0.0, 6, 'f', 2);
    };
    out << "Grid of " << Rows << " rows x " << Cols << " columns, median of " << runs << " runs\n";
    line("fill", fill, fillPlain);
    line("mark", mark, markPlain);
    line("sort", sort, sortPlain);
    line("export", exp, expPlain);
    out << QStringLiteral("memory    grid %1 MB   plain %2 MB   ratio %3 (growth of the process by the first fill)\n")
               .arg(median(gridMb), 0, 'f', 0)
               .arg(median(plainMb), 0, 'f', 0)
               .arg(median(plainMb) > 0 ? median(gridMb) / median(plainMb) : 0.0, 0, 'f', 2);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    out << "peak memory of the process " << usage.ru_maxrss / 1024
        << " MB, record set and plain copy included (aims: fill < 500 ms, export < 3000 ms, memory < 300 MB)\n";
    return 0;
}
