/*
 * Runs one print preview from start to end: it records the grid, section, title and scaling in the
 * shared print state, loads the stored settings onto the grid, then opens the modal preview
 * window. The state has to be filled before the settings are loaded, because the reads take their
 * application and section names from it. The program name in that state is set when the preview
 * object is created.
 */
#include "grid/print/cFpPreview.h"

#include "grid/fpSpread.h"
#include "grid/print/FrmSPPrint_Preview.h"
#include "grid/print/SpreadPrintSettings.h"
#include "grid/print/modSpreadPrint.h"
#include "shell/rules/Clock.h"
#include "shell/startup/modMain.h"
#include "shell/ui/modCommonLook.h"
#include "shell/ui/modMsgBox.h"

#include <QApplication>

#include <cmath>

namespace grid {

using namespace modSpreadPrint;

cFpPreview::~cFpPreview()
{
    // The print windows are modal and end with their preview; only the
    // printer outlives a job.
    if (State().preview)
        State().preview->close();
    // State() is a function-local static that outlives this object, so the printer would otherwise
    // stay until static destruction at program exit.
    State().printer.reset();
}

void cFpPreview::SetAppName(const QString& sName)
{
    State().m_sPrintApp = sName;
}

void cFpPreview::SpreadPreview(fpSpread* obj, const QString& sRegKey, const QString& sTitle, const QString& sHeadLeft,
                               const QString& sHeadCenter, int printOT, double fLeft, double fRight, double fTop,
                               double fBottom, bool bPrintFoot, short iPrintScalingMethod,
                               const QString& sPrintFootText)
{
    if (!obj)
        return;
    PrintState& st = State();
    st.m_oPrintGrid = obj;
    st.m_iPrintScaling = iPrintScalingMethod;
    print::PrintSettingsOf(*obj).scalingMethod = iPrintScalingMethod;
    if (st.m_sPrintApp.isEmpty())
        shell::MsgPlain(QStringLiteral("사용 프로그램이 설정되지 않았습니다."));
    st.m_sPrintSection = sRegKey;
    st.m_sPrintTitle = sTitle;
    PreviewRequest request{sTitle,  sHeadLeft,  sHeadCenter,         printOT,       fLeft, fRight, fTop,
                           fBottom, bPrintFoot, iPrintScalingMethod, sPrintFootText};
    LoadPrintSettings(*obj, request, shell::Today().toString(QStringLiteral("yyyy.MM.dd")));
    // A stored number far outside the zoom types stays outside them (no zoom change).
    const double zoom = LeadingNumber(ReadPrintSetting(QStringLiteral("PrintZoomType"), QStringLiteral("8")));
    // Clamping to -1 .. 14 first keeps the conversion to short in range: a stored 99 becomes 14
    // and -5 becomes -1, both of which ApplyZoom ignores.
    st.m_iZoomType = short(std::nearbyint(qBound(-1.0, zoom, double(ZoomTypeCount))));

    FrmSPPrint_Preview preview(obj->window());
    shell::ShowModalOwned(&preview, obj->window());
}

void CreateFpPreview()
{
    g_oFpPreview = std::make_unique<cFpPreview>();
    g_oFpPreview->SetAppName(shell::g_sAppTitle);
}

void ReleaseFpPreview()
{
    g_oFpPreview.reset();
}

} // namespace grid
