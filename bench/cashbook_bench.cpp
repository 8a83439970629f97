// Cash book benchmark: 1,000,000 entries over 27 years and 50 accounts. Times
// the brought-forward balance (all accounts and one account) and one month's
// list with its running balance, each beside the plainest SQL (one SUM over
// every earlier entry), and the cash book window's full query of that month.
// Aims: balance under 20 ms, the month under 200 ms.
#include "bench/BenchTiming.h"
#include "cashbook/CashBookDb.h"
#include "cashbook/FrmCash_save.h"
#include "controls/HCTerm.h"
#include "shell/db/modMDB_Func.h"
#include "tools/CreateDatabase.h"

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

qint64 rawBalance(const QString& date, const QString& account)
{
    QString sql = QStringLiteral("SELECT SUM(income - outlay) FROM cashbook WHERE sdate < ?");
    QVariantList params{date};
    if (!account.isEmpty()) {
        sql += QStringLiteral(" AND acntname = ?");
        params << account;
    }
    return shell::Conn()->query(sql, params)->value(0).toLongLong();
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

    const QString from = QStringLiteral("2026-06-01"), to = QStringLiteral("2026-06-30");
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

    const cashbook::CashFilter month{from, to, {}, {}, cashbook::GubunAll};
    size_t rows = 0;
    const double list = medianMs([&] {
        const qint64 start = cashbook::GetCashBookPrevBaln(from, {}).value_or(0);
        const auto entries = cashbook::QueryEntries(month);
        std::vector<cashbook::Amounts> amounts;
        amounts.reserve(entries->size());
        for (const cashbook::CashEntry& e : *entries)
            amounts.push_back({e.income, e.outlay});
        rows = cashbook::RunningBalances(start, amounts).size();
    });
    // The plainest way: the sum over every earlier entry, then the month's rows.
    const auto plainMonth = [&] {
        qint64 b = rawBalance(from, {});
        const auto rs = shell::Conn()->query(QStringLiteral("SELECT income, outlay FROM cashbook "
                                                            "WHERE sdate BETWEEN ? AND ? ORDER BY sdate, code"),
                                             {from, to});
        for (const QVector<QVariant>& row : rs->rows())
            b += row[0].toLongLong() - row[1].toLongLong();
        return b;
    };
    const double plain = medianMs(plainMonth);
    report("month list with running balance", list, plain);
    std::printf("  (%zu rows in the month)\n", rows);

    cashbook::FrmCash_save window;
    window.hmDate->setText1(from);
    window.hmDate->setText2(to);
    report("cash book window, query of the month", medianMs([&] { window.QueryList(); }), plain);
    shell::DBTerminate();
    return 0;
}
