// Grid benchmark: a list of 100,000 rows x 20 columns (text, numbers)
// filled from a record set (and a list of 10,000 rows), marked row by row,
// sorted and exported to Excel, each beside the same work done the plain way
// a good engineer would write it: vectors of strings shown through a minimal
// table model in a QTableView that repaints as the grid does, the sort keys
// parsed once and an index sorted, one libxlsxwriter loop. Prints medians,
// ratios, the growth of the process by each fill and the peak memory of a
// process that does only one way's work.
// Aims: fill under 0.5 s, export under 3 s, peak memory under 300 MB.
#include "bench/BenchTiming.h"
#include "grid/SpreadXlsx.h"
#include "grid/fpSpread.h"
#include "grid/modSpread60.h"
#include "platform/core/Recordset.h"

#include <xlsxwriter.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextStream>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <numeric>
#include <vector>

namespace {

constexpr int Rows = 100000;
constexpr int SmallRows = 10000;
constexpr int Cols = 20;
// One-based, as the grid counts: column 4 is field 3 of the record set, the first of the number
// fields.
constexpr int SortCol = 4;

// The values come from the row and column alone, so each call gives the same data. Every fourth
// field is a number: row 1, field 3 gives (7919 + 314187) % 10000000 = 322106.
platform::Recordset makeRecordset(int count)
{
    QStringList fields;
    for (int c = 0; c < Cols; ++c)
        fields << QStringLiteral("f%1").arg(c);
    QVector<QVector<QVariant>> rows(count);
    for (int r = 0; r < count; ++r) {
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
    // The second figure of statm is the resident size in pages: 25600 pages of 4096 bytes make 100
    // MB.
    const QList<QByteArray> parts = statm.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toDouble() * double(getpagesize()) / (1024.0 * 1024.0) : 0;
}

// Sorts its own copy, so the caller's timings keep their order. Needs at least one value; of an
// even count it takes the upper middle one, index 2 of 4.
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
        // Slot 0 stays an empty string, so slots 1 to 20 carry the same column numbers as the
        // grid; field c lands in slot c + 1.
        row.resize(Cols + 1);
        for (int c = 0; c < Cols; ++c)
            row[size_t(c + 1)] = rs.rows()[r][c].toString();
    }
    return t;
}

// The plain list: the table's strings shown through the least a view needs.
class PlainModel final : public QAbstractTableModel
{
public:
    Table table;

    // A flat table: Qt asks with a valid parent for the children of a cell, and there are none.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(table.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : Cols; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // Fonts, colours and alignment are left to the view's defaults, so a cell costs one string
        // lookup.
        if (role != Qt::DisplayRole)
            return {};
        return table[size_t(index.row())][size_t(index.column() + 1)];
    }

    void fill(const platform::Recordset& rs)
    {
        // The reset pair makes the view drop what it knew of the old rows, so the row count may
        // change freely in between.
        beginResetModel();
        table = plainFill(rs);
        endResetModel();
    }
    void mark()
    {
        for (auto& row : table)
            row[1] = QStringLiteral("1");
        // One signal covers the first view column from top to bottom, instead of one for each row.
        emit dataChanged(index(0, 0), index(int(table.size()) - 1, 0));
    }
    // The keys parsed once, an index sorted by them, the rows moved once.
    void sortByNumber(int col)
    {
        // col is a slot number, so SortCol reads slot 4. Parsing beforehand costs one conversion
        // per row, where parsing in the comparison would cost two for each pair compared.
        const size_t n = table.size();
        std::vector<qint64> keys(n);
        for (size_t i = 0; i < n; ++i)
            keys[i] = table[i][size_t(col)].toLongLong();
        std::vector<int> order(n);
        std::iota(order.begin(), order.end(), 0);
        // Sorts row numbers, not rows: keys 30, 10, 20 give the order 1, 2, 0. Rows with equal
        // keys keep their former order.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return keys[size_t(a)] < keys[size_t(b)]; });
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        Table sorted;
        sorted.reserve(n);
        // Each row's strings are handed over, not copied. The old table holds emptied rows until
        // it is replaced below, and the view hears of the change only after that.
        for (int i : order)
            sorted.push_back(std::move(table[size_t(i)]));
        table = std::move(sorted);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }
};

std::unique_ptr<grid::fpSpread> makeGrid()
{
    auto g = std::make_unique<grid::fpSpread>();
    g->resize(1000, 700);
    g->SetMaxCols(Cols);
    modSpread60::CommonSpreadDesign(*g, true, true, true, true, true);
    // Columns 4, 8, 12, 16 and 20 become number cells, matching fields 3, 7, 11, 15 and 19 of
    // makeRecordset. Change one and the other must follow, along with the test in plainExport.
    for (int c = 4; c <= Cols; c += 4)
        modSpread60::SpreadNumCell(*g, c, 0, false, grid::SpreadAll, true, false);
    g->show();
    // Showing the window and handling its first events here keeps that cost out of the timed fill.
    QApplication::processEvents();
    return g;
}

