#pragma once
// Stand-ins for what the support tool starts and looks at.
#include "support/ProcessList.h"
#include "tests/support/RecordingShell.h"

#include <QStringList>

namespace tessaly_test {

using testing_support::RecordingShell;

class FixedProcesses final : public support::ProcessList
{
public:
    explicit FixedProcesses(QStringList list = {}) : running(std::move(list)) { support::SetProcesses(this); }
    ~FixedProcesses() override { support::SetProcesses(nullptr); }
    QStringList names() const override { return running; }
    QStringList running;
};

} // namespace tessaly_test
