#pragma once
// Search conditions over one typed word: the condition of a field entry for a
// match operator, and the filler of a match-mode list. The word always goes
// into the statement as a bound value ("?"), appended to `params` in the
// order of the placeholders; the field names come from the program.
#include <QString>
#include <QStringList>
#include <QVariantList>

class QComboBox;

namespace controls {
class HCCombo;
}

namespace modDBMS_comn {

// The match operators: contains, begins with, ends with, equals.
inline const QString OpContains = QStringLiteral("*s*");
inline const QString OpBegins = QStringLiteral("s*");
inline const QString OpEnds = QStringLiteral("*s");
inline const QString OpEquals = QStringLiteral("=");

// The entries of a match-mode list, in list order.
const QStringList& FindOPEntries();
// The operator of an entry (or an operator text): its first three characters, blanks trimmed.
QString FindOPOf(const QString& entry);
bool IsFindOP(const QString& op);

// The operator part for the word: " LIKE ? ESCAPE '\'" (the word's "%", "_"
// and "\" match themselves) or " = ? COLLATE NOCASE". Any other operator
// shows "fixme" and gives "" (nothing is appended to params).
QString MakeMatchExpr(const QString& op, const QString& word, QVariantList& params);
// The condition of one field entry: field + expression, or for the names
// "a,b" "(a<expr> OR b<expr>)" (names as written). "" for an unknown operator.
QString MakeFindCond(const QString& fields, const QString& word, const QString& opText, QVariantList& params);

// Fills a match-mode list with the four entries, selects defaultPos when it
// is one of them (otherwise nothing) and sizes the open list 2500 x 2000 twips.
void FillFindOPList(QComboBox* list, int defaultPos);
void FillFindOPList(controls::HCCombo* list, int defaultPos);

} // namespace modDBMS_comn
