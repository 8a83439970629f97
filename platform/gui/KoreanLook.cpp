#include "platform/gui/KoreanLook.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace platform {
namespace {

struct FontName
{
    const char* name;
    bool fixedPitch;
};

// Korean and Latin spellings of the same Windows fonts.
const FontName kWindowsFonts[] = {
    {"굴림", false},      {"Gulim", false},     {"굴림체", true},         {"GulimChe", true}, {"돋움", false},
    {"Dotum", false},     {"돋움체", true},     {"DotumChe", true},       {"바탕", false},    {"Batang", false},
    {"바탕체", true},     {"BatangChe", true},  {"궁서", false},          {"Gungsuh", false}, {"궁서체", true},
    {"GungsuhChe", true}, {"맑은 고딕", false}, {"Malgun Gothic", false}, {"새굴림", false},  {"New Gulim", false},
};

QString firstInstalled(const QStringList& installed, std::initializer_list<const char*> families)
{
    for (const char* family : families) {
        const QString name = QString::fromUtf8(family);
        if (installed.contains(name, Qt::CaseInsensitive))
            return name;
    }
    return {};
}

} // namespace

bool LoadQtKoreanTexts()
{
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QLocale(QLocale::Korean), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

QStringList WindowsFontNames()
{
    QStringList names;
    for (const FontName& f : kWindowsFonts)
        names << QString::fromUtf8(f.name);
    return names;
}

QString SubstituteWindowsFonts()
{
    const QStringList installed = QFontDatabase::families();
    // Noto first: Qt's PDF writer gives its glyphs their own characters in the
    // text layer, while it turns every space of the Nanum fonts into U+0001.
    const QString proportional =
        firstInstalled(installed, {"Noto Sans CJK KR", "NanumGothic", "NanumBarunGothic", "UnDotum"});
    if (proportional.isEmpty())
        return {};
    QString fixed = firstInstalled(installed, {"Noto Sans Mono CJK KR", "NanumGothicCoding"});
    if (fixed.isEmpty())
        fixed = proportional;
    for (const FontName& f : kWindowsFonts) {
        const QString name = QString::fromUtf8(f.name);
        // An installed font of that name (a Windows font copied over) is used as it is.
        if (installed.contains(name, Qt::CaseInsensitive))
            continue;
        QFont::insertSubstitution(name, f.fixedPitch ? fixed : proportional);
    }
    return proportional;
}

QFont ProgramFont()
{
    QFont font(QStringLiteral("굴림"));
    font.setPointSize(9);
    // Unshaped text keeps the glyphs that the font's character map names, so
    // a PDF's text layer reads back what was printed (shaped Latin runs of
    // Noto Sans CJK take alternate digit glyphs that the PDF writer cannot name).
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

void SetUpKoreanLook()
{
    // Widgets that show dates (date boxes, calendars) write them in Korean
    // whatever the system's language.
    QLocale::setDefault(QLocale(QLocale::Korean, QLocale::SouthKorea));
    LoadQtKoreanTexts();
    SubstituteWindowsFonts();
    QApplication::setFont(ProgramFont());
}

} // namespace platform
