/*
 * Seals texts with a key kept in the current settings folder, opens them again, and checks which
 * texts and key files are refused. The first seal in a folder makes its key file, and later calls
 * there depend on that file, so choosing another folder amounts to becoming another user. Failure
 * shows in two ways: sealing gives an empty string, opening gives no value. Each test starts in
 * profile "a" of its own temporary folder.
 */
#include "platform/core/ProtectedData.h"
#include "platform/core/SettingsStore.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

using platform::IsProtectedText;
using platform::ProtectForUser;
using platform::UnprotectForUser;

namespace {

class ProtectedDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        useProfile(QStringLiteral("a"));
    }
    // Only switches the process-wide folder; the key appears with the first seal there.
    void useProfile(const QString& name) { platform::UseSettingsFolder(m_dir.filePath(name)); }
    QString keyFile() const { return platform::SettingsFolder() + QStringLiteral("/user.key"); }

    QTemporaryDir m_dir;
};

TEST_F(ProtectedDataTest, RoundTripsBehindTheMarkerWithoutShowingThePlainText)
{
    // The empty string is included because its sealed form must still carry the marker, and
    // opening it must give a value that is empty rather than no value.
    const QString values[] = {QStringLiteral("rk5318"), QString::fromUtf8("비밀번호 똠"), QString(),
                              QStringLiteral("pass word\r\n")};
    for (const QString& plain : values) {
        SCOPED_TRACE(plain.toStdString());
        const QString sealed = ProtectForUser(plain);
        ASSERT_TRUE(sealed.startsWith(QLatin1String("prot1:")));
        EXPECT_TRUE(IsProtectedText(sealed));
        // Every string contains the empty one, so the check would fail for it without meaning
        // anything.
        if (!plain.isEmpty()) {
            EXPECT_FALSE(sealed.contains(plain));
        }
        const auto back = UnprotectForUser(sealed);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, plain);
    }
    // A fresh nonce each time: the same value never gives the same text.
    EXPECT_NE(ProtectForUser(QStringLiteral("same")), ProtectForUser(QStringLiteral("same")));
}

TEST_F(ProtectedDataTest, KeyFileIsPrivateAndMadeOnce)
{
    const QString sealed = ProtectForUser(QStringLiteral("x"));
    ASSERT_FALSE(sealed.isEmpty());
    struct stat st = {};
    ASSERT_EQ(::stat(QFile::encodeName(keyFile()).constData(), &st), 0);
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 32);
    QFile f(keyFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray key = f.readAll();
    f.close();
    // The result is ignored: what matters is that a second seal leaves the key bytes alone. A new
    // key would make earlier texts unreadable.
    ProtectForUser(QStringLiteral("y"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), key);
}

TEST_F(ProtectedDataTest, RejectsForeignDamagedAndTamperedTexts)
{
    const QString sealed = ProtectForUser(QStringLiteral("secret"));
    ASSERT_FALSE(sealed.isEmpty());
    QString flipped = sealed;
    // A character inside the text: every bit of it counts (near the "=" fill
    // some bits do not, and flipping those changes nothing).
    const qsizetype inner = flipped.size() / 2;
    // A becomes B and anything else becomes A, so the character is sure to differ.
    flipped[inner] = flipped[inner] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    // The cut form loses four characters, one whole Base64 group, so what remains can still decode
    // and the loss must be noticed otherwise. The last form is the intact text, with its
    // six-character marker taken off and put back, plus one character outside Base64.
    const QString rejected[] = {
        QStringLiteral("c2VjcmV0"),               // the older Base64 form: not ours
        QStringLiteral("prot1:"),                 // too short
        QStringLiteral("prot1:!!!not base64!!!"), // damaged
        sealed.left(sealed.size() - 4),           // cut
        flipped,                                  // tampered
        QStringLiteral("prot1:") + sealed.mid(6) + QStringLiteral("가"),
    };
    for (const QString& text : rejected) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_FALSE(UnprotectForUser(text).has_value());
    }
    EXPECT_FALSE(IsProtectedText(QStringLiteral("c2VjcmV0")));
}

TEST_F(ProtectedDataTest, AnotherUsersKeyCannotOpenIt)
{
    const QString sealed = ProtectForUser(QStringLiteral("secret"));
    useProfile(QStringLiteral("b"));
    // With a key present in b, the failure below comes from the wrong key and not from having
    // none.
    ASSERT_FALSE(ProtectForUser(QStringLiteral("other")).isEmpty()); // makes profile b's own key
    EXPECT_FALSE(UnprotectForUser(sealed).has_value());
}

TEST_F(ProtectedDataTest, UntrustworthyKeyFileIsRefusedNotReplaced)
{
    ASSERT_FALSE(ProtectForUser(QStringLiteral("x")).isEmpty());
    // Wrong size.
    QFile f(keyFile());
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("z");
    f.close();
    EXPECT_TRUE(ProtectForUser(QStringLiteral("x")).isEmpty());
    // 32 key bytes plus the added one: the file was neither cut back nor made anew.
    EXPECT_EQ(QFileInfo(keyFile()).size(), 33);
    // Right size but readable by others.
    ASSERT_TRUE(f.resize(32));
    // Cutting off the added byte brings the first key back, so sealing works again.
    const QString sealed = ProtectForUser(QStringLiteral("x"));
    ASSERT_FALSE(sealed.isEmpty());
    // This gives mode 0604. The key bytes are unchanged, so the permission alone causes both
    // refusals.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    EXPECT_FALSE(UnprotectForUser(sealed).has_value());
    EXPECT_TRUE(ProtectForUser(QStringLiteral("x")).isEmpty());
}

} // namespace
