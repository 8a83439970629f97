#include "grid/print/FrmSPPrint_PrintDlg.h"

#include "grid/fpSpread.h"
#include "grid/print/FrmSPPrint_PageSetup.h"
#include "grid/print/FrmSPPrint_Preview.h"
#include "grid/print/PrintServer.h"
#include "grid/print/PrintWindowLayout.h"
#include "grid/print/SpreadPreviewView.h"
#include "grid/print/SpreadPrintEngine.h"
#include "grid/print/modSpreadPrint.h"
#include "shell/ui/Twips.h"
#include "shell/ui/modCommonLook.h"
#include "shell/ui/modMsgBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

namespace grid {

using namespace modSpreadPrint;
using print::Place;

FrmSPPrint_PrintDlg::FrmSPPrint_PrintDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmSPPrint_PrintDlg"));
    setWindowTitle(QStringLiteral("Print"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    shell::CommonFormDesign(this, true);
    QFont bold9(QStringLiteral("굴림"));
    bold9.setPointSize(9);
    bold9.setBold(true);

    Frame1 = new QGroupBox(QStringLiteral("인쇄 범위"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Place(Frame1, 60, 90, 2715, 1515);
    const char* ranges[] = {"전체", "선택된 셀들", "현재 페이지", "Pages"};
    for (int i = 0; i < 4; ++i) {
        Option1[size_t(i)] = new QRadioButton(QString::fromUtf8(ranges[i]), Frame1);
        Option1[size_t(i)]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        // One under the other, 240 twips apart or a line of their font where that is more: none reaches
        // into the next.
        QRadioButton* option = Option1[size_t(i)];
        const int step = qMax(shell::TwipsToPixelsY(240), option->fontMetrics().height());
        Place(option, 240, 300);
        option->setGeometry(option->x(), option->y() + i * step, option->width(), qMin(option->height(), step));
    }
    Option1[0]->setChecked(true);
    for (int i = 0; i < 2; ++i) {
        QLineEdit* box = Text1[size_t(i)] = new QLineEdit(QStringLiteral("1"), Frame1);
        box->setObjectName(QStringLiteral("Text1_%1").arg(i));
        box->setAlignment(Qt::AlignRight);
        box->setEnabled(false);
        connect(box, &QLineEdit::textEdited, this, [this, i] { pageBoxEdited(i); });
    }
    // The page boxes follow the width of "Pages" so that nothing overlaps.
    const int pagesRight = Option1[3]->geometry().right() + 4;
    // On the row of "Pages", below "현재 페이지".
    const int boxHeight = qMax(shell::TwipsToPixelsY(285), Text1[0]->fontMetrics().height() + 4);
    Text1[0]->setGeometry(qMax(pagesRight, shell::TwipsToPixelsX(1170)), Option1[3]->y(), 32, boxHeight);
    auto* label1 = new QLabel(QStringLiteral("to"), Frame1);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->adjustSize();
    label1->move(Text1[0]->geometry().right() + 6, Text1[0]->y() + 3);
    Text1[1]->setGeometry(label1->geometry().right() + 6, Text1[0]->y(), 32, boxHeight);
    for (QRadioButton* option : Option1)
        connect(option, &QRadioButton::toggled, this, &FrmSPPrint_PrintDlg::rangeChosen);

    Frame2 = new QGroupBox(QStringLiteral("인쇄 옵션"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Place(Frame2, 2820, 90, 3705, 1515);
    const char* boxes[] = {"열 헤더",    "행 헤더", "그리드 라인", "테두리",
                           "데이터셀만", "색상",    "그림자",      "페이지 맞춤"};
    const int places[][2] = {{240, 255},   {240, 555},  {240, 855},  {2010, 255},
                             {1920, 1230}, {2010, 555}, {2010, 855}, {225, 1170}};
    for (int i = 0; i < 8; ++i) {
        QCheckBox* box = Check1[size_t(i)] = new QCheckBox(QString::fromUtf8(boxes[i]), Frame2);
        box->setObjectName(QStringLiteral("Check1_%1").arg(i));
        if (i == 7)
            box->setFont(bold9);
        Place(box, places[i][0], places[i][1]);
        connect(box, &QCheckBox::clicked, this, [this, i](bool on) { boxClicked(i, on); });
    }
    Check1[4]->hide();

    Command2 = new QPushButton(QStringLiteral("인쇄"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setFont(bold9);
    Command2->setDefault(true);
    Place(Command2, 60, 1680, 2715, 510);
    Command4 = new QPushButton(QStringLiteral("프린터 설정"), this);
    Command4->setObjectName(QStringLiteral("Command4"));
    Place(Command4, 2865, 1680, 1185, 510);
    Command1 = new QPushButton(QStringLiteral("세부설정"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Place(Command1, 4095, 1680, 1185, 510);
    Command3 = new QPushButton(QStringLiteral("닫기"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    Place(Command3, 5310, 1680, 1185, 510);
    lblTarget = new QLabel(this);
    lblTarget->setObjectName(QStringLiteral("lblTarget"));
    lblTarget->setText(QStringLiteral("출력:"));
    Place(lblTarget, 60, 2250, 6435, 255);
    print::FitDialog(this, 6555, 2565);
    move(shell::TwipsToPixelsX(2160), shell::TwipsToPixelsY(2025));

    connect(Command2, &QPushButton::clicked, this, &FrmSPPrint_PrintDlg::printClicked);
    connect(Command4, &QPushButton::clicked, this, &FrmSPPrint_PrintDlg::printerSetup);
    connect(Command1, &QPushButton::clicked, this, &FrmSPPrint_PrintDlg::details);
    connect(Command3, &QPushButton::clicked, this, &QDialog::reject);

    // Loading the stored switches neither stores nor applies them.
    for (int i = 0; i < 8; ++i)
        Check1[size_t(i)]->setChecked(ReadCheckBox(i));
    if (State().m_iPrintScaling == 0) {
        Check1[7]->setChecked(false);
        Check1[7]->setEnabled(false);
    }

    // A job to a file takes the name of the report it prints, in the folder
    // of the file chosen last.
    PrintTarget& target = State().target;
    if (target.toFile() && !State().m_sPrintTitle.trimmed().isEmpty())
        target.fileName = ReportFileName(target.fileName, State().m_sPrintTitle);
    ShowTarget();
}

void FrmSPPrint_PrintDlg::ShowTarget()
{
    const QString text = DescribeTarget(State().target);
    lblTarget->setText(lblTarget->fontMetrics().elidedText(text, Qt::ElideMiddle, lblTarget->width()));
    lblTarget->setToolTip(text);
}

void FrmSPPrint_PrintDlg::boxClicked(int box, bool on)
{
    SavePrintSetting(CheckBoxKey(box), on ? QStringLiteral("1") : QStringLiteral("0"));
    fpSpread* grid = State().m_oPrintGrid;
    if (!grid)
        return;
    print::SpreadPrintSettings& s = print::PrintSettingsOf(*grid);
    switch (box) {
    case 0:
        s.colHeaders = on;
        break;
    case 1:
        s.rowHeaders = on;
        break;
    case 2:
        s.gridLines = on;
        break;
    case 3:
        s.border = on;
        break;
    case 4:
        s.dataOnly = false;
        break;
    case 5:
        s.color = on;
        break;
    case 6:
        s.shadows = on;
        break;
    case 7:
        s.scalingMethod = on ? 1 : 0;
        break;
    }
}

void FrmSPPrint_PrintDlg::rangeChosen()
{
    const bool pages = Option1[3]->isChecked();
    Text1[0]->setEnabled(pages);
    Text1[1]->setEnabled(pages);
    if (pages)
        Text1[0]->setFocus();
}

void FrmSPPrint_PrintDlg::pageBoxEdited(int index)
{
    bool ok = false;
    Text1[size_t(index)]->text().trimmed().toInt(&ok);
    if (!ok)
        Text1[size_t(index)]->setText(QStringLiteral("1"));
}

bool FrmSPPrint_PrintDlg::PrintSpread()
{
    fpSpread* grid = State().m_oPrintGrid;
    if (!grid)
        return false;
    print::SpreadPrintSettings& s = print::PrintSettingsOf(*grid);
    if (Option1[1]->isChecked()) {
        // The selected block, or the active cell when nothing is selected.
        int c1 = grid->ActiveCol(), r1 = grid->ActiveRow(), c2 = c1, r2 = r1;
        const QModelIndexList sel = grid->selectionModel()->selectedIndexes();
        if (!sel.isEmpty()) {
            c1 = r1 = INT_MAX;
            c2 = r2 = 0;
            for (const QModelIndex& i : sel) {
                c1 = qMin(c1, i.column() + 1), c2 = qMax(c2, i.column() + 1);
                r1 = qMin(r1, i.row() + 1), r2 = qMax(r2, i.row() + 1);
            }
        }
        s.blockCol1 = c1, s.blockCol2 = c2, s.blockRow1 = r1, s.blockRow2 = r2;
        s.type = print::PrintType::CellRange;
    } else if (Option1[2]->isChecked()) {
        s.currentPage = State().preview ? State().preview->View()->currentPage() : 1;
        s.type = print::PrintType::CurrentPage;
    } else if (Option1[3]->isChecked()) {
        s.pageStart = Text1[0]->text().trimmed().toInt();
        s.pageEnd = Text1[1]->text().trimmed().toInt();
        s.type = print::PrintType::PageRange;
    } else {
        s.type = print::PrintType::AllPages;
    }
    const PrintTarget& target = State().target;
    const print::SpreadPrintEngine engine(*grid, s, target.paper.size(QPageSize::Inch));
    const QString title = State().m_sPrintTitle;
    QString error;
    if (engine.PagesToPrint(&error).empty()) {
        s.type = print::PrintType::AllPages;
        shell::MsgWarn(error);
        return false;
    }
    bool ok = false;
    if (target.toFile()) {
        const QString file = target.fileName; // the question below may run other events
        if (mayReplaceFile(file)) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            ok = engine.WritePdf(file, title, &error);
            QApplication::restoreOverrideCursor();
            if (!ok)
                shell::MsgWarn(error);
        }
    } else {
        // The pages go to the print server as a PDF file of their own.
        QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/orvane-print-XXXXXX"));
        const QString pdf = dir.path() + QStringLiteral("/job.pdf");
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ok = dir.isValid() && engine.WritePdf(pdf, title, &error);
        QApplication::restoreOverrideCursor();
        if (!ok)
            shell::MsgWarn(error.isEmpty() ? QStringLiteral("프린터로 인쇄를 시작할 수 없습니다.") : error);
        else
            ok = sendToPrintServer(pdf, s.orientation == 2);
    }
    s.type = print::PrintType::AllPages; // the preview keeps showing every page
    return ok;
}

bool FrmSPPrint_PrintDlg::mayReplaceFile(const QString& file)
{
    if (!QFileInfo::exists(file) || file == m_agreedFile)
        return true;
    const int answer = shell::MsgYesNo(
        QStringLiteral("%1 파일이 이미 있습니다.\n바꾸시겠습니까?").arg(QDir::toNativeSeparators(file)));
    if (answer != shell::vbYes)
        return false;
    m_agreedFile = file;
    return true;
}

bool FrmSPPrint_PrintDlg::sendToPrintServer(const QString& pdf, bool landscape)
{
    const PrintTarget& target = State().target;
    print::ServerPrintJob job{target.printerName, pdf, State().m_sPrintTitle, {}};
    auto option = [&job](const QByteArray& name, const QByteArray& value) { job.options.append({name, value}); };
    option("media", target.paper.key().toUtf8());
    if (target.copies > 1) {
        option("copies", QByteArray::number(target.copies));
        if (target.collate)
            option("Collate", "True");
    }
    switch (target.duplex) {
    case QPrinter::DuplexNone:
        option("sides", "one-sided");
        break;
    case QPrinter::DuplexAuto:
        option("sides", landscape ? "two-sided-short-edge" : "two-sided-long-edge");
        break;
    case QPrinter::DuplexLongSide:
        option("sides", "two-sided-long-edge");
        break;
    case QPrinter::DuplexShortSide:
        option("sides", "two-sided-short-edge");
        break;
    }
    for (qsizetype i = 0; i + 1 < target.serverOptions.size(); i += 2)
        option(target.serverOptions[i].toUtf8(), target.serverOptions[i + 1].toUtf8());
    setWaiting(true);
    const bool taken = print::SubmitPrintJob(job);
    setWaiting(false);
    if (!taken && !m_closedWhileWaiting)
        shell::MsgWarn(QStringLiteral("인쇄하지 못했습니다."));
    return taken && !m_closedWhileWaiting;
}

void FrmSPPrint_PrintDlg::setWaiting(bool waiting)
{
    // 인쇄 holds the focus meanwhile (pressed again, it sends nothing more),
    // so that a key meant for a control that waits cannot reach 닫기; 닫기
    // and Esc end the wait.
    if (waiting) {
        m_focusBeforeWait = focusWidget();
        Command2->setFocus();
    }
    for (QWidget* w : std::initializer_list<QWidget*>{Frame1, Frame2, Command4, Command1})
        w->setEnabled(!waiting);
    if (waiting) {
        setCursor(Qt::BusyCursor);
        return;
    }
    unsetCursor();
    if (m_focusBeforeWait)
        m_focusBeforeWait->setFocus();
}

void FrmSPPrint_PrintDlg::printClicked()
{
    if (print::PrintServerBusy() || !PrintSpread() || m_closedWhileWaiting)
        return;
    hide();
    accept();
}

void FrmSPPrint_PrintDlg::done(int result)
{
    // Closing while the print server is asked ends that wait.
    if (print::PrintServerBusy()) {
        m_closedWhileWaiting = true;
        print::CancelPrintServerRequests();
    }
    // Copies chosen in the system dialog were for this print only.
    State().target.copies = 1;
    if (State().printer)
        State().printer->setCopyCount(1);
    QDialog::done(result);
}

void FrmSPPrint_PrintDlg::printerSetup()
{
    // The system dialog lists the server's queues and reads their details
    // on this thread: it opens only when the server answers in time.
    if (print::PrintServerBusy())
        return;
    setWaiting(true);
    const print::ServerAnswer answer = print::AskPrintServer();
    setWaiting(false);
    if (answer == print::ServerAnswer::NoAnswer) {
        if (!m_closedWhileWaiting)
            shell::MsgWarn(QStringLiteral("인쇄하지 못했습니다."));
        return;
    }
    if (m_closedWhileWaiting)
        return;
    QPrinter& printer = Printer();
    PrintTarget& target = State().target;
    printer.setDocName(State().m_sPrintTitle);
    if (!target.toFile() && !target.printerName.isEmpty())
        printer.setPrinterName(target.printerName);
    else if (!target.toFile())
        printer.setOutputFormat(QPrinter::NativeFormat); // the default queue
    printer.setPageSize(target.paper);
    printer.setCopyCount(target.copies);
    fpSpread* grid = State().m_oPrintGrid;
    QPrintDialog dlg(&printer, this);
    dlg.setOption(QAbstractPrintDialog::PrintToFile);
    // Making the dialog chooses a queue; a job going into a file opens on
    // that file instead.
    if (target.toFile()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(target.fileName);
        if (auto* name = dlg.findChild<QLineEdit*>(QStringLiteral("filename")))
            name->setText(target.fileName);
    }
    if (!grid) {
        if (dlg.exec() == QDialog::Accepted)
            takeTarget(printer);
        return;
    }
    // The system dialog opens with this print's range and orientation, and
    // what is chosen there becomes this print's.
    print::SpreadPrintSettings& s = print::PrintSettingsOf(*grid);
    const auto shown = s.orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait;
    printer.setPageOrientation(shown);
    const int pageCount = State().preview ? State().preview->View()->pageCount() : 1;
    dlg.setMinMax(1, qMax(1, pageCount));
    const int first = qBound(1, Text1[0]->text().toInt(), pageCount);
    const int last = qBound(1, Text1[1]->text().toInt(), pageCount);
    const bool pagesShown = Option1[3]->isChecked() && first <= last;
    if (pagesShown) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(first, last);
    } else {
        printer.setPrintRange(QPrinter::AllPages);
    }
    const bool accepted = dlg.exec() == QDialog::Accepted;
    const QPrinter::PrintRange range = printer.printRange();
    const int from = printer.fromPage(), to = printer.toPage();
    // Only the range of this dialog travels to the next print: none of the system dialog's.
    printer.setPrintRange(QPrinter::AllPages);
    printer.setFromTo(0, 0);
    if (!accepted)
        return;
    takeTarget(printer);
    // A range changed there replaces this dialog's; one left as shown keeps it.
    if (range == QPrinter::PageRange && from > 0 && (!pagesShown || from != first || to != last)) {
        Option1[3]->setChecked(true);
        Text1[0]->setText(QString::number(from));
        Text1[1]->setText(QString::number(to));
    } else if (range == QPrinter::AllPages && pagesShown) {
        Option1[0]->setChecked(true);
    }
    // An orientation chosen there prints this preview's pages without being
    // stored for the window; under fit-to-page the grid's width decides, as
    // the page setup says.
    const QPageLayout::Orientation chosen = printer.pageLayout().orientation();
    if (chosen != shown)
        s.orientation = chosen == QPageLayout::Landscape ? 2 : 1;
}

void FrmSPPrint_PrintDlg::takeTarget(const QPrinter& printer)
{
    PrintTarget& target = State().target;
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        target.fileName = printer.outputFileName();
        // The system dialog has asked before taking an existing file.
        if (QFileInfo::exists(target.fileName))
            m_agreedFile = target.fileName;
    } else {
        target.fileName.clear();
        target.printerName = printer.printerName();
    }
    target.paper = printer.pageLayout().pageSize();
    target.copies = printer.copyCount();
    target.collate = printer.collateCopies();
    target.duplex = printer.duplex();
    // The queue's own options chosen in its properties (Qt's CUPS options key).
    const auto cupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);
    target.serverOptions = printer.printEngine()->property(cupsOptions).toStringList();
    ShowTarget();
}

void FrmSPPrint_PrintDlg::details()
{
    FrmSPPrint_PageSetup dlg(this);
    dlg.exec();
}

} // namespace grid
