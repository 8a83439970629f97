#pragma once
// The names of the processes running on this PC, for the check that the main
// program is not running while its settings or database are handed over.
#include <QStringList>

namespace support {

class ProcessList
{
public:
    virtual ~ProcessList() = default;
    // Every name a running process goes by: its executable's file name where
    // it can be read, the file name of its first argument and its kernel name.
    virtual QStringList names() const = 0;
};

ProcessList& Processes();
// Tests put a fixed list in place; nullptr restores the real one.
void SetProcesses(ProcessList* list);

// True when a process runs under the name the installer recorded
// ("<Exefile>.exe"), compared exactly, letter case included. A Linux program
// has no extension, so its name with ".exe" added counts as well.
bool IsProgramRunning(const QString& processName, const QStringList& runningNames);

} // namespace support
