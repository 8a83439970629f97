#pragma once
// Words as a Hangul input method composes them (see HangulTyping): each
// syllable as the pre-edits it grows through.
#include <QList>
#include <QString>
#include <QStringList>

namespace testing_support {

struct HangulWord
{
    QString text;
    QList<QStringList> syllables;
};

inline const QList<HangulWord>& HangulWords()
{
    static const QList<HangulWord> all{
        {QStringLiteral("월세"), {{"ㅇ", "우", "워", "월"}, {"ㅅ", "세"}}},
        {QStringLiteral("관리비"), {{"ㄱ", "고", "과", "관"}, {"ㄹ", "리"}, {"ㅂ", "비"}}},
        {QStringLiteral("신규고객"), {{"ㅅ", "시", "신"}, {"ㄱ", "규"}, {"ㄱ", "고"}, {"ㄱ", "개", "객"}}},
    };
    return all;
}

} // namespace testing_support
