#pragma once
#include <functional>

class QWidget;

namespace shell {

// Called with the login window and with the main window once each is shown.
using StartupObserver = std::function<void(QWidget*)>;

// The start of orvane: one instance, the program-wide values, the database,
// the login and then the main window. Returns the process exit code.
int Main(const StartupObserver& observer = {});

} // namespace shell
