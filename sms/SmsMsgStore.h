#pragma once
// The two saved-message lists of the composer, kept in the per-user settings
// under the program title: my box ("내문자함", texts the user keeps) and the
// recent box ("최근문자함", the last 60 texts sent). Each is a count key
// "갯수" and one key per entry, "문자1" (oldest) to "문자N".
#include <QString>
#include <QStringList>

namespace sms {

inline const QString kMyMsgSection = QStringLiteral("내문자함");
inline const QString kRecentMsgSection = QStringLiteral("최근문자함");
inline constexpr int kRecentMsgLimit = 60;

// Appends the text to my box; an empty text is not stored.
void AddMyMsg(const QString& text);
// Appends the text to the recent box; at 60 entries the oldest falls out.
void AddRecentMsg(const QString& text);
// Deletes entry k (from 1) of my box; later entries move up one place.
void DeleteMyMsg(int k);
// The entries of a box, entry 1 first.
QStringList ReadMsgList(const QString& section);

} // namespace sms
