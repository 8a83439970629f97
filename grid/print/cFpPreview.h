#pragma once
// The program's one print-preview object: every list window prints its grid
// through g_oFpPreview->SpreadPreview. Made at start-up (CreateFpPreview,
// given the program title) and released at shutdown (ReleaseFpPreview).
#include <QString>

#include <memory>

namespace grid {

class fpSpread;

class cFpPreview
{
public:
    cFpPreview() = default;
    ~cFpPreview();
    cFpPreview(const cFpPreview&) = delete;
    cFpPreview& operator=(const cFpPreview&) = delete;

    // Prints or previews `obj` with the settings stored for the window
    // `sRegKey` (they win over the margins and orientation given here).
    // Returns when the preview has closed.
    void SpreadPreview(fpSpread* obj, const QString& sRegKey, const QString& sTitle, const QString& sHeadLeft,
                       const QString& sHeadCenter, int printOT = 1, double fLeft = 0.25, double fRight = 0.25,
                       double fTop = 0.5, double fBottom = 0.5, bool bPrintFoot = true, short iPrintScalingMethod = 1,
                       const QString& sPrintFootText = {});
    void SetAppName(const QString& sName);
};

inline std::unique_ptr<cFpPreview> g_oFpPreview;

// Start-up and shutdown hooks of the shell.
void CreateFpPreview();
void ReleaseFpPreview();

} // namespace grid
