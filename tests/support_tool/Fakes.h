#pragma once
// Recording stand-ins for what the support tool starts and looks at.
#include "platform/core/Shell.h"
#include "support/ProcessList.h"

#include <QStringList>

namespace tessaly_test {

// Records every start; starts nothing.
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
    bool startProgram(const QString& program, const QStringList& arguments) override
    {
        programs << (arguments.isEmpty() ? program : program + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')));
        return succeed;
    }
    QStringList documents;
    QStringList programs;
    bool succeed = true;
};

class FixedProcesses final : public support::ProcessList
{
public:
    explicit FixedProcesses(QStringList list = {}) : running(std::move(list)) { support::SetProcesses(this); }
    ~FixedProcesses() override { support::SetProcesses(nullptr); }
    QStringList names() const override { return running; }
    QStringList running;
};

} // namespace tessaly_test
