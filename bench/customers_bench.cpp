// Customer register benchmark: 100,000 customers listed (query and fill of
// the register's grid), all marked with "전체선택", and filtered by name,
// each beside the same work done the plainest way (the same statement read
// through the SQLite C API alone, every column as text; a vector of flags).
// Prints medians, ratios and the peak memory. Aims: open at most 2x the raw
// read, check-all < 0.2 s, peak < 300 MB.
#include "bench/BenchTiming.h"
#include "customers/CustomerMarks.h"
#include "customers/CustomerQuery.h"
#include "customers/FBCust_admin.h"
#include "grid/fpSpread.h"
#include "platform/gui/KoreanLook.h"
#include "shell/db/DbConnection.h"
#include "shell/db/DbTransaction.h"
#include "shell/db/InstallSettings.h"
#include "shell/db/modMDB_Func.h"
#include "shell/startup/modMain.h"
#include "tools/CreateDatabase.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>

#include <sqlcipher/sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// 100,000 unless the first argument gives another count (10000 for the small office).
int Customers = 100000;
constexpr int Runs = 5;

double medianMs(const std::function<void()>& work)
{
    return bench::MedianMs(Runs, work);
}

double peakMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

void report(const char* what, double ours, double plain)
{
    std::printf("%-28s %9.1f ms   plain %9.1f ms   ratio %5.2f\n", what, ours, plain, plain > 0 ? ours / plain : 0);
}

bool fillCustomers()
{
    shell::DbTransaction tx;
    if (!tx.isActive())
        return false;
    for (int i = 0; i < Customers; ++i) {
        const QVariantList values{
            QStringLiteral("고객%1").arg(i),
            QStringLiteral("약칭%1").arg(i % 1000),
            QStringLiteral("010-%1-%2").arg(1000 + i % 9000).arg(i % 10000, 4, 10, QLatin1Char('0')),
            QStringLiteral("19%1-%2-%3")
                .arg(50 + i % 50)
                .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                .arg(1 + i % 28, 2, 10, QLatin1Char('0')),
            QStringLiteral("서울 종로구 관훈동"),
            QStringLiteral("%1번지").arg(i % 500)};
        if (shell::ExecSQL(
                QStringLiteral(
                    "INSERT INTO customer (name1, name2, hpno, day1, addr1, addr2) VALUES (?, ?, ?, ?, ?, ?)"),
                values) != 1)
            return false;
    }
    return tx.commit();
}

// The plain way: the same statement stepped through the SQLite C API on the
// program's own connection, every column read as text. Answers the rows read.
int rawRead(const customers::Statement& st)
{
    sqlite3* db = shell::Conn()->handle();
    const QByteArray sql = st.sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr) != SQLITE_OK)
        return -1;
    std::vector<QByteArray> params;
    for (int i = 0; i < st.params.size(); ++i) {
        params.push_back(st.params.at(i).toString().toUtf8());
        sqlite3_bind_text(stmt, i + 1, params.back().constData(), int(params.back().size()), SQLITE_STATIC);
    }
    const int cols = sqlite3_column_count(stmt);
    int rows = 0;
    size_t bytes = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < cols; ++c) {
            sqlite3_column_text(stmt, c);
            bytes += size_t(sqlite3_column_bytes(stmt, c));
        }
        ++rows;
    }
    sqlite3_finalize(stmt);
    return bytes > 0 ? rows : 0;
}

} // namespace

int main(int argc, char** argv)
{
    bench::UseOffscreenUnlessSet();
    QApplication app(argc, argv);
    if (argc > 1)
        Customers = qMax(1, QString::fromLocal8Bit(argv[1]).toInt());
    platform::SetUpKoreanLook();
    QTemporaryDir root;
    QDir(root.path()).mkpath(QStringLiteral("DBS"));
    QDir(root.path()).mkpath(QStringLiteral("FormIni"));
    shell::SetProgramFolder(root.path());
    const QString db = root.filePath(QStringLiteral("DBS/dbMain.mdb"));
    QString error;
    if (!setup::CreateDatabase(db, shell::Install().dbPassword, &error) ||
        !shell::OpenDB(db, shell::Install().dbPassword, false, false) || !fillCustomers()) {
        std::fprintf(stderr, "could not prepare the database: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("customers: %d\n", Customers);

    customers::FBCust_admin window;
    window.resize(1200, 800);
    window.show();
    QApplication::processEvents();

    const double open = medianMs([&] { window.QueryList(); });
    const double checkAll = medianMs([&] {
        window.chkAll->click(); // all marked
        window.chkAll->click(); // all unmarked again
    });
    window.txtName->setText(QStringLiteral("고객12"));
    const double filter = medianMs([&] { window.QueryList(); });
    const int filtered = window.spList->MaxRows();
    std::printf("peak memory of the register: %.0f MB\n", peakMb());

    const double openPlain = medianMs([] { rawRead(customers::BuildCustomerQuery({})); });
    report("open (query + fill)", open, openPlain);

    std::vector<char> flags(size_t(Customers), 0);
    const double checkAllPlain = medianMs([&] {
        std::fill(flags.begin(), flags.end(), 1);
        std::fill(flags.begin(), flags.end(), 0);
    });
    report("check-all on and off", checkAll, checkAllPlain);

    customers::RegisterQuery byName;
    byName.name = QStringLiteral("고객12");
    const double filterPlain = medianMs([&] { rawRead(customers::BuildCustomerQuery(byName)); });
    report("filter by name", filter, filterPlain);
    std::printf("rows after the filter: %d\n", filtered);
    std::printf("peak memory with the plain runs: %.0f MB\n", peakMb());
    shell::DBTerminate();
    return 0;
}
