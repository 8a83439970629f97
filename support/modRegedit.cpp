/*
 * Restores per-user settings from a backup file and ranks backup files by age. RegLogRead takes
 * the first line through Base64 and HexToUniStr, then hands the decoded lines in order to a
 * Restore object, which remembers the current application and section, so the order of lines
 * decides where a value lands. Trouble with one line is counted in the shared RestoreResult and
 * the run goes on; nothing already written is taken back. ListRegBackups picks the newest file by
 * the number GetBackupFileKey reads from its name.
 */
#include "support/modRegedit.h"

#include "shell/rules/modRadix64.h"
#include "shell/startup/modMain.h"
#include "support/Registry.h"

#include <QDir>
#include <QFile>

namespace support {
namespace {

const QString kPrefix = QStringLiteral("환경설정");

// The leading hex digits of a pair as a number; none read as 0.
int PairValue(QStringView pair)
{
    int value = 0;
    for (QChar c : pair) {
        const char16_t lower = c.toLower().unicode();
        // Without the limit of 128 the cast to char could turn a wide character into a digit:
        // U+0431 would pass as '1'.
        const qsizetype digit = lower < 128 ? QByteArrayView("0123456789abcdef").indexOf(char(lower)) : -1;
        if (digit < 0)
            break;
        value = value * 16 + int(digit);
    }
    return value;
}

// Characters that a group "00bb" stands for directly.
bool IsPlainAscii(char16_t code)
{
    const QChar c = QChar(code).toLower();
    const char16_t lower = c.unicode();
    if ((lower >= u'a' && lower <= u'z') || (lower >= u'0' && lower <= u'9') || lower == u' ')
        return true;
    return lower < 128 && QByteArrayView("-_=+\\|[]{}<>,./?~!@$#%^&*():;'\"").contains(char(lower));
}

QString ErrorText(int number, const QString& description)
{
    return QStringLiteral("Error %1: %2in procedure RegLogRead of Module modRegedit").arg(number).arg(description);
}

// An application, section or key name that may go into the store: not
// empty, no control character, no path separator.
bool IsSafeName(const QString& name)
{
    if (name.isEmpty())
        return false;
    for (QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c == QLatin1Char('\\') || c == QLatin1Char('/'))
            return false;
    }
    return true;
}

class Restore
{
public:
    Restore(platform::SettingsStore* store, RestoreResult& result) : m_store(store), m_result(result) {}

    void line(int number, const QString& text)
    {
        const QStringList fields = text.split(QLatin1Char('\t'));
        if (fields.size() < 2)
            return fail(ErrorText(9, QStringLiteral("Subscript out of range")) + lineNo(number));
        const QString& marker = fields[0];
        const QString& value = fields[1];
        if (marker == QLatin1String("&")) {
            // A refused name clears the application instead of leaving the previous one, so the
            // values below it are not written under the wrong application. A bad "&" line followed
            // by a good section and three keys counts as 1 failed and 3 skipped.
            m_app = IsSafeName(value) ? value : QString();
            if (m_app.isEmpty())
                fail(refused(number, value));
        } else if (marker == QLatin1String("#")) {
            m_section = IsSafeName(value) ? value : QString();
            if (m_section.isEmpty())
                return fail(refused(number, value));
            if (m_app.isEmpty())
                return;
            Registry root(m_store);
            root.setRootKey(HKEY_CURRENT_USER);
            QString path = QLatin1Char('\\') + m_app + QLatin1Char('\\') + m_section;
            if (!root.SubKeyExists(path) && !root.CreateKey(path))
                fail(ErrorText(5, QStringLiteral("Invalid procedure call or argument")) + lineNo(number));
        } else {
            writeValue(number, marker, value);
        }
    }

private:
    void writeValue(int number, const QString& key, const QString& value)
    {
        if (m_app.isEmpty() || m_section.isEmpty()) {
            ++m_result.skipped;
            return;
        }
        if (!IsSafeName(key))
            return fail(refused(number, key));
        Registry appKey(m_store);
        appKey.setRootKey(HKEY_CURRENT_USER);
        // The section is opened through the application's key, so that one must open first; if
        // either fails, the value is skipped without an error text.
        std::unique_ptr<Registry> sectionKey = appKey.OpenKey(m_app) ? appKey.OpenKeyNew(m_section) : nullptr;
        if (!sectionKey) {
            ++m_result.skipped;
            return;
        }
        if (sectionKey->setValue(key, value))
            ++m_result.written;
        else
            fail(ErrorText(5, QStringLiteral("Invalid procedure call or argument")) + lineNo(number));
    }

