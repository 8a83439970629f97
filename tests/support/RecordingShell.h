#pragma once
// Stands in for the shell launcher while it lives: records every document,
// address and program start, and starts nothing.
#include "platform/core/Shell.h"

#include <QStringList>

namespace testing_support {

class RecordingShell final : public platform::ShellLauncher
{
public:
    RecordingShell() { platform::SetShell(this); }
    ~RecordingShell() override { platform::SetShell(nullptr); }
    bool openDocument(const QString& pathOrUrl) override
    {
        documents << pathOrUrl;
        return succeed;
    }
    // Recorded as the program followed by its arguments, joined by blanks.
    bool startProgram(const QString& program, const QStringList& arguments) override
    {
        programs << (QStringList{program} + arguments).join(QLatin1Char(' '));
        return succeed;
    }
    QStringList documents;
    QStringList programs;
    bool succeed = true;
};

} // namespace testing_support
