#pragma once
// A shell launcher for tests: records every address opened and every program
// started, and answers with `result`. With `passOn`, programs really start
// (through the desktop's launcher) after being recorded.
#include "platform/core/Shell.h"

#include <QList>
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
        return result;
    }
    bool startProgram(const QString& program, const QStringList& arguments) override
    {
        programs << program;
        args << arguments;
        if (!passOn)
            return result;
        platform::SetShell(nullptr);
        const bool ok = platform::Shell().startProgram(program, arguments);
        platform::SetShell(this);
        return ok;
    }
    // "program arg1 arg2" of every start.
    QStringList commandLines() const
    {
        QStringList lines;
        for (int i = 0; i < programs.size(); ++i)
            lines << (QStringList{programs[i]} + args[i]).join(QLatin1Char(' '));
        return lines;
    }

    QStringList documents;
    QStringList programs;
    QList<QStringList> args;
    bool passOn = false;
    bool result = true;
};

} // namespace testing_support