// Same window size as the grid, so both paint a like area. The view does not own the model, which
// must outlive it.
std::unique_ptr<QTableView> makePlainView(PlainModel* model)
{
    auto v = std::make_unique<QTableView>();
    v->resize(1000, 700);
    v->setModel(model);
    v->show();
    QApplication::processEvents();
    return v;
}

bool plainExport(const Table& t, const QString& file)
{
    lxw_workbook_options options{};
    // In this mode libxlsxwriter keeps only the current row in memory and writes finished ones to
    // a temporary file, so rows must be written in ascending order, as the loop does.
    options.constant_memory = LXW_TRUE;
    const QByteArray tmp = QDir::tempPath().toUtf8();
    // The option is a bare pointer into tmp, which therefore has to live as long as the options
    // are used.
    options.tmpdir = const_cast<char*>(tmp.constData());
    lxw_workbook* book = workbook_new_opt(file.toUtf8().constData(), &options);
    lxw_worksheet* ws = workbook_add_worksheet(book, "Sheet1");
    lxw_format* number = workbook_add_format(book);
    format_set_num_format(number, "#,##0");
    for (size_t r = 0; r < t.size(); ++r)
        for (int c = 1; c <= Cols; ++c) {
            // c counts from one like the table's slots, so multiples of 4 are the numbers; the
            // library counts columns from zero, hence c - 1.
            if (c % 4 == 0)
                worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c - 1), t[r][size_t(c)].toDouble(), number);
            else
                worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c - 1), t[r][size_t(c)].toUtf8().constData(),
                                       nullptr);
        }
    // Closing writes the file and frees the workbook with its sheet and format, so none of them
    // may be used afterwards.
    return workbook_close(book) == LXW_NO_ERROR;
}

double peakMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in kilobytes. It covers the whole life of the process and does not
    // fall when memory is freed.
    return double(usage.ru_maxrss) / 1024.0;
}

// The resident high-water mark since it was last reset, in MB.
double highWaterMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& l : status.readAll().split('\n'))
        if (l.startsWith("VmHWM:"))
            return l.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// One way's whole run (fill, mark, sort, export of the 100,000 rows) in a
