#pragma once
// The one print job of the program: the grid being printed, the calling
// window's settings section, the preview zoom, and the print settings stored
// per calling window (application "<program title>_PritSetUp", section = the
// window's name). The preview is modal, so one job is open at a time.
#include <QPageSize>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <QPrinter>

#include <memory>

namespace grid {
class fpSpread;
class FrmSPPrint_Preview;
} // namespace grid

namespace grid::modSpreadPrint {

// Where the run's print jobs go and on what paper: a queue of the print
// server or a PDF file, as last chosen in the system print dialog. Jobs and
// the preview read it here, so neither asks the print server anything.
struct PrintTarget
{
    QString printerName; // a queue of the print server; empty: its default queue
    QString fileName;    // not empty: the jobs go into this PDF file instead
    QPageSize paper{QPageSize::A4};
    int copies = 1; // for one print dialog only
    bool collate = true;
    QPrinter::DuplexMode duplex = QPrinter::DuplexNone;
    QStringList serverOptions; // name, value, ...: the queue's own options chosen there

    bool toFile() const { return !fileName.isEmpty(); }
};

struct PrintState
{
    QPointer<fpSpread> m_oPrintGrid;
    short m_iZoomType = 8;
    QString m_sPrintApp;
    QString m_sPrintSection;
    QString m_sPrintTitle; // the title of the current call: the print job's name
    short m_iPrintScaling = 1;
    QPointer<FrmSPPrint_Preview> preview; // the open preview, if any
    PrintTarget target;
    std::unique_ptr<QPrinter> printer; // the system print dialog's, made when it first opens
};
PrintState& State();

// Zoom types 0-13: the page setup's list texts and the preview's view.
struct ZoomSpec
{
    const char* text;
    int percent; // 0: fitted or several pages
    int fit;     // 0 percent, 1 page width, 2 page height, 3 whole page, 4 several pages
    int across, down;
};
inline constexpr int ZoomTypeCount = 14;
const ZoomSpec& Zoom(int zoomType);
inline constexpr short DefaultZoomType = 8;

// The stored print settings of the current section.
QString SettingsApp();
QString ReadPrintSetting(const QString& key, const QString& defaultValue);
bool SavePrintSetting(const QString& key, const QString& value);
QString CheckBoxKey(int box);
bool ReadCheckBox(int box);
// The number a stored text starts with (0 when none), as the program reads it.
double LeadingNumber(const QString& text);

// The parameters of one print call, with the callers' defaults.
struct PreviewRequest
{
    QString sTitle, sHeadLeft, sHeadCenter;
    int printOT = 1;
    double fLeft = 0.25, fRight = 0.25, fTop = 0.5, fBottom = 0.5;
    bool bPrintFoot = true;
    short iPrintScalingMethod = 1;
    QString sPrintFootText;
};

// Applies the stored settings (else the caller's) and builds the header and
// footer on `grid`, for a print made today (`printDate` "YYYY.MM.DD").
void LoadPrintSettings(fpSpread& grid, const PreviewRequest& request, const QString& printDate);

// Sets the open preview's view for a zoom type; other values change nothing.
void ApplyZoom(short zoomType);

// The printer the system print dialog works on. Making it asks the print
// server, so it is made only when that dialog opens, after the server has
// answered (print::AskPrintServer).
QPrinter& Printer();

// The file name a job to a file takes: the report's title, made safe as a
// file name, with ".pdf", in the folder of `previous`.
QString ReportFileName(const QString& previous, const QString& title);
// The destination in words, as the print dialog shows it.
QString DescribeTarget(const PrintTarget& target);

} // namespace grid::modSpreadPrint
