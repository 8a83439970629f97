// The one helper behind every private folder: settings, protection key, drive links.
#include "platform/core/PrivateFolder.h"
#include "platform/core/ProtectedData.h"
#include "platform/core/SettingsStore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

using platform::MakePrivateFolder;

namespace {

// lstat looks at the name itself, so a link reports its own bits and not those of its target. A
// path that can't be read gives 0, which matches none of the modes expected below.
mode_t modeOf(const QString& path)
{
    struct stat st = {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

class PrivateFolderTest : public ::testing::Test
{
protected:
    // Only builds a name; nothing is created at it.
    QString path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(PrivateFolderTest, NewFolderAndItsParentsAreMadeClosedToOthers)
{
    // Neither a nor a/b exists yet, so the helper has to make the whole chain.
    const QString folder = path("a/b/private");
    ASSERT_TRUE(MakePrivateFolder(folder));
    EXPECT_EQ(modeOf(folder), mode_t(0700));
    EXPECT_TRUE(MakePrivateFolder(folder)); // an existing one of ours is fine
}

TEST_F(PrivateFolderTest, OurOwnWideFolderIsNarrowed)
{
    const QString folder = path("wide");
    ASSERT_TRUE(QDir().mkpath(folder));
    // mkpath leaves the mode to the umask; chmod sets exactly 0777, so the narrowing to 0700 is
    // certain to be a change.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
    EXPECT_TRUE(MakePrivateFolder(folder));
    EXPECT_EQ(modeOf(folder), mode_t(0700));
}

TEST_F(PrivateFolderTest, LinksFilesAndOtherUsersFoldersAreRefused)
{
    ASSERT_TRUE(QDir().mkpath(path("target")));
    // 0755 is set so that a helper following the link would leave a trace: the last check would
    // find 0700.
    ASSERT_EQ(::chmod(QFile::encodeName(path("target")).constData(), 0755), 0);
    ASSERT_TRUE(QFile::link(path("target"), path("link")));
    QFile file(path("file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    QStringList refused = {path("link"), path("file")};
    if (::geteuid() == 0) {
        // Root can hand a folder to another user, as an attacker would have made it first.
        ASSERT_TRUE(QDir().mkpath(path("theirs")));
        ASSERT_EQ(::chown(QFile::encodeName(path("theirs")).constData(), 65534, 65534), 0);
        // The mode is already the wanted 0700, which leaves the owner as the only ground for
        // refusal.
        ASSERT_EQ(::chmod(QFile::encodeName(path("theirs")).constData(), 0700), 0);
        refused << path("theirs");
    }
    for (const QString& folder : refused) {
        SCOPED_TRACE(folder.toStdString());
        // Declared inside the loop, so a reason left by the previous folder can't satisfy the
        // check.
        QString why;
        EXPECT_FALSE(MakePrivateFolder(folder, &why));
        EXPECT_FALSE(why.isEmpty());
    }
    EXPECT_EQ(modeOf(path("target")), mode_t(0755)); // never narrowed through the link
}

TEST_F(PrivateFolderTest, SettingsAndKeyAreKeptOnlyInAFolderOfOurs)
{
    const QString linked = path("linked-settings");
    ASSERT_TRUE(QDir().mkpath(path("elsewhere")));
    ASSERT_TRUE(QFile::link(path("elsewhere"), linked));
    platform::UseSettingsFolder(linked);
    EXPECT_FALSE(
        platform::SaveSetting(QStringLiteral("app"), QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("v")));
    // An empty result is how ProtectForUser reports failure.
    EXPECT_TRUE(platform::ProtectForUser(QStringLiteral("secret")).isEmpty());
    // Neither a store nor a key file was written through the link.
    EXPECT_TRUE(QDir(path("elsewhere")).isEmpty());

    // The same two calls now succeed in a plain folder, so it was the link that made them fail.
    platform::UseSettingsFolder(path("settings"));
    EXPECT_TRUE(
        platform::SaveSetting(QStringLiteral("app"), QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("v")));
    EXPECT_FALSE(platform::ProtectForUser(QStringLiteral("secret")).isEmpty());
    EXPECT_EQ(modeOf(path("settings")), mode_t(0700));
    // The chosen folder is process-wide and outlives this test, so it is moved off the folder just
    // used.
    platform::UseSettingsFolder(path("unused"));
}
