#pragma once
// Program-wide values of the main program, set at start-up and read by every
// window. Start-up and shutdown live in modMain.cpp.
#include <QString>

#include <functional>

namespace shell {

inline QString g_sAppTitle;     // program title; default title of message boxes, settings application
inline QString g_sDBFile;       // the database file, shown in the status bar
inline QString g_sDBPath;       // the database folder, no trailing separator
inline short g_iCSType = 0;     // 0 = this PC holds the database, otherwise a client PC
inline QString g_sSMSLoginID;   // logged-in SMS account, "" when nobody is
inline long g_lAmtDecPlace = 0; // decimal places of the cash windows' amounts
inline bool g_bUseColorScheme = true;

inline constexpr char kProgramTitle[] = "Parlen";

// The folder that holds the executable (the installation folder).
QString ProgramFolder();
// Tests and the support tool point this at another installation.
void SetProgramFolder(const QString& folder);
// ProgramFolder() + "/" + relative
QString ProgramPath(const QString& relative);

// The grids' print-preview object is made in InitApp and released in
// DestroyApp through these hooks, which the program sets before InitApp (the
// grid library builds on the shell, not the other way round).
void SetPrintPreviewHooks(std::function<void()> create, std::function<void()> release);

bool InitApp();
void DestroyApp();
void SetDBPath(const QString& path);
// The leading number of a stored CSType text as a 16-bit integer (0 when none
// or out of range).
short ParseCSType(const QString& text);

} // namespace shell
