#include "platform/core/IniFile.h"

#include "platform/core/Cp949.h"
#include "platform/core/SharedFolder.h"

#include <QFile>
#include <QList>
#include <QSaveFile>

namespace platform {
namespace {

// One line of the file as raw bytes, its line ending included, so lines that a
// write does not touch go back exactly as they were. Splitting the bytes is
// safe: '\n', '[', ']' and '=' never occur as the second byte of a cp949
// double-byte character.
struct Line
{
    QByteArray raw;

    QByteArray content() const
    {
        QByteArray c = raw;
        if (c.endsWith('\n'))
            c.chop(1);
        if (c.endsWith('\r'))
            c.chop(1);
        return c;
    }
    bool hasEnding() const { return raw.endsWith('\n'); }
};

enum class Kind { Other, Section, Entry };

struct Parsed
{
    Kind kind = Kind::Other;
    QString name;  // section or key name, trimmed
    QString value; // entry value, trimmed
};

Parsed Parse(const Line& line)
{
    Parsed p;
    const QString text = FromAnsi(line.content()).trimmed();
    if (text.isEmpty() || text.startsWith(QLatin1Char(';')))
        return p;
    if (text.startsWith(QLatin1Char('['))) {
        const qsizetype close = text.indexOf(QLatin1Char(']'));
        p.kind = Kind::Section;
        p.name = text.mid(1, close < 0 ? -1 : close - 1).trimmed();
        return p;
    }
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    if (eq < 0)
        return p;
    p.kind = Kind::Entry;
    p.name = text.left(eq).trimmed();
    p.value = text.mid(eq + 1).trimmed();
    return p;
}

bool SameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool ReadLines(const QString& file, QList<Line>& lines)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = f.readAll();
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        end = end < 0 ? bytes.size() : end + 1;
        lines.append({bytes.mid(start, end - start)});
        start = end;
    }
    return true;
}

} // namespace

bool CommitWhole(QSaveFile& out)
{
    // The buffered rest goes out with flush(); commit() alone may rename a
    // short file over the old one when that flush fails (a full disk).
    if (out.error() != QFileDevice::NoError || !out.flush() || out.error() != QFileDevice::NoError) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

QString ReadProfileString(const QString& file, const QString& section, const QString& key, const QString& defaultValue,
                          int bufferSize)
{
    QList<Line> lines;
    if (!ReadLines(file, lines))
        return defaultValue;
    bool inSection = false;
    for (const Line& line : lines) {
        const Parsed p = Parse(line);
        if (p.kind == Kind::Section)
            inSection = SameName(p.name, section);
        else if (inSection && p.kind == Kind::Entry && SameName(p.name, key))
            return p.value.left(qMax(0, bufferSize - 1));
    }
    return defaultValue;
}

bool WriteProfileString(const QString& file, const QString& section, const QString& key, const QString& value)
{
    // A line break in a name or value would corrupt the file's structure.
    for (const QString* s : {&section, &key, &value})
        if (s->contains(QLatin1Char('\n')) || s->contains(QLatin1Char('\r')))
            return false;
    if (key.trimmed().isEmpty() || key.contains(QLatin1Char('=')) || section.contains(QLatin1Char(']')))
        return false;

    QList<Line> lines;
    if (QFile::exists(file) && !ReadLines(file, lines))
        return false;

    QByteArray eol = "\r\n";
    for (const Line& line : lines) {
        if (line.hasEnding()) {
            eol = line.raw.endsWith("\r\n") ? QByteArray("\r\n") : QByteArray("\n");
            break;
        }
    }

    qsizetype sectionAt = -1;     // header line of the first matching section
    qsizetype lastInSection = -1; // last non-blank line of that section
    qsizetype entryAt = -1;
    QString entryName;
    bool inSection = false;
    for (qsizetype i = 0; i < lines.size() && entryAt < 0; ++i) {
        const Parsed p = Parse(lines[i]);
        if (p.kind == Kind::Section) {
            inSection = SameName(p.name, section);
            if (inSection && sectionAt < 0)
                sectionAt = lastInSection = i;
            else if (sectionAt >= 0 && !inSection)
                break; // only the first matching section is written to
        } else if (inSection) {
            if (p.kind == Kind::Entry && SameName(p.name, key)) {
                entryAt = i;
                entryName = p.name;
            } else if (!lines[i].content().trimmed().isEmpty()) {
                lastInSection = i;
            }
        }
    }

    const QByteArray entryBytes = ToAnsi((entryAt >= 0 ? entryName : key) + QLatin1Char('=') + value);
    if (entryAt >= 0) {
        Line& line = lines[entryAt];
        line.raw = entryBytes + line.raw.mid(line.content().size()); // keep this line's own ending
    } else if (sectionAt >= 0) {
        const qsizetype insertAt = lastInSection + 1;
        if (!lines[insertAt - 1].hasEnding())
            lines[insertAt - 1].raw += eol;
        lines.insert(insertAt, Line{entryBytes + eol});
    } else {
        if (!lines.isEmpty() && !lines.last().hasEnding())
            lines.last().raw += eol;
        lines.append(Line{ToAnsi(QLatin1Char('[') + section + QLatin1Char(']')) + eol});
        lines.append(Line{entryBytes + eol});
    }

    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    for (const Line& line : lines) {
        if (out.write(line.raw) != line.raw.size()) {
            out.cancelWriting();
            return false;
        }
    }
    // The file may be shared by the users of the installation: the new one
    // keeps the old one's group and rights.
    if (!KeepRightsOf(out.handle(), file)) {
        out.cancelWriting();
        return false;
    }
    return CommitWhole(out);
}

} // namespace platform
