#include "grid/print/FrmSPPrint_Preview.h"

#include "grid/fpSpread.h"
#include "grid/print/FrmSPPrint_PageSetup.h"
#include "grid/print/FrmSPPrint_PrintDlg.h"
#include "grid/print/SpreadPreviewView.h"
#include "grid/print/SpreadPrintEngine.h"
#include "grid/print/modSpreadPrint.h"
#include "shell/ui/modCommonLook.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace grid {

using namespace modSpreadPrint;

FrmSPPrint_Preview::FrmSPPrint_Preview(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmSPPrint_Preview"));
    setWindowTitle(QStringLiteral("스프레드 인쇄 미리보기"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    shell::CommonFormDesign(this, true);
    SetupToolbar();
    fpSpreadPreview1 = new print::SpreadPreviewView(this);
    fpSpreadPreview1->setObjectName(QStringLiteral("fpSpreadPreview1"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(fpSpread1);
    layout->addWidget(fpSpreadPreview1, 1);
    resize(606, 501); // the design size; shown maximised

    connect(fpSpreadPreview1, &print::SpreadPreviewView::pageChanged, this, &FrmSPPrint_Preview::UpdatePageCount);
    connect(cmdNext, &QToolButton::clicked, this, &FrmSPPrint_Preview::nextClicked);
    connect(cmdPrevious, &QToolButton::clicked, this, &FrmSPPrint_Preview::previousClicked);
    connect(cmdZoom, &QToolButton::clicked, fpSpreadPreview1, &print::SpreadPreviewView::toggleZoom);
    connect(cmdPrint, &QToolButton::clicked, this, &FrmSPPrint_Preview::printClicked);
    connect(cmdSetup, &QToolButton::clicked, this, &FrmSPPrint_Preview::setupClicked);
    connect(cmdClose, &QToolButton::clicked, this, &QDialog::reject);

    State().preview = this;
    Refresh();
    ApplyZoom(State().m_iZoomType);
    setWindowState(Qt::WindowMaximized);
}

FrmSPPrint_Preview::~FrmSPPrint_Preview()
{
    if (State().preview == this)
        State().preview = nullptr;
}

void FrmSPPrint_Preview::SetupToolbar()
{
    fpSpread1 = new QWidget(this);
    fpSpread1->setObjectName(QStringLiteral("fpSpread1"));
    fpSpread1->setAutoFillBackground(true);
    QPalette pal = fpSpread1->palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    pal.setColor(QPalette::Active, QPalette::ButtonText, Qt::black);
    pal.setColor(QPalette::Inactive, QPalette::ButtonText, Qt::black);
    pal.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(128, 128, 128));
    fpSpread1->setPalette(pal);
    auto* bar = new QHBoxLayout(fpSpread1);
    bar->setContentsMargins(4, 3, 4, 3);
    bar->setSpacing(4);
    auto button = [&](const char* name, QStyle::StandardPixmap icon) {
        auto* b = new QToolButton(fpSpread1);
        b->setObjectName(QLatin1String(name));
        b->setText(QLatin1String(name));
        b->setToolTip(QLatin1String(name));
        b->setIcon(style()->standardIcon(icon)); // greyed by the style when disabled
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setAutoRaise(true);
        bar->addWidget(b);
        return b;
    };
    cmdNext = button("Next", QStyle::SP_ArrowRight);
    cmdNext->setLayoutDirection(Qt::RightToLeft); // picture on the right of "Next"
    cmdPrevious = button("Previous", QStyle::SP_ArrowLeft);
    cmdZoom = button("Zoom", QStyle::SP_FileDialogContentsView);
    cmdPrint = button("Print", QStyle::SP_DialogSaveButton);
    cmdSetup = button("Setup", QStyle::SP_FileDialogDetailedView);
    bar->addSpacing(24);
    lblPage = new QLabel(fpSpread1);
    lblPage->setObjectName(QStringLiteral("PageCounter"));
    lblPage->setMinimumWidth(lblPage->fontMetrics().horizontalAdvance(QStringLiteral("Page 0000 of 0000")) + 8);
    bar->addWidget(lblPage);
    bar->addStretch(1);
    cmdClose = button("Close", QStyle::SP_DialogCloseButton);
}

void FrmSPPrint_Preview::Refresh()
{
    fpSpread* grid = State().m_oPrintGrid;
    if (!grid)
        return;
    const QSizeF paper = State().target.paper.size(QPageSize::Inch);
    fpSpreadPreview1->setEngine(
        std::make_shared<print::SpreadPrintEngine>(*grid, print::PrintSettingsOf(*grid), paper));
    updateButtons();
    UpdatePageCount();
}

void FrmSPPrint_Preview::SetZoomType(int zoomType)
{
    fpSpreadPreview1->setZoomType(zoomType);
    updateButtons();
}

void FrmSPPrint_Preview::UpdatePageCount()
{
    lblPage->setText(
        QStringLiteral("Page %1 of %2").arg(fpSpreadPreview1->currentPage()).arg(fpSpreadPreview1->pageCount()));
    lblPage->setToolTip(lblPage->text());
}

void FrmSPPrint_Preview::updateButtons()
{
    const int page = fpSpreadPreview1->currentPage();
    cmdPrevious->setEnabled(page > 1);
    cmdNext->setEnabled(page + fpSpreadPreview1->pagesPerScreen() <= fpSpreadPreview1->pageCount());
}

void FrmSPPrint_Preview::nextClicked()
{
    const int page = fpSpreadPreview1->currentPage();
    if (page < fpSpreadPreview1->pageCount())
        fpSpreadPreview1->setCurrentPage(page + fpSpreadPreview1->pagesPerScreen());
    updateButtons();
}

void FrmSPPrint_Preview::previousClicked()
{
    const int page = fpSpreadPreview1->currentPage();
    if (page > 1)
        fpSpreadPreview1->setCurrentPage(page - fpSpreadPreview1->pagesPerScreen());
    updateButtons();
}

void FrmSPPrint_Preview::printClicked()
{
    FrmSPPrint_PrintDlg dlg(this);
    if (dlg.exec() == QDialog::Accepted) {
        accept();
        return;
    }
    Refresh();
}

void FrmSPPrint_Preview::setupClicked()
{
    FrmSPPrint_PageSetup dlg(this);
    dlg.exec();
    Refresh();
}

} // namespace grid
