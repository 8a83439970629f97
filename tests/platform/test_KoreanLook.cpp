// The programs' start-up look: Qt's texts in Korean, Windows font names on an
// installed Korean font; and the test programs' own temporary home.
#include "platform/core/SettingsStore.h"
#include "platform/gui/KoreanLook.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLocale>
#include <QPushButton>
#include <QRawFont>
#include <QStandardPaths>
#include <pwd.h>
#include <unistd.h>

namespace {

TEST(KoreanLookTest, StandardButtonsSpeakKorean)
{
    ASSERT_TRUE(platform::LoadQtKoreanTexts()) << "qtbase_ko.qm missing (qt6-translations-l10n)";
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Yes | QDialogButtonBox::No |
                         QDialogButtonBox::Cancel);
    EXPECT_EQ(box.button(QDialogButtonBox::Ok)->text(), QStringLiteral("확인"));
    EXPECT_EQ(box.button(QDialogButtonBox::Yes)->text().remove(QLatin1Char('&')).left(1), QStringLiteral("예"));
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("취소"));
}

// Widgets made without a locale of their own (date boxes, calendars) write
// Korean whatever the system's language; the test main set the look up.
TEST(KoreanLookTest, DatesDefaultToKorean)
{
    const QLocale locale;
    EXPECT_EQ(locale.language(), QLocale::Korean);
    EXPECT_EQ(locale.firstDayOfWeek(), Qt::Sunday);
    EXPECT_EQ(locale.toString(QTime(16, 20), QStringLiteral("AP h:mm")), QStringLiteral("오후 4:20"));
    QDateEdit box(QDate(2026, 12, 18));
    box.setDisplayFormat(QStringLiteral("yyyy.MM.dd (ddd)"));
    EXPECT_EQ(box.text(), QStringLiteral("2026.12.18 (금)"));
}

TEST(KoreanLookTest, WindowsFontNamesRenderWithAnInstalledKoreanFont)
{
    const QString chosen = platform::SubstituteWindowsFonts();
    ASSERT_FALSE(chosen.isEmpty()) << "no Korean font installed (fonts-nanum)";
    const QString sample = QStringLiteral("이전 암호: 새암호 재입력");
    const QFont reference(chosen, 9);
    for (const QString& name : platform::WindowsFontNames()) {
        SCOPED_TRACE(name.toStdString());
        if (QFontDatabase::families().contains(name))
            continue; // a real Windows font is installed here
        const QFont font(name, 9);
        const QString family = QFontInfo(font).family();
        EXPECT_TRUE(family == chosen || family == QStringLiteral("Noto Sans Mono CJK KR") ||
                    family.startsWith(QStringLiteral("NanumGothicCoding")))
            << family.toStdString();
        EXPECT_TRUE(QFontMetrics(font).inFont(QChar(u'암')));
    }
    // Proportional names measure exactly as the chosen font does.
    EXPECT_EQ(QFontMetrics(QFont(QStringLiteral("굴림"), 9)).horizontalAdvance(sample),
              QFontMetrics(reference).horizontalAdvance(sample));
}

// Every window starts from one font that holds Hangul, digits and signs alike,
// so no line of a text falls back on another font.
TEST(KoreanLookTest, ProgramFontHoldsEveryCharacterOfItsTexts)
{
    ASSERT_FALSE(platform::SubstituteWindowsFonts().isEmpty());
    const QFont font = platform::ProgramFont();
    EXPECT_EQ(font.pointSize(), 9);
    const QRawFont raw = QRawFont::fromFont(font);
    for (const QChar ch : QStringLiteral("고객명 0123456789-,.:*()@ ABCxyz 월세 관리비"))
        EXPECT_TRUE(ch.isSpace() || raw.supportsCharacter(ch)) << QString(ch).toStdString();
    EXPECT_EQ(QApplication::font().family(), font.family());
}

TEST(TestHomeTest, TestsNeverWriteIntoTheRealHome)
{
    const passwd* user = getpwuid(getuid());
    ASSERT_NE(user, nullptr);
    const QString realHome = QDir(QString::fromLocal8Bit(user->pw_dir)).canonicalPath();
    const QString home = QDir::homePath();
    EXPECT_NE(QDir(home).canonicalPath(), realHome);
    EXPECT_TRUE(home.startsWith(QDir::tempPath())) << home.toStdString();
    for (auto location : {QStandardPaths::ConfigLocation, QStandardPaths::GenericConfigLocation,
                          QStandardPaths::AppDataLocation, QStandardPaths::CacheLocation})
        EXPECT_TRUE(QStandardPaths::writableLocation(location).startsWith(home))
            << QStandardPaths::writableLocation(location).toStdString();
    EXPECT_TRUE(platform::SettingsFolder().startsWith(home)) << platform::SettingsFolder().toStdString();
}

} // namespace
