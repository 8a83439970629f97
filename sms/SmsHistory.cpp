/*
 * Turns a history period into row filters, builds the SQL for the summary, the charges and the
 * send detail, and words the codes those rows carry; it runs no statement itself. The result of
 * PeriodFor feeds the summary and charge statements, both through PeriodFilter. The codes -100, 99
 * and 4 count as not failed in the summary, the detail and ResultCodeText alike, so a change to
 * that set has to be made in all three.
 */
#include "sms/SmsHistory.h"

#include "sms/modSMS_SK.h"

#include <QHash>

namespace sms {
namespace {

// A NULL result code is a message still being sent.
const QString kCode = QStringLiteral("COALESCE(RSLT_VAL, 99)");

QString Day(const QDate& d)
{
    return d.toString(QStringLiteral("yyyyMMdd"));
}

// Both forms work on times stored as digit text, year first, where text order is time order. The
// >= form has no upper end, so it suits only periods that reach up to now.
QString PeriodFilter(const QString& column, const HistoryPeriod& period)
{
    if (period.fromKey)
        return column + QStringLiteral(" >= ") + SMS_QuotedText(period.key);
    return column + QStringLiteral(" LIKE ") + SMS_QuotedText(period.key + QLatin1Char('%'));
}

} // namespace

// `today` must be a valid date: an invalid one formats to empty text, and a LIKE filter on an
// empty key would take in all periods.
HistoryPeriod PeriodFor(HistoryTerm term, const QDate& today)
{
    switch (term) {
    case HistoryTerm::Last5Days: {
        // Today counts as one of the five days: for 10 March 2024 the key is 20240306000000, the
        // carry day 20240306, and the label names 5 March, the day whose closing balance is
        // carried over.
        const QDate from = today.addDays(-4);
        return {Day(from) + QStringLiteral("000000"), true,
                today.addDays(-5).toString(QStringLiteral("MM월 dd일")) + QStringLiteral("(6일전) 남은 잔여건수"),
                Day(from)};
    }
    case HistoryTerm::ThisMonth: {
        const QDate first(today.year(), today.month(), 1);
        return {today.toString(QStringLiteral("yyyyMM")), false, QStringLiteral("지난달 남은 잔여건수"), Day(first)};
    }
    case HistoryTerm::LastMonth: {
        // Going back from the first of the month gives both the key and the carry day, also across
        // a year: any day of January 2024 leads to 202312 and 20231201.
        const QDate first = QDate(today.year(), today.month(), 1).addMonths(-1);
        return {first.toString(QStringLiteral("yyyyMM")), false, QStringLiteral("지지난달(2개월전) 남은 잔여건수"),
                Day(first)};
    }
    case HistoryTerm::Today:
        break;
    }
    return {Day(today), false, QStringLiteral("어제 남은 잔여건수"), Day(today)};
}

QDate ServerDate(const QString& serverTime)
{
    return QDate::fromString(serverTime.left(8), QStringLiteral("yyyyMMdd"));
}

CodeText ResultCodeText(const QString& code)
{
    static const QHash<QString, QString> reasons = {
        {QStringLiteral("1"), QStringLiteral("SKT CallHistory 기록기준 메세지 유효시간 초과")},
        {QStringLiteral("2"), QStringLiteral("이동 통신사 3사 전송 실패")},
        {QStringLiteral("3"), QStringLiteral("부적합 착신번호")},
        {QStringLiteral("5"), QStringLiteral("단말기 메시지 저장 개수 초과")},
        {QStringLiteral("6"), QStringLiteral("음영 지역 ")},
        {QStringLiteral("7"), QStringLiteral("일시 서비스 중지")},
        {QStringLiteral("8"), QStringLiteral("수신 거부 ")},
        {QStringLiteral("9"), QStringLiteral("전원 꺼짐")},
        {QStringLiteral("10"), QStringLiteral("망 내부 처리 에러")},
        {QStringLiteral("11"), QStringLiteral("운영자 삭제")},
        {QStringLiteral("12"), QStringLiteral("메시지 포맷 에러")},
        {QStringLiteral("13"), QStringLiteral("미 지원 단말")},
        {QStringLiteral("14"), QStringLiteral("라우팅 에러")},
        {QStringLiteral("15"), QStringLiteral("SK Dorori 시간 초과(24시간)")},
        {QStringLiteral("16"), QStringLiteral("Black List (차단 번호)")},
        {QStringLiteral("17"), QStringLiteral("LGT 라우팅 에러")},
        {QStringLiteral("18"), QStringLiteral("기타사유")},
        {QStringLiteral("97"), QStringLiteral("정의 되지 않은 결과값 수신")},
        {QStringLiteral("98"), QStringLiteral("시간 초과")},
    };
    const QString failed = QStringLiteral("전송실패");
    // The comparison is by text, so "04" would not match "4" and would end as an unknown reason.
    if (code == QLatin1String("-100"))
        return {QStringLiteral("전송성공"), {}, false};
    if (code == QLatin1String("99") || code == QLatin1String("4"))
        return {QStringLiteral("전송중"), QStringLiteral("상태코드:") + code, false};
    // The collected code has no single cause, so it gets no reason text; without this case it
    // would be reported as an unknown code.
    if (code == QString::number(kAllFailures))
        return {failed, {}, true};
    const auto it = reasons.constFind(code);
    if (it != reasons.constEnd())
        return {failed, *it, true};
    return {failed, QStringLiteral("알수없는사유(코드:") + code + QLatin1Char(')'), true};
}

ChargeText ChargeKindText(const QString& regtype, const QString& bigo)
{
    if (regtype == QLatin1String("0")) {
        if (bigo == QStringLiteral("기초이월"))
            return {QStringLiteral("기초"), QStringLiteral("서버이전 공사 후 처음 시작건수"), true};
        return {QStringLiteral("선불"), {}, true};
    }
    // The note of this kind is read as yyyymmdd: "20240310" becomes "(2024-03-10)일건 보상". The
    // digits are cut by position and not checked.
    if (regtype == QLatin1String("1"))
        return {QStringLiteral("보상"),
                QStringLiteral("(") + bigo.left(4) + QLatin1Char('-') + bigo.mid(4, 2) + QLatin1Char('-') +
                    bigo.mid(6, 2) + QStringLiteral(")일건 보상"),
                false};
    return {QStringLiteral("기타"), {}, false};
}

QString ResultSummarySql(const QString& userId, const HistoryPeriod& period, bool aggregateFailures)
{
    const QString code =
        aggregateFailures
            ? QStringLiteral("CASE WHEN %1 IN (-100, 99, 4) THEN %1 ELSE %2 END").arg(kCode).arg(kAllFailures)
            : kCode;
    // Grouped by position: grouping by the alias RSLT_VAL would group by the column.
    return QStringLiteral("SELECT LEFT(WRT_DTTM, 8) AS dealdate, ") + code +
           QStringLiteral(" AS RSLT_VAL, COUNT(*) AS cnt FROM dorori_sms WHERE SND_PHN_ID = ") +
           SMS_QuotedText(userId) + QStringLiteral(" AND ") + PeriodFilter(QStringLiteral("WRT_DTTM"), period) +
           (aggregateFailures ? QStringLiteral(" GROUP BY 1, 2 ORDER BY 1")
                              : QStringLiteral(" GROUP BY 1, 2 ORDER BY 1, 2"));
}

QString ChargeHistorySql(const QString& userId, const HistoryPeriod& period)
{
    return QStringLiteral("SELECT LEFT(regtime, 8) AS dealdate, regtype, casecnt AS cnt, bigo FROM smsfill WHERE "
                          "userid = ") +
           SMS_QuotedText(userId) + QStringLiteral(" AND ") + PeriodFilter(QStringLiteral("regtime"), period) +
           QStringLiteral(" ORDER BY regtime");
}

QString SendDetailSql(const QString& userId, const QString& day, int code)
{
    // Mirrors the CASE of the summary: kAllFailures is never stored as a result, so it is opened
    // up into the codes it stands for. Asking for 99 also finds rows with a NULL result, because
    // kCode replaces NULL first.
    const QString which = code == kAllFailures ? kCode + QStringLiteral(" NOT IN (-100, 99, 4)")
                                               : kCode + QStringLiteral(" = ") + QString::number(code);
    return QStringLiteral("SELECT WRT_DTTM, RCV_PHN_ID FROM dorori_sms WHERE SND_PHN_ID = ") + SMS_QuotedText(userId) +
           QStringLiteral(" AND WRT_DTTM LIKE ") + SMS_QuotedText(day + QLatin1Char('%')) + QStringLiteral(" AND ") +
           which + QStringLiteral(" ORDER BY WRT_DTTM");
}

QString FormatServerTime(const QString& time)
{
    // Fills up with zeros or cuts to exactly 14 characters, so the fixed positions below exist:
    // "202403101530" gives "2024-03-10 15:30:00".
    const QString t = time.leftJustified(14, QLatin1Char('0'), true);
    return t.left(4) + QLatin1Char('-') + t.mid(4, 2) + QLatin1Char('-') + t.mid(6, 2) + QLatin1Char(' ') +
           t.mid(8, 2) + QLatin1Char(':') + t.mid(10, 2) + QLatin1Char(':') + t.mid(12, 2);
}

} // namespace sms
