/*
 * Checks a Registry object that offers keys and text values on top of the settings store, where a
 * key path has at most two levels, application and section. The fixture saves two sections of one
 * application, the tests change them through a Registry rooted at the current user, and several
 * then read the result back through UserSettings to prove that the store itself changed. A
 * Registry needs a root key first and an open key for relative work. Some calls also rewrite the
 * path string handed to them, so the tests pass named variables and compare these afterwards.
 */
#include "platform/core/SettingsStore.h"
#include "support/Registry.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

using platform::UserSettings;
using support::Registry;

namespace {

class RegistryTest : public ::testing::Test
{
protected:
    // A failed ASSERT here ends SetUp and GoogleTest then skips the test body, so no test runs
    // against half of the seed data. The order of the two saves matters too: later checks expect
    // Config before 환경설정.
    void SetUp() override
    {
        ASSERT_TRUE(platform::SaveSetting(QStringLiteral("Parlen"), QStringLiteral("Config"), QStringLiteral("DB경로"),
                                          QStringLiteral("/srv/dbs/")));
        ASSERT_TRUE(platform::SaveSetting(QStringLiteral("Parlen"), QStringLiteral("환경설정"),
                                          QStringLiteral("CSType"), QStringLiteral("1")));
    }
    static std::unique_ptr<Registry> user()
    {
        auto reg = std::make_unique<Registry>();
        reg->setRootKey(support::HKEY_CURRENT_USER);
        return reg;
    }
    // As a member it is built before SetUp saves anything and destroyed after each test.
    testing_support::TestEnv env{false};
};

TEST_F(RegistryTest, ObjectWithoutRootFailsEveryCall)
{
    Registry reg;
    // A named variable is needed because CreateKey may write the resolved path back into it.
    QString path = QStringLiteral("Parlen\\Config");
    EXPECT_FALSE(reg.OpenKey(path));
    EXPECT_EQ(reg.CreateKey(path), nullptr);
    EXPECT_FALSE(reg.SubKeyExists(QStringLiteral("\\Parlen")));
    EXPECT_FALSE(reg.Value(QStringLiteral("DB경로")).isValid());

    // The same application name opens under the current user, so this failure comes from the
    // machine root and not from absent data.
    Registry machine;
    machine.setRootKey(support::HKEY_LOCAL_MACHINE);
    EXPECT_FALSE(machine.OpenKey(QStringLiteral("Parlen")));
}

TEST_F(RegistryTest, OpenKeyReplacesTheKeyOnlyOnSuccess)
{
    auto reg = user();
    ASSERT_TRUE(reg->OpenKey(QStringLiteral("Parlen\\Config")));
    const quint32 handle = reg->handle();
    EXPECT_NE(handle, 0u);
    EXPECT_EQ(reg->Value(QStringLiteral("db경로")).toString(), QStringLiteral("/srv/dbs/")); // names ignore case

    // A failed open must leave the old handle and path usable, so a caller can probe for a key
    // without losing its place.
    EXPECT_FALSE(reg->OpenKey(QStringLiteral("Parlen\\Missing")));
    EXPECT_EQ(reg->handle(), handle);
    EXPECT_EQ(reg->path(), QStringLiteral("Parlen\\Config"));

    // Closing ends access to values but keeps the last path, so path() alone does not tell whether
    // a key is open; IsOpened() does.
    reg->CloseKey();
    EXPECT_FALSE(reg->IsOpened());
    EXPECT_EQ(reg->path(), QStringLiteral("Parlen\\Config"));
    EXPECT_FALSE(reg->Value(QStringLiteral("DB경로")).isValid());
}

TEST_F(RegistryTest, PathsResolveBelowTheOpenKeyOrFromTheRoot)
{
    auto reg = user();
    ASSERT_TRUE(reg->OpenKey(QStringLiteral("Parlen")));
    EXPECT_TRUE(reg->SubKeyExists(QStringLiteral("Config")));
    // A leading backslash makes the path start at the root instead of at the open key, which is
    // why this one repeats the application name.
    EXPECT_TRUE(reg->SubKeyExists(QStringLiteral("\\Parlen\\Config")));
    EXPECT_FALSE(reg->SubKeyExists(QStringLiteral("Parlen\\Config"))); // would be Parlen\Parlen\Config

    QString relative = QStringLiteral("새구역");
    // CreateKey returns a new, already opened object and rewrites its argument to the full path:
    // with Parlen open, 새구역 becomes Parlen\새구역.
    std::unique_ptr<Registry> created = reg->CreateKey(relative);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(relative, QStringLiteral("Parlen\\새구역"));
    EXPECT_TRUE(created->IsOpened());
    EXPECT_TRUE(UserSettings().sectionExists(QStringLiteral("Parlen"), QStringLiteral("새구역")));

    // An absolute path loses its leading backslash when written back, and the application Other
    // comes into being together with its section.
    QString absolute = QStringLiteral("\\Other\\Config");
    ASSERT_NE(reg->CreateKey(absolute), nullptr);
    EXPECT_EQ(absolute, QStringLiteral("Other\\Config"));
    EXPECT_TRUE(UserSettings().sectionExists(QStringLiteral("Other"), QStringLiteral("Config")));

    // Creating a key that is already there yields an object as well, so a non-null result does not
    // mean that the key is new.
    QString existing = QStringLiteral("Config");
    EXPECT_NE(reg->CreateKey(existing), nullptr);
    EXPECT_EQ(reg->path(), QStringLiteral("Parlen")); // the object itself is unchanged

    // Below Parlen this would be Parlen\A\B, one level more than the store can hold.
    QString tooDeep = QStringLiteral("A\\B");
    EXPECT_EQ(reg->CreateKey(tooDeep), nullptr); // the store has applications and sections only
}

TEST_F(RegistryTest, ValuesAreTextAndOnlyTextOrWholeNumbersAreWritten)
{
    auto reg = user();
    ASSERT_TRUE(reg->OpenKey(QStringLiteral("Parlen\\Config")));
    EXPECT_TRUE(reg->setValue(QStringLiteral("이름"), QStringLiteral("값")));
    EXPECT_TRUE(reg->setValue(QStringLiteral("숫자"), QVariant(short(42))));
    // A byte is written as its number, 255, and not as the character with that code.
    EXPECT_TRUE(reg->setValue(QStringLiteral("바이트"), QVariant::fromValue(uchar(255))));
    EXPECT_FALSE(reg->setValue(QStringLiteral("참"), true));
    EXPECT_FALSE(reg->setValue(QStringLiteral("실수"), 1.5));
    // 1 << 40 is 1099511627776, a whole number too large for 32 bits, and it is refused as well.
    EXPECT_FALSE(reg->setValue(QStringLiteral("큰수"), QVariant(qlonglong(1) << 40)));

    EXPECT_EQ(reg->Value(QStringLiteral("이름")).toString(), QStringLiteral("값"));
    EXPECT_EQ(reg->Value(QStringLiteral("숫자")).toString(), QStringLiteral("42"));
    EXPECT_EQ(reg->Value(QStringLiteral("바이트")).toString(), QStringLiteral("255"));
    EXPECT_FALSE(reg->ValueExists(QStringLiteral("참")));
    EXPECT_FALSE(reg->ValueExists(QStringLiteral("실수")));
    EXPECT_EQ(reg->ValueType(QStringLiteral("이름")), support::REG_SZ);
    EXPECT_EQ(reg->ValueType(QStringLiteral("없음")), support::REG_NONE);

    // Names come back in the order of their first write, beginning with the one from SetUp. The
    // three refused values left no entry behind.
    EXPECT_EQ(reg->ValueNames(), (QStringList{QStringLiteral("DB경로"), QStringLiteral("이름"), QStringLiteral("숫자"),
                                              QStringLiteral("바이트")}));
    EXPECT_TRUE(reg->DeleteValue(QStringLiteral("이름")));
    // Deleting a name that is already gone reports false, so the result tells whether something
    // was removed.
    EXPECT_FALSE(reg->DeleteValue(QStringLiteral("이름")));
    EXPECT_FALSE(reg->Value(QStringLiteral("이름")).isValid());
}

TEST_F(RegistryTest, EnumerationGivesNothingRatherThanAnEmptyList)
{
    auto reg = user();
    // An empty path opens the root itself, whose subkeys are the applications.
    ASSERT_TRUE(reg->OpenKey(QString()));
    EXPECT_EQ(reg->SubKeys(), QStringList{QStringLiteral("Parlen")});
    ASSERT_TRUE(reg->OpenKey(QStringLiteral("Parlen")));
    EXPECT_EQ(reg->SubKeys(), (QStringList{QStringLiteral("Config"), QStringLiteral("환경설정")}));
    EXPECT_EQ(reg->ValueNames(), std::nullopt); // an application holds no values

    QString empty = QStringLiteral("빈구역");
    std::unique_ptr<Registry> section = reg->CreateKey(empty);
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->SubKeys(), std::nullopt);
    EXPECT_EQ(section->ValueNames(), std::nullopt);
    // A closed key gives the same nullopt as an empty one, so callers cannot tell the two apart by
    // this result.
    reg->CloseKey();
    EXPECT_EQ(reg->SubKeys(), std::nullopt);
}

