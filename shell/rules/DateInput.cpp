/*
 * Turns short typed dates into real dates, and dates and times into the program's texts. A text of
 * digits alone is read by its length, anything else as a date with separators. Either way can end
 * in an invalid QDate, which ReadTypedDate turns into nothing. The current day is an argument, so
 * the result does not depend on the clock.
 */
#include "shell/rules/DateInput.h"

#include "shell/rules/Clock.h"
#include "shell/ui/modMsgBox.h"

#include <QLocale>
#include <QStringList>

namespace shell {
namespace {

bool allDigits(const QString& text)
{
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    // An empty text is not a number, so a date with an empty part such as "2004--01" is refused.
    return !text.isEmpty();
}

// A four-digit year, then month and day of one or two digits, separated by
// "-", "/" or "." (the same separator twice); blanks around are allowed.
QDate parseDateText(const QString& text)
{
    const QString s = text.trimmed();
    // From "2004-1-1" to "2004-01-01"; the lower bound also makes reading the fifth character
    // valid.
    if (s.size() < 8 || s.size() > 10)
        return {};
    const QChar sep = s.at(4);
    if (sep != u'-' && sep != u'/' && sep != u'.')
        return {};
    const QStringList parts = s.split(sep);
    if (parts.size() != 3 || parts[0].size() != 4 || parts[1].size() > 2 || parts[2].size() > 2)
        return {};
    for (const QString& part : parts) {
        if (!allDigits(part))
            return {};
    }
    // QDate refuses 30 February and the like instead of rolling over.
    return QDate(parts[0].toInt(), parts[1].toInt(), parts[2].toInt());
}

QDate typedDate(const QString& text, const QDate& today)
{
    if (!allDigits(text))
        return parseDateText(text);

    switch (text.size()) {
    case 1:
    case 2: {
        const int day = text.toInt();
        QDate month = today;
        // On 3 March "28" gives 28 February, and on 2 January it gives 28 December of the year
        // before. "30" on 3 March gives no date, since February lacks that day.
        if (day >= 25 && today.day() <= 5)
            month = today.addMonths(-1);
        return QDate(month.year(), month.month(), day);
    }
    case 3:
    case 4: {
        const int mmdd = text.toInt();
        // "101" splits into 1 and 1, 1 January; "1001" splits into 10 and 1, 1 October.
        return QDate(today.year(), mmdd / 100, mmdd % 100);
    }
    case 6:
        return QDate(2000 + text.left(2).toInt(), text.mid(2, 2).toInt(), text.mid(4, 2).toInt());
    case 8:
        return QDate(text.left(4).toInt(), text.mid(4, 2).toInt(), text.mid(6, 2).toInt());
    default:
        return parseDateText(text);
    }
}

} // namespace

QString DateFormatHelp(const QString& typed)
{
    return QStringList{
        QStringLiteral("[") + typed + QStringLiteral("]는 날짜형식이 아닙니다.             "),
        QString(),
        QStringLiteral(" 가능한 형식은 아래와 같습니다."),
        QString(),
        QStringLiteral("   * 2004-01-01"),
        QStringLiteral("   * 20040101"),
        QStringLiteral("   * 040101"),
        QStringLiteral("   * 0101"),
        QStringLiteral("   * 101 (※10월1일은 1001)"),
        QStringLiteral("   * 1 (당월의 일자지정시)"),
    }
        .join(QStringLiteral("\r\n"));
}

std::optional<QDate> ReadTypedDate(const QString& text, const QDate& today)
{
    const QDate date = typedDate(text, today);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QString DateText(const QDate& date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QString GetWeekdayName(const QDate& day, bool abbreviate)
{
    return KoreanLocale().dayName(day.dayOfWeek(), abbreviate ? QLocale::ShortFormat : QLocale::LongFormat);
}

QLocale KoreanLocale()
{
    return QLocale(QLocale::Korean, QLocale::SouthKorea);
}

QString ClockText(const QTime& time)
{
    return KoreanLocale().toString(time, QStringLiteral("AP h:mm"));
}

} // namespace shell
