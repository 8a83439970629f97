// Cash book benchmark: 1,000,000 entries over 27 years and 50 accounts. Times
// the brought-forward balance (all accounts and one account), the list of
// 3 days, a month and four months (about 300, 3,000 and 12,000 entries) with
// its running balance, and the cash book window's full query of the same
// dates, each beside the floor: the program's own statements stepped through
// the SQLite C API on the same connection, the amounts read as numbers, the
// texts as UTF-8, the running balance and the totals summed as they come.
// Aims: balance under 20 ms, the month under 200 ms.
#include "bench/BenchTiming.h"
#include "cashbook/CashBookDb.h"
#include "cashbook/FrmCash_save.h"
#include "controls/HCTerm.h"
#include "shell/db/modMDB_Func.h"
#include "tools/CreateDatabase.h"

#include <sqlcipher/sqlite3.h>

#include <QApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kEntries = 1000000;
constexpr int kRuns = 9;

double medianMs(const std::function<void()>& work)
{
    return bench::MedianMs(kRuns, work);
}

void report(const char* what, double ours, double plain)
{
    std::printf("%-40s %9.2f ms   plain %9.2f ms   ratio %.4f\n", what, ours, plain, ours / plain);
}

// Steps one of the program's statements through the C API, calling `row`
// with the statement at every row. False when it could not run.
bool rawStep(const cashbook::SqlQuery& q, const std::function<void(sqlite3_stmt*)>& row)
{
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = q.sql.toUtf8();
    if (sqlite3_prepare_v2(shell::Conn()->handle(), sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK)
        return false;
    std::vector<QByteArray> texts;
    texts.reserve(size_t(q.params.size()));
    for (int i = 0; i < q.params.size(); ++i) {
        const QVariant& v = q.params[i];
        if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) {
            sqlite3_bind_int64(st, i + 1, v.toLongLong());
        } else {
            texts.push_back(v.toString().toUtf8());
            sqlite3_bind_text(st, i + 1, texts.back().constData(), int(texts.back().size()), SQLITE_STATIC);
        }
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        row(st);
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
}

qint64 rawBalance(const QString& date, const QString& account)
{
    qint64 sum = 0;
    rawStep(cashbook::PrevBalanceQuery(date, account), [&](sqlite3_stmt* st) { sum = sqlite3_column_int64(st, 0); });
    return sum;
}

// The floor of a list: the brought-forward balance, then the list's rows
// (every column read), their running balance and totals.
struct RawList
{
    size_t rows = 0;
    qint64 balance = 0, income = 0, outlay = 0;
};

RawList rawList(const cashbook::CashFilter& filter)
{
    RawList r;
    r.balance = rawBalance(filter.from, filter.account);
    const cashbook::SqlQuery q = cashbook::EntryListQuery(filter);
    size_t bytes = 0;
    rawStep(q, [&](sqlite3_stmt* st) {
        const int cols = sqlite3_column_count(st);
        for (int c = 0; c < cols; ++c) {
            if (sqlite3_column_type(st, c) == SQLITE_INTEGER) {
                sqlite3_column_int64(st, c);
            } else {
                sqlite3_column_text(st, c);
                bytes += size_t(sqlite3_column_bytes(st, c));
            }
        }
        const qint64 in = sqlite3_column_int64(st, 6), out = sqlite3_column_int64(st, 7);
        r.balance += in - out;
        r.income += in;
        r.outlay += out;
        ++r.rows;
    });
    return bytes > 0 ? r : RawList{};
}

} // namespace

int main(int argc, char** argv)
{
    bench::UseOffscreenUnlessSet();
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("dbMain.mdb"));
    QString error;
    if (!setup::CreateDatabase(file, QStringLiteral("bench"), &error) ||
        !shell::OpenDB(file, QStringLiteral("bench"), false, false)) {
        std::fprintf(stderr, "no database: %s\n", qPrintable(error));
        return 1;
    }
    QElapsedTimer fill;
    fill.start();
    // 100 entries a day from 2000-01-01; a third are income, the rest outlay.
    shell::ExecSQL(
        QStringLiteral("INSERT INTO cashbook (sdate, acntname, detail, income, outlay) "
                       "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                       "SELECT date('2000-01-01', '+' || (i / 100) || ' days'), 'acct' || (i % 50), 'detail ' || i, "
                       "CASE WHEN i % 3 = 0 THEN 1000 + i % 100000 ELSE 0 END, "
                       "CASE WHEN i % 3 <> 0 THEN 500 + i % 70000 ELSE 0 END FROM n")
            .arg(kEntries - 1));
    std::printf("%d entries written in %.1f s\n", int(shell::CountRows(QStringLiteral("cashbook"))),
                double(fill.elapsed()) / 1000);

    const QString from = QStringLiteral("2026-06-01");
    for (const QString& account : {QString(), QStringLiteral("acct7")}) {
        const qint64 ours = cashbook::GetCashBookPrevBaln(from, account).value_or(-1);
        if (ours != rawBalance(from, account)) {
            std::fprintf(stderr, "balances differ\n");
            return 1;
        }
        report(account.isEmpty() ? "brought-forward balance, all accounts" : "brought-forward balance, one account",
               medianMs([&] { cashbook::GetCashBookPrevBaln(from, account); }),
               medianMs([&] { rawBalance(from, account); }));
    }

    cashbook::FrmCash_save window;
    const std::pair<QString, QString> ranges[] = {{QStringLiteral("2026-06-01"), QStringLiteral("2026-06-03")},
                                                  {QStringLiteral("2026-06-01"), QStringLiteral("2026-06-30")},
                                                  {QStringLiteral("2026-03-01"), QStringLiteral("2026-06-30")}};
    for (const auto& [first, last] : ranges) {
        const cashbook::CashFilter filter{first, last, {}, {}, cashbook::GubunAll};
        size_t rows = 0;
        qint64 end = 0;
        cashbook::Totals totals{};
        const double list = medianMs([&] {
            const qint64 start = cashbook::GetCashBookPrevBaln(first, {}).value_or(0);
            const auto entries = cashbook::QueryEntries(filter);
            std::vector<cashbook::Amounts> amounts;
            amounts.reserve(entries->size());
            for (const cashbook::CashEntry& e : *entries)
                amounts.push_back({e.income, e.outlay});
            const std::vector<qint64> balances = cashbook::RunningBalances(start, amounts);
            totals = cashbook::SumAmounts(amounts);
            rows = balances.size();
            end = balances.empty() ? start : balances.back();
        });
        const RawList raw = rawList(filter);
        if (raw.rows != rows || raw.balance != end || raw.income != totals.income || raw.outlay != totals.outlay) {
            std::fprintf(stderr, "lists differ\n");
            return 1;
        }
        const double plain = medianMs([&] { rawList(filter); });
        std::printf("%s .. %s, %zu entries\n", qPrintable(first), qPrintable(last), rows);
        report("  list with running balance and totals", list, plain);
        window.hmDate->setText1(first);
        window.hmDate->setText2(last);
        report("  cash book window, query of the dates", medianMs([&] { window.QueryList(); }), plain);
    }
    shell::DBTerminate();
    return 0;
}
