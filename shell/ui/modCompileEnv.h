#pragma once
// The build edition (CMake option ORVANE_COMPILE_ENV): "VELSA" in the standard
// build; a "TORMA" build changes only the home-page menu caption and question.
#include <QString>

#ifndef ORVANE_COMPILE_ENV
#define ORVANE_COMPILE_ENV "VELSA"
#endif

namespace shell {

inline constexpr char COMPILE_ENV[] = ORVANE_COMPILE_ENV;
inline constexpr char kEditionTorma[] = "TORMA";

inline QString CompileEnv()
{
    return QString::fromLatin1(COMPILE_ENV);
}

inline bool IsTormaEdition(const QString& edition)
{
    return edition == QLatin1String(kEditionTorma);
}

} // namespace shell
