/*
 * Holds the state of the current print job and turns stored texts into print settings on a grid.
 * Settings are read and written under the program name and section kept in that state, so both
 * must be set first. Loading falls back to the caller's value or a fixed default where nothing is
 * stored. Other helpers look up zoom types and name the job's destination.
 */
#include "grid/print/modSpreadPrint.h"

#include "grid/SpreadTypes.h"
#include "grid/fpSpread.h"
#include "grid/print/FrmSPPrint_Preview.h"
#include "grid/print/HeaderFooterCode.h"
#include "grid/print/SpreadPrintSettings.h"
#include "platform/core/SettingsStore.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>

#include <cmath>

namespace grid::modSpreadPrint {

namespace {

// Indexed by zoom type, so the order is part of what a stored PrintZoomType means: moving an entry
// changes saved settings. Type 8, the default, is Page Height.
constexpr ZoomSpec Zooms[ZoomTypeCount] = {
    {"200%", 200, 0, 1, 1},      {"150%", 150, 0, 1, 1},     {"100%", 100, 0, 1, 1},    {"75%", 75, 0, 1, 1},
    {"50%", 50, 0, 1, 1},        {"25%", 25, 0, 1, 1},       {"10%", 10, 0, 1, 1},      {"Page Width", 0, 1, 1, 1},
    {"Page Height", 0, 2, 1, 1}, {"Whole Page", 0, 3, 1, 1}, {"Two Pages", 0, 4, 2, 1}, {"Three Pages", 0, 4, 3, 1},
    {"Four Pages", 0, 4, 2, 2},  {"Six Pages", 0, 4, 3, 2},
};

constexpr double TwipsPerInch = 1440;

} // namespace

PrintState& State()
{
    static PrintState state;
    return state;
}

// Clamps where ApplyZoom ignores: -1 gives the 200% entry and 14 gives Six Pages.
const ZoomSpec& Zoom(int zoomType)
{
    return Zooms[qBound(0, zoomType, ZoomTypeCount - 1)];
}

QString SettingsApp()
{
    return State().m_sPrintApp + QStringLiteral("_PritSetUp");
}

QString ReadPrintSetting(const QString& key, const QString& defaultValue)
{
    return platform::GetSetting(SettingsApp(), State().m_sPrintSection, key, defaultValue);
}

bool SavePrintSetting(const QString& key, const QString& value)
{
    return platform::SaveSetting(SettingsApp(), State().m_sPrintSection, key, value);
}

QString CheckBoxKey(int box)
{
    return QStringLiteral("CheckBox_%1").arg(box);
}

// Any nonzero number counts as checked. With nothing stored, box 7 (fit to page width) is off and
// the other boxes are on.
bool ReadCheckBox(int box)
{
    return LeadingNumber(ReadPrintSetting(CheckBoxKey(box), box == 7 ? QStringLiteral("0") : QStringLiteral("1"))) != 0;
}

double LeadingNumber(const QString& text)
{
    return Decimal::parseLeading(text).toDouble();
}

void LoadPrintSettings(fpSpread& grid, const PreviewRequest& request, const QString& printDate)
{
    print::SpreadPrintSettings& s = print::PrintSettingsOf(grid);
    // Stored and caller's margins are both inches: 0.25 goes through text and becomes 0.25 * 1440
    // = 360 twips.
    auto margin = [](const char* key, double callers) {
        return LeadingNumber(ReadPrintSetting(QLatin1String(key), QString::number(callers))) * TwipsPerInch;
    };
    s.marginTop = margin("PrintMarginTop", request.fTop);
    s.marginBottom = margin("PrintMarginBottom", request.fBottom);
    s.marginLeft = margin("PrintMarginLeft", request.fLeft);
    s.marginRight = margin("PrintMarginRight", request.fRight);
    s.orientation =
        LeadingNumber(ReadPrintSetting(QStringLiteral("PrintOrientation"), QString::number(request.printOT))) == 2 ? 2
                                                                                                                   : 1;
    s.headerCode = print::BuildHeaderCode(request.sTitle, request.sHeadLeft, request.sHeadCenter);
    s.footerCode = print::BuildFooterCode(request.sPrintFootText, request.bPrintFoot, printDate);
    // With scaling 0 the method SpreadPreview set stays; otherwise box 7 decides, so a caller's 1
    // becomes 0 when nothing is stored.
    if (State().m_iPrintScaling != 0)
        s.scalingMethod = ReadCheckBox(7) ? 1 : 0;
    // The settings stay with the grid between prints, so a page range from an earlier job would
    // otherwise carry over.
    s.type = print::PrintType::AllPages;
    s.colHeaders = ReadCheckBox(0);
    s.rowHeaders = ReadCheckBox(1);
    s.border = ReadCheckBox(3);
    s.color = ReadCheckBox(5);
    s.gridLines = ReadCheckBox(2);
    s.shadows = ReadCheckBox(6);
    s.dataOnly = false;
}

void ApplyZoom(short zoomType)
{
    if (zoomType < 0 || zoomType >= ZoomTypeCount)
        return;
    if (FrmSPPrint_Preview* preview = State().preview)
        preview->SetZoomType(zoomType);
}

QPrinter& Printer()
{
    PrintState& st = State();
    if (!st.printer)
        st.printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *st.printer;
}

QString ReportFileName(const QString& previous, const QString& title)
{
    QString name;
    // A title "A/S 1" becomes "A_S 1.pdf"; left in, the slash would be read as a folder separator.
    for (const QChar ch : title.trimmed())
        name += (ch == u'/' || ch == u'\\' || ch.category() == QChar::Other_Control) ? u'_' : ch;
    if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral(".."))
        name = QStringLiteral("print");
    return QDir(QFileInfo(previous).absolutePath()).filePath(name + QStringLiteral(".pdf"));
}

QString DescribeTarget(const PrintTarget& target)
{
    if (target.toFile())
        return QStringLiteral("출력: PDF 파일 ") + QDir::toNativeSeparators(target.fileName);
    if (target.printerName.isEmpty())
        return QStringLiteral("출력: 기본 프린터");
    return QStringLiteral("출력: 프린터 ") + target.printerName;
}

} // namespace grid::modSpreadPrint
