#pragma once
// Named installation options in the table `options`.
#include <QString>

namespace shell {

// The option's value; a missing row is created with the default. When the
// table cannot be read the error is reported and `ok` (if given) is false.
QString GetOption(const QString& name, const QString& defaultValue, bool* ok = nullptr);
bool SetOption(const QString& name, const QString& value);

} // namespace shell
