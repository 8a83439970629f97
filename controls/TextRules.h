#pragma once
// The rules of the typed text box, kept apart from the widget: which keys
// each input kind takes, number patterns with thousands separators, the live
// reformatting of a number box with its caret, and the rewrites when a box is
// left. Plain functions; they show nothing.
#include <QString>
#include <optional>

namespace controls {

// AcceptType values; anything outside 1..5 behaves as AnyText.
enum AcceptKind : int { AnyText = 0, Number = 1, Letters = 2, Telephone = 3, Time = 4, Digits334 = 5 };
int NormalizeKind(int acceptType);

// The key after the kind's filter and case conversion (ConvertCase 1 upper,
// 2 lower); 0 when the kind refuses it. Backspace (8) and Enter (13) always pass.
int FilterKey(int acceptType, int convertCase, int keyAscii);
// A pasted or committed text as typed keys would have left it.
QString FilterText(int acceptType, int convertCase, const QString& text);

// The text read as a number and written with exactly `decimals` decimals,
// rounded half away from zero, with "," between thousands when `separators`.
// Nothing when it does not read as a number.
std::optional<QString> FormatNumber(const QString& text, int decimals, bool separators);

// A number box with separators after a change of its text.
struct NumberEdit
{
    QString text;
    int caret = 0;
    bool changed = false;
};
NumberEdit ReformatNumber(const QString& text, int caret, int decimals);

// What an input method's commit and pre-edit may add to a box that holds
// `kept` (its text without what the commit replaces) under a limit of
// `maxBytes` cp949 bytes (0: none): whole characters from the start of the
// commit while they fit; the pre-edit only when it fits after them. At the
// limit later syllables are refused and the text already there stays.
struct Composed
{
    QString commit;
    QString preedit;
};
Composed ComposedWithinBytes(const QString& kept, const Composed& typed, int maxBytes);

// The leading number of a text as Val reads it: sign, digits, "." and digits.
double LeadingNumber(const QString& text);

// The time rule: 1-2 digits are hours, 4 digits HHMM, 5 characters HH:MM.
struct TimeText
{
    QString result;    // "HH:MM", or "" when not a time
    QString rewritten; // what was tested
    bool ok = false;
};
TimeText ReadTimeText(const QString& text);

// The 3-3-4 pattern over digit text: leading zeros kept, digits beyond ten
// stay in front of the first group; a text that is not digits only loses its "-".
QString Format334(const QString& text);

} // namespace controls