// process of its own: the peak from the record set on is that way's alone
// (the record set's own making peaks higher and is the same for both).
int peakRun(const QString& way, const QString& file)
{
    const platform::Recordset rs = makeRecordset(Rows);
    // Read after the record set is made, so the base already includes it.
    const double base = residentMb();
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5"); // resets the high-water mark
    // QFile buffers the write, so closing is what makes sure the reset reaches the kernel before
    // the work below starts.
    clear.close();
    if (way == QLatin1String("grid")) {
        const auto g = makeGrid();
        g->LoadRecordset(rs);
        QApplication::processEvents();
        g->SetRedraw(false);
        for (int r = 1; r <= g->MaxRows(); ++r)
            g->SetText(1, r, QStringLiteral("1"));
        g->SetRedraw(true);
        g->Sort(SortCol, true);
        QApplication::processEvents();
        grid::WriteSpreadXlsx(*g, file, QStringLiteral("Sheet1"), true);
    } else {
        PlainModel model;
        const auto v = makePlainView(&model);
        model.fill(rs);
        QApplication::processEvents();
        model.mark();
        model.sortByNumber(SortCol);
        QApplication::processEvents();
        plainExport(model.table, file);
    }
    // peakOf reads this line back and expects exactly two numbers parted by one space. The
    // high-water mark keeps its top value, so it can be read after the grid or the model is gone.
    std::printf("%.0f %.0f\n", base, highWaterMb());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    bench::UseOffscreenUnlessSet();
    QApplication app(argc, argv);
    QTemporaryDir dir;
    // The child process started by peakOf enters here and leaves before any timing is done.
    if (argc == 3 && qstrcmp(argv[1], "--peak") == 0)
        return peakRun(QString::fromLatin1(argv[2]), dir.filePath(QStringLiteral("peak.xlsx")));
    QTextStream out(stdout);
    const int runs = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 3;

    // Both record sets are made once, outside the timings, and serve every run and both ways.
    const platform::Recordset rs = makeRecordset(Rows);
    const platform::Recordset small = makeRecordset(SmallRows);
    std::vector<double> fill, fillPlain, fillSmall, fillSmallPlain, mark, markPlain, sort, sortPlain, exp, expPlain,
        gridMb, plainMb;
    for (int i = 0; i < runs; ++i) {
        const auto g = makeGrid();
        // Declared before the view, so that the view is destroyed first.
        PlainModel model;
        const auto view = makePlainView(&model);

        fillSmall.push_back(timeMs([&] {
            g->LoadRecordset(small);
            // Handling the events inside the timed work counts the repaint as well as the fill;
            // the other timings on screen do the same.
            QApplication::processEvents();
        }));
        fillSmallPlain.push_back(timeMs([&] {
            model.fill(small);
            QApplication::processEvents();
        }));

        // Taken after the small fills, so the growth is measured from a list of 10,000 rows
        // already loaded on both sides.
        double before = residentMb();
        fill.push_back(timeMs([&] {
            g->LoadRecordset(rs);
            QApplication::processEvents();
        }));
        if (i == 0) // later runs reuse memory freed by the earlier ones
            gridMb.push_back(residentMb() - before);
        // Read afresh, or the grid's growth would be counted as the plain way's.
        before = residentMb();
        fillPlain.push_back(timeMs([&] {
            model.fill(rs);
            QApplication::processEvents();
        }));
        if (i == 0)
            plainMb.push_back(residentMb() - before);

        // The steps build on each other: marking needs the filled rows, and the export writes them
        // marked and sorted. The marks go to column 1 and leave the sort keys in column 4 alone.
        mark.push_back(timeMs([&] {
            g->SetRedraw(false);
            for (int r = 1; r <= g->MaxRows(); ++r)
                g->SetText(1, r, QStringLiteral("1"));
            g->SetRedraw(true);
            QApplication::processEvents();
        }));
        markPlain.push_back(timeMs([&] {
            model.mark();
            QApplication::processEvents();
        }));

        // The grid and the model are new in each run, so every sort starts from the record set's
        // order.
        sort.push_back(timeMs([&] {
            g->Sort(SortCol, true);
            QApplication::processEvents();
        }));
        sortPlain.push_back(timeMs([&] {
            model.sortByNumber(SortCol);
            QApplication::processEvents();
        }));

        // The run number in the name gives each export a new file instead of overwriting the last
        // one.
        const QString file = dir.filePath(QStringLiteral("grid%1.xlsx").arg(i));
        exp.push_back(timeMs([&] { grid::WriteSpreadXlsx(*g, file, QStringLiteral("Sheet1"), true); }));
        expPlain.push_back(
            timeMs([&] { plainExport(model.table, dir.filePath(QStringLiteral("plain%1.xlsx").arg(i))); }));
    }

    auto line = [&](const char* what, const std::vector<double>& grid, const std::vector<double>& plain) {
        const double g = median(grid), p = median(plain);
        // A grid median of 300 ms against a plain 200 ms prints the ratio 1.50; a plain time of
        // zero prints 0.00 instead of dividing by it.
        out << QStringLiteral("%1  grid %2 ms   plain %3 ms   ratio %4\n")
                   .arg(QString::fromLatin1(what), -8)
                   .arg(g, 9, 'f', 1)
                   .arg(p, 9, 'f', 1)
                   .arg(p > 0 ? g / p : 0.0, 6, 'f', 2);
    };
    out << "Grid of " << Rows << " rows x " << Cols << " columns, median of " << runs << " runs\n";
    line("fill", fill, fillPlain);
    line("fill 10k", fillSmall, fillSmallPlain);
    line("mark", mark, markPlain);
    line("sort", sort, sortPlain);
    line("export", exp, expPlain);
    out << QStringLiteral("memory    grid %1 MB   plain %2 MB   ratio %3 (growth of the process by the first fill)\n")
               .arg(median(gridMb), 0, 'f', 0)
               .arg(median(plainMb), 0, 'f', 0)
               .arg(median(plainMb) > 0 ? median(gridMb) / median(plainMb) : 0.0, 0, 'f', 2);
    // Each way alone in a process of its own: the record set, then fill, mark, sort and export.
    auto peakOf = [&](const char* way) {
        QProcess p;
        // Runs this same program again. The child inherits the environment, so the platform chosen
        // at the start holds there too.
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--peak"), QString::fromLatin1(way)});
        // Waits up to ten minutes.
        p.waitForFinished(600000);
        const QList<QByteArray> mb = p.readAllStandardOutput().trimmed().split(' ');
        // Output of another shape, such as none from a child that failed to start, becomes two
        // zeros and the report still prints.
        return mb.size() == 2 ? std::pair{mb[0].toDouble(), mb[1].toDouble()} : std::pair{0.0, 0.0};
    };
    // The children run one after the other, so they do not compete for memory or processor time.
    const auto gridPeak = peakOf("grid");
    const auto plainPeak = peakOf("plain");
    // second is the peak and first the base. Only the grid child's base is printed, since both
    // children make the same record set.
    out << QStringLiteral("peak      grid %1 MB   plain %2 MB   ratio %3 (a process doing one way's fill, mark, sort "
                          "and export after its record set of %4 MB)\n")
               .arg(gridPeak.second, 0, 'f', 0)
               .arg(plainPeak.second, 0, 'f', 0)
               .arg(plainPeak.second > 0 ? gridPeak.second / plainPeak.second : 0.0, 0, 'f', 2)
               .arg(gridPeak.first, 0, 'f', 0);
    out << "peak memory of this process " << peakMb()
        << " MB, both ways and both record sets (aims: fill < 500 ms, export < 3000 ms, memory < 300 MB)\n";
    return 0;
}
