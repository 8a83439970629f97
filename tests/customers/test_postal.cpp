// The postal-code search and the update of its database, against a local
// HTTP server on the loopback address.
#include "customers/PostalDb.h"
#include "customers/frmZipcode.h"
#include "grid/fpSpread.h"
#include "shell/db/InstallSettings.h"
#include "shell/startup/modMain.h"
#include "shell/ui/modCommonLook.h"
#include "tests/support/ScriptedMsgBox.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <zip.h>

using namespace customers;

namespace {

// The rows are picked for the searches: one code starts with a zero, two towns share the prefix 역삼
// so that a choice is needed, and 서교 matches a single row. Codes are stored as six digits without
// the dash.
const QString kRows = QStringLiteral("INSERT INTO Post VALUES ('012345', '서울', '강북구', '수유1동', '');"
                                     "INSERT INTO Post VALUES ('135080', '서울', '강남구', '역삼1동', '1-10');"
                                     "INSERT INTO Post VALUES ('135081', '서울', '강남구', '역삼2동', '');"
                                     "INSERT INTO Post VALUES ('121050', '서울', '마포구', '서교동', '');");

// Serves one fixed answer to every request: at once, without announcing its
// length, or one byte every `trickleMs`.
class LocalHttpServer : public QTcpServer
{
public:
    // The handlers read these members when a request comes in, so a test can change the answer
    // between two updates while the server keeps its port.
    int status = 200;
    QByteArray body;
    int requests = 0;
    // Without the length the client cannot refuse a large body from the header and has to count
    // the bytes as they arrive.
    bool announceLength = true;
    int trickleMs = 0;

    LocalHttpServer()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    if (!socket->readAll().contains("\r\n\r\n"))
                        return;
                    ++requests;
                    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + " X\r\n";
                    if (announceLength)
                        head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
                    socket->write(head + "Connection: close\r\n\r\n");
                    if (trickleMs > 0) {
                        auto* timer = new QTimer(socket);
                        // The position is shared because it must outlive this handler and keep its
                        // value from one timer tick to the next.
                        auto sent = std::make_shared<qsizetype>(0);
                        connect(timer, &QTimer::timeout, socket, [this, socket, sent] {
                            if (*sent < body.size())
                                socket->write(body.mid((*sent)++, 1));
                        });
                        // The connection stays open even after the last byte, so a slow answer
                        // ends by the client's own doing. The timer belongs to the socket and dies
                        // with it.
                        timer->start(trickleMs);
                        return;
                    }
                    socket->write(body);
                    // Qt sends what is still waiting to be written before it closes the
                    // connection, so the body is not cut short.
                    socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        // No port is given, so the system picks a free one; useHost() reads it back for the
        // settings.
        listen(QHostAddress::LocalHost);
    }
};