TEST_F(RegistryTest, DeleteKeyRemovesEverythingBelow)
{
    auto reg = user();
    ASSERT_TRUE(reg->OpenKey(QStringLiteral("Parlen\\Config")));
    // An empty argument means the open key itself. It is filled with the deleted path, here with a
    // leading backslash, and the object ends up closed.
    QString own;
    EXPECT_TRUE(reg->DeleteKey(own));
    EXPECT_EQ(own, QStringLiteral("\\Parlen\\Config"));
    EXPECT_FALSE(reg->IsOpened());
    EXPECT_FALSE(UserSettings().sectionExists(QStringLiteral("Parlen"), QStringLiteral("Config")));
    EXPECT_TRUE(UserSettings().sectionExists(QStringLiteral("Parlen"), QStringLiteral("환경설정")));

    auto root = user();
    ASSERT_TRUE(root->OpenKey(QString()));
    QString app = QStringLiteral("Parlen");
    // Only 환경설정 is left below Parlen at this point; deleting the application takes it along, and a
    // second delete finds nothing.
    EXPECT_TRUE(root->DeleteKey(app));
    EXPECT_TRUE(UserSettings().sections(QStringLiteral("Parlen")).isEmpty());
    QString missing = QStringLiteral("Parlen");
    EXPECT_FALSE(root->DeleteKey(missing));
    QString rootItself = QStringLiteral("\\");
    EXPECT_FALSE(root->DeleteKey(rootItself));
}

} // namespace