    static QString lineNo(int number) { return QStringLiteral(" (%1행)").arg(number); }
    static QString refused(int number, const QString& name)
    {
        QString shown = name;
        for (QChar& c : shown) {
            if (c.unicode() < 0x20 || c.unicode() == 0x7F)
                c = QLatin1Char('?');
        }
        return QStringLiteral("잘못된 이름 [%1]%2").arg(shown, lineNo(number));
    }
    void fail(const QString& text)
    {
        ++m_result.failed;
        m_result.errors.append(text);
    }

    platform::SettingsStore* m_store;
    RestoreResult& m_result;
    QString m_app;
    QString m_section;
};

} // namespace

qint64 GetBackupFileKey(const QString& name)
{
    if (name.isEmpty())
        return 0;
    QString plain = name;
    plain.remove(QLatin1Char('_'));
    // Only the length of the prefix is skipped; its text is not compared. "환경설정_20260315_0930.mdb"
    // loses its underscores, and the 12 characters after the prefix give 202603150930, too large
    // for 32 bits. A name with the date alone stops at the dot and gives 20260315, which ranks
    // below such a full stamp.
    const QString stamp = plain.mid(kPrefix.size(), 12);
    qint64 key = 0;
    for (QChar c : stamp) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        key = key * 10 + (c.unicode() - u'0');
    }
    return key;
}

QString HexToUniStr(const QString& hex)
{
    QString out;
    out.reserve(hex.size() / 4 + 1);
    for (qsizetype pos = 0; pos < hex.size(); pos += 4) {
        const QStringView group = QStringView(hex).mid(pos, 4);
        // Checked before the bytes are swapped, which would make the group the single character
        // U+0A0D. Only upper-case digits match.
        if (group == QLatin1String("0D0A")) {
            out += QStringLiteral("\r\n");
            continue;
        }
        const QStringView aa = group.left(2);
        const int low = PairValue(aa);
        const int high = PairValue(group.mid(2));
        // With the low byte first, "4100" is 0x00 * 256 + 0x41, the letter A. A group that starts
        // with "00" is read in one of two ways: "0041" also becomes A because 0x41 is plain, while
        // "00AC" becomes U+AC00, the syllable 가.
        if (aa != QLatin1String("00"))
            out += QChar(char16_t(high * 256 + low));
        else
            out += IsPlainAscii(char16_t(high)) ? QChar(char16_t(high)) : QChar(char16_t(high * 256));
    }
    return out;
}

BackupList ListRegBackups(const QString& folder)
{
    BackupList list;
    list.names = QDir(folder).entryList({kPrefix + QStringLiteral("*.mdb")}, QDir::Files, QDir::Name);
    // Starts below 0 so that a file without a stamp, key 0, can still be preselected when there is
    // no better one. With equal keys the first in name order stays.
    qint64 bestKey = -1;
    for (const QString& name : list.names) {
        const qint64 key = GetBackupFileKey(name);
        if (key > bestKey) {
            bestKey = key;
            list.newest = name;
        }
    }
    return list;
}

QString RegBackupFolder()
{
    return shell::ProgramPath(QStringLiteral("DBS"));
}

bool IsPlainFileName(const QString& name)
{
    // The two dot names hold no separator and would pass IsSafeName.
    return IsSafeName(name) && name != QLatin1String(".") && name != QLatin1String("..");
}

RestoreResult RegLogRead(const QString& filePath, platform::SettingsStore* store)
{
    RestoreResult result;
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        result.errors.append(ErrorText(53, QStringLiteral("File not found")));
        return result;
    }
    QByteArray first = file.readLine();
    file.close();
    while (first.endsWith('\n') || first.endsWith('\r'))
        first.chop(1);

    const std::optional<QString> hex = shell::Base64Decode(QString::fromLatin1(first));
    if (!hex) {
        result.errors.append(ErrorText(5, QStringLiteral("Invalid procedure call or argument")));
        return result;
    }
    // Set before the entries are handled, so a readable file may still have failed or skipped
    // lines.
    result.readable = true;

    const QStringList lines = HexToUniStr(*hex).split(QStringLiteral("\r\n"));
    Restore restore(store, result);
    // Starts after the header. The index doubles as the line number in messages: the first line
    // after the header is reported as 1, and empty lines are counted too.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (!lines[i].isEmpty())
            restore.line(int(i), lines[i]);
    }
    return result;
}

} // namespace support