// Entry names go into the archive as given, which lets tests build names such as "../x".
QByteArray ZipOf(const QList<QPair<QString, QByteArray>>& entries)
{
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("a.zip")));
    int err = 0;
    zip_t* z = zip_open(path.constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    // The source neither copies nor frees its buffer, and libzip reads it only in zip_close(), so
    // the data must live until then. When the vector grows, the byte arrays move but their heap
    // data stays, and the pointers handed out remain valid.
    std::vector<QByteArray> keep;
    for (const auto& [name, data] : entries) {
        keep.push_back(data);
        zip_source_t* src = zip_source_buffer(z, keep.back().constData(), zip_uint64_t(keep.back().size()), 0);
        zip_file_add(z, name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8);
    }
    // The archive is written to disk here; reading the file any earlier would miss it.
    zip_close(z);
    QFile f(QString::fromUtf8(path));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// A file that cannot be opened gives empty bytes, so a database that has vanished fails the
// comparison with its old contents.
QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class PostalTest : public ::testing::Test
{
protected:
    PostalTest()
    {
        shell::g_sAppTitle = QStringLiteral("Parlen");
        EXPECT_TRUE(CreatePostDb(shell::ZipDatabasePath(), kRows));
        frmZipcode::Register();
    }
    // The window and the lookup factory are global and would carry over into the next test. This
    // body runs before the members are destroyed, so the window goes while the test environment
    // still exists.
    ~PostalTest() override
    {
        frmZipcode::DestroyInstance();
        shell::SetZipLookupFactory(nullptr);
    }

    // Points the web host at the local server.
    void useHost(const LocalHttpServer& server)
    {
        QFile ini(shell::ProgramPath(QStringLiteral("Setup.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Web]\r\nHost=127.0.0.1:" + QByteArray::number(server.serverPort()) + "\r\n");
        // Closing flushes the text to disk, which must happen before the settings are loaded
        // again.
        ini.close();
        shell::ReloadInstallSettings();
    }

    testing_support::TestEnv env{false};
    testing_support::ScriptedMsgBox boxes;
};

TEST_F(PostalTest, SearchByCodeWithOrWithoutDashAndByTownPrefix)
{
    frmZipcode* frm = frmZipcode::Instance();
    ASSERT_TRUE(frm);
    frm->Load();
    // A single match returns 1 and fills Post() and Addr() directly. Load() comes before each new
    // lookup so that it does not start from the previous choice.
    EXPECT_EQ(frm->InitForm(QStringLiteral("135-080")), 1);
    EXPECT_EQ(frm->Post(), QStringLiteral("135-080"));
    EXPECT_EQ(frm->Addr(), QStringLiteral("서울 강남구 역삼1동"));
    frm->Load();
    EXPECT_EQ(frm->InitForm(QStringLiteral("135080")), 1);
    EXPECT_EQ(frm->Post(), QStringLiteral("135-080"));
    frm->Load();
    EXPECT_EQ(frm->InitForm(QStringLiteral("012345")), 1);
    EXPECT_EQ(frm->Post(), QStringLiteral("012-345")); // the leading zero stays
    frm->Load();
    EXPECT_EQ(frm->InitForm(QStringLiteral("역삼")), 2);
    EXPECT_EQ(frm->spList->MaxRows(), 2);
    EXPECT_EQ(frm->spList->Text(1, 1), QStringLiteral("135080"));
    // With two matches nothing is chosen yet: the rows wait in the list, where the code still has
    // no dash.
    EXPECT_TRUE(frm->Post().isEmpty());
    frm->Load();
    // The quote must reach the search as plain text and not end an SQL string, and "%" must not
    // act as a wildcard, which would match all four rows.
    EXPECT_EQ(frm->InitForm(QStringLiteral("역'삼")), 0);
    EXPECT_EQ(frm->InitForm(QStringLiteral("%")), 0);
    // The table has four rows, so 2 is not a row count: it says that no single address is settled.
    EXPECT_EQ(frm->InitForm(QString()), 2);
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(frmZipcode::Instance(), frm); // one window and one connection per run
}

TEST_F(PostalTest, LookupThroughTheShellChoosesInTheWindowOrCancels)
{
    QString post, addr;
    ASSERT_TRUE(shell::ZipSearch(QStringLiteral("서교"), post, addr));
    EXPECT_EQ(post, QStringLiteral("121-050"));
    EXPECT_EQ(addr, QStringLiteral("서울 마포구 서교동"));

    // Two rows: the window opens; Enter on the second row chooses it.
    QTimer::singleShot(0, [] {
        // This has to be queued before ZipSearch(), which does not return until the window closes;
        // the timer fires inside the window's event loop. The cell is given as column 1, row 2.
        frmZipcode* frm = frmZipcode::Instance();
        frm->spList->SetActiveCell(1, 2);
        QTest::keyClick(frm->spList, Qt::Key_Return);
    });
    ASSERT_TRUE(shell::ZipSearch(QStringLiteral("역삼"), post, addr));
    EXPECT_EQ(post, QStringLiteral("135-081"));

    // Escape closes without a choice.
    QTimer::singleShot(0, [] { QTest::keyClick(frmZipcode::Instance(), Qt::Key_Escape); });
    // Cleared because the choice of 135-081 above would otherwise still be there and hide whether
    // the cancelled search wrote anything.
    post.clear();
    EXPECT_FALSE(shell::ZipSearch(QStringLiteral("역삼"), post, addr));
    EXPECT_TRUE(post.isEmpty());

    EXPECT_FALSE(shell::ZipSearch(QStringLiteral("없는동"), post, addr));
    EXPECT_EQ(boxes.last().text, QStringLiteral("해당 주소를 찾을 수 없습니다."));
}

TEST_F(PostalTest, UpdateInstallsAGoodArchiveAndKeepsTheOldDatabaseOtherwise)
{
    const QString db = shell::ZipDatabasePath();
    const QString newDb = env.programFolder() + QStringLiteral("/new.mdb");
    // The code 999999 is absent from the old database, so finding it later proves that the window
    // reads the new one.
    ASSERT_TRUE(CreatePostDb(newDb, QStringLiteral("INSERT INTO Post VALUES ('999999', '제주', '서귀포시', "
                                                   "'새동', '');")));
    const QByteArray goodDb = FileBytes(newDb);
    const QByteArray oldDb = FileBytes(db);

    LocalHttpServer server;
    ASSERT_TRUE(server.isListening());
    useHost(server);
    frmZipcode* frm = frmZipcode::Instance();
    ASSERT_TRUE(frm);
    EXPECT_TRUE(frmZipcode::UpdateUrl().startsWith(QStringLiteral("http://127.0.0.1:")));

    struct Case
    {
        const char* what;
        int status;
        QByteArray body;
    };
    // Each case fails at a different step: the HTTP status although the archive is good, opening
    // the archive, finding the entry by its bare name, and recognising its contents as a database.
    const Case failures[] = {
        {"404", 404, ZipOf({{QStringLiteral("dbPost.mdb"), goodDb}})},
        {"not a zip", 200, QByteArray("PK\x03\x04 but garbage after the signature")},
        {"html page", 200, QByteArray("<html>moved</html>")},
        {"no database entry", 200, ZipOf({{QStringLiteral("readme.txt"), QByteArray("x")}})},
        {"entry in a folder", 200, ZipOf({{QStringLiteral("../dbPost.mdb"), goodDb}})},
        {"entry not a database", 200, ZipOf({{QStringLiteral("dbPost.mdb"), QByteArray("not sqlite")}})},
    };
    for (const Case& c : failures) {
        server.status = c.status;
        server.body = c.body;
        // Old boxes are cleared so that last() can only be the outcome of this round; the scripted
        // Yes answers the question before the download.
        boxes.clear();
        boxes.answer({shell::vbYes});
        frm->btnDBUpdate->click();
        EXPECT_EQ(boxes.last().text, QStringLiteral("우편번호 최신 업그레이드 실패하였습니다.")) << c.what;
        EXPECT_EQ(FileBytes(db), oldDb) << c.what;
        EXPECT_TRUE(frm->IsDbOpen()) << c.what;
        // The program folder is the parent of DBS, so this is where "../dbPost.mdb" would land if
        // its path were followed.
        EXPECT_FALSE(QFile::exists(env.programFolder() + QStringLiteral("/dbPost.mdb"))) << c.what;
        EXPECT_FALSE(QFile::exists(env.programFolder() + QStringLiteral("/DBS/dbPost.zip"))) << c.what;
        // The exact listing also catches leftovers under other names, such as a partly unpacked
        // file.
        EXPECT_EQ(QDir(env.programFolder() + QStringLiteral("/DBS")).entryList(QDir::Files),
                  QStringList{QStringLiteral("dbPost.mdb")})
            << c.what;
    }
    frm->Load();
    EXPECT_EQ(frm->InitForm(QStringLiteral("135080")), 1); // the old database still answers

    // Declining asks the server nothing.
    const int asked = server.requests;
    boxes.answer({shell::vbNo});
    frm->btnDBUpdate->click();
    EXPECT_EQ(server.requests, asked);

    // A good archive with other entries beside the database: only the database is written.
    server.status = 200;
    // The entry name matches in any case, yet the file on disk keeps its usual name. The entry in
    // "sub/" shares the base name and must not be taken instead, which the byte comparison below
    // would show.
    server.body = ZipOf({{QStringLiteral("../x"), QByteArray("evil")},
                         {QStringLiteral("DBPOST.MDB"), goodDb},
                         {QStringLiteral("sub/dbPost.mdb"), QByteArray("other")}});
    boxes.answer({shell::vbYes});
    frm->btnDBUpdate->click();
    EXPECT_EQ(boxes.last().text, QStringLiteral("우편번호 최신 업그레이드가 정상적으로 완료 되었습니다."));
    EXPECT_EQ(FileBytes(db), goodDb);
    EXPECT_FALSE(QFile::exists(env.programFolder() + QStringLiteral("/x")));
    EXPECT_EQ(QDir(env.programFolder() + QStringLiteral("/DBS")).entryList(QDir::Files),
              QStringList{QStringLiteral("dbPost.mdb")});
    frm->Load();
    EXPECT_EQ(frm->InitForm(QStringLiteral("999999")), 1);
    EXPECT_EQ(frm->Addr(), QStringLiteral("제주 서귀포시 새동"));
}

// A postal-code database made by `sql` (after the usual table and rows).
QByteArray PostDbWith(const QString& folder, const QString& name, const QString& sql)
{
    const QString file = folder + QLatin1Char('/') + name;
    // The usual rows come first because the added SQL may rename or drop the table they go into.
    EXPECT_TRUE(CreatePostDb(file, kRows + sql)) << name.toStdString();
    return FileBytes(file);
}

TEST_F(PostalTest, HostileDownloadsAreRefusedAndKeepTheOldDatabase)
{
    const QString db = shell::ZipDatabasePath();
    const QByteArray oldDb = FileBytes(db);
    QTemporaryDir work;
    const QByteArray goodDb = PostDbWith(work.path(), QStringLiteral("good.mdb"), QString());
    // A Post view that works through a trillion rows and never yields one.
    const QString endless = QStringLiteral(
        "ALTER TABLE Post RENAME TO PostRows;"
        "CREATE VIEW Post AS WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 1000000000000) "
        "SELECT '' AS ZIPCODE, '' AS SIDO, '' AS GUGUN, x AS DONG, '' AS BUNJI FROM c WHERE x < 0;");
    // The second page's header scribbled over.
    QByteArray damaged = goodDb;
    // SQLite keeps the page size in bytes 16 and 17 of the file, high byte first: 0x10 0x00 is
    // 4096. The casts matter because char may be signed and would spoil the sum for bytes above
    // 127.
    const int pageSize = (quint8(damaged.at(16)) << 8) | quint8(damaged.at(17));
    ASSERT_GT(damaged.size(), 2 * pageSize);
    // The second page starts at offset pageSize. The first page with the file signature stays
    // intact, so the file still looks like a database until its pages are examined.
    for (qsizetype i = pageSize; i < pageSize + 64; ++i)
        damaged[i] = char(0xA5);

    LocalHttpServer server;
    ASSERT_TRUE(server.isListening());
    useHost(server);
    frmZipcode* frm = frmZipcode::Instance();
    ASSERT_TRUE(frm);
    // The limits are small so that the cases cross them quickly: 300 KiB exceeds the download
    // limit of 256 KiB, while 3 MiB of zeros packs far below that and exceeds only the 1 MiB
    // allowed for the unpacked database. At one byte every 100 ms, about 15 bytes arrive in 1.5
    // seconds.
    frm->limits.maxDownloadBytes = 256 * 1024;
    frm->limits.maxDatabaseBytes = 1024 * 1024;
    frm->limits.totalTimeoutMs = 1500;
    frm->limits.searchTimeMs = 2000;

    struct Case
    {
        const char* what;
        QByteArray body;
        // The defaults describe a plain answer served whole, so a case names only what it changes.
        bool announceLength = true;
        int trickleMs = 0;
        bool cancel = false;
    };
    const Case cases[] = {
        {"download larger than allowed, announced", QByteArray(300 * 1024, 'z')},
        {"download larger than allowed, not announced", QByteArray(300 * 1024, 'z'), false},
        // A small archive that unpacks to three times the allowed size.
        {"entry larger than allowed", ZipOf({{QStringLiteral("dbPost.mdb"), QByteArray(3 * 1024 * 1024, '\0')}})},
        {"Post is a view", ZipOf({{QStringLiteral("dbPost.mdb"), PostDbWith(work.path(), "v.mdb", endless)}})},
        {"a trigger", ZipOf({{QStringLiteral("dbPost.mdb"),
                              PostDbWith(work.path(), "t.mdb",
                                         "CREATE TABLE Log (x); CREATE TRIGGER t AFTER INSERT ON Post "
                                         "BEGIN INSERT INTO Log VALUES (1); END;")}})},
        {"a column missing",
         ZipOf({{QStringLiteral("dbPost.mdb"),
                 PostDbWith(work.path(), "c.mdb",
                            "CREATE TABLE P2 AS SELECT ZIPCODE, SIDO, GUGUN, DONG FROM Post; DROP TABLE Post;"
                            "ALTER TABLE P2 RENAME TO Post;")}})},
        {"damaged pages", ZipOf({{QStringLiteral("dbPost.mdb"), damaged}})},
        {"one byte at a time past the total time", ZipOf({{QStringLiteral("dbPost.mdb"), goodDb}}), true, 100},
        {"cancelled", ZipOf({{QStringLiteral("dbPost.mdb"), goodDb}}), true, 100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.body = c.body;
        server.announceLength = c.announceLength;
        server.trickleMs = c.trickleMs;
        // The cancel case gets a minute so that the timeout cannot end the download first;
        // finishing within the 30 seconds checked below then speaks for the button.
        frm->limits.totalTimeoutMs = c.cancel ? 60000 : 1500;
        bool cancelled = false;
        // The click on the update button blocks until the update is over, so the cancel has to
        // come from a timer that runs meanwhile and looks for the progress window.
        QTimer canceller;
        if (c.cancel) {
            // Presses the progress window's cancel button once it shows.
            QObject::connect(&canceller, &QTimer::timeout, [frm, &cancelled] {
                auto* progress = frm->findChild<QProgressDialog*>(QStringLiteral("prgDownload"));
                // The timer keeps firing after the press, and the flag stops a second click.
                if (!progress || !progress->isVisible() || cancelled)
                    return;
                auto* button = progress->findChild<QPushButton*>();
                if (!button)
                    return;
                cancelled = true;
                QTest::mouseClick(button, Qt::LeftButton);
            });
            canceller.start(50);
        }
        boxes.clear();
        boxes.answer({shell::vbYes});
        QElapsedTimer clock;
        clock.start();
        frm->btnDBUpdate->click();
        canceller.stop();
        // The bound is far above the limits set here, to allow for slow machines, and far below
        // the time the endless view would need.
        EXPECT_LT(clock.elapsed(), 30000);
        // Without this check the cancel case could pass through some other failure with the button
        // never pressed.
        EXPECT_EQ(cancelled, c.cancel);
        EXPECT_EQ(boxes.last().text, QStringLiteral("우편번호 최신 업그레이드 실패하였습니다."));
        EXPECT_EQ(FileBytes(db), oldDb);
        EXPECT_TRUE(frm->IsDbOpen());
        EXPECT_EQ(QDir(env.programFolder() + QStringLiteral("/DBS")).entryList(QDir::Files),
                  QStringList{QStringLiteral("dbPost.mdb")});
    }
    // The same archive served whole and at once is installed.
    server.trickleMs = 0;
    // This shows that the refusals above came from the way of delivery and not from the archive.
    // The last case left the length announced and the total time at a minute.
    server.body = ZipOf({{QStringLiteral("dbPost.mdb"), goodDb}});
    boxes.answer({shell::vbYes});
    frm->btnDBUpdate->click();
    EXPECT_EQ(boxes.last().text, QStringLiteral("우편번호 최신 업그레이드가 정상적으로 완료 되었습니다."));
    EXPECT_EQ(FileBytes(db), goodDb);
}

TEST_F(PostalTest, ASearchInAHostileDatabaseEndsWithinItsLimit)
{
    // Already in place (copied by hand, or by an earlier install): a Post
    // view that would keep a search running for hours.
    const QString db = shell::ZipDatabasePath();
    // CreatePostDb() refuses to write over an existing file, and the fixture has already made one.
    // The swap happens before Instance() is first called, so the window meets the view from the
    // start.
    ASSERT_TRUE(QFile::remove(db));
    ASSERT_TRUE(CreatePostDb(
        db, QStringLiteral("DROP TABLE Post; CREATE VIEW Post AS WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT "
                           "x + 1 FROM c WHERE x < 1000000000000) SELECT '' AS ZIPCODE, '' AS SIDO, '' AS GUGUN, "
                           "x AS DONG, '' AS BUNJI FROM c WHERE x < 0;")));
    frmZipcode* frm = frmZipcode::Instance();
    ASSERT_TRUE(frm);
    frm->limits.searchTimeMs = 300;
    frm->Load();
    QElapsedTimer clock;
    clock.start();
    // An interrupted search returns 0, just like one without matches; the message box checked
    // below is what tells them apart.
    EXPECT_EQ(frm->InitForm(QStringLiteral("역삼")), 0);
    EXPECT_LT(clock.elapsed(), 30000);
    EXPECT_EQ(frm->spList->MaxRows(), 0);
    EXPECT_FALSE(boxes.shown().isEmpty()); // the database layer told the interrupted search
}

TEST(PostalSample, TheShippedRowsMakeADatabase)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("dbPost.mdb"));
    // The rows shipped with the program must pass the same IsPostDb() test as any database file,
    // so a mistake in their SQL shows up here.
    ASSERT_TRUE(CreatePostDb(file, SamplePostRows()));
    EXPECT_TRUE(IsPostDb(file));
    EXPECT_FALSE(CreatePostDb(file, SamplePostRows())); // never over an existing file
}

} // namespace
