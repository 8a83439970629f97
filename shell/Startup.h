#pragma once

namespace shell {

// The start of orvane: one instance, the program-wide values, the database,
// the login and then the main window. Returns the process exit code.
int Main();

} // namespace shell
