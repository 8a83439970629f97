#pragma once
// The Korean ANSI code page (Microsoft code page 949). Qt names it
// "windows-949"; its "CP949" is a different table.
#include <QByteArray>
#include <QString>

namespace platform {

// A character the code page cannot hold becomes '?'.
QByteArray ToAnsi(const QString& text);
QString FromAnsi(const QByteArray& bytes);

} // namespace platform
