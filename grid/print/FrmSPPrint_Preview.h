#pragma once
// The modal print preview of a grid: a toolbar (Next, Previous, Zoom, Print,
// Setup, the page counter, Close) above the printed pages.
#include <QDialog>

class QLabel;
class QToolButton;

namespace grid {

namespace print {
class SpreadPreviewView;
}

class FrmSPPrint_Preview : public QDialog
{
    Q_OBJECT
public:
    explicit FrmSPPrint_Preview(QWidget* parent = nullptr);
    ~FrmSPPrint_Preview() override;

    // Pages the grid again with its current print settings (after the print
    // dialog or the page setup) and keeps the current page where it can.
    void Refresh();
    void UpdatePageCount();
    void SetZoomType(int zoomType);
    print::SpreadPreviewView* View() const { return fpSpreadPreview1; }

    QWidget* fpSpread1;
    print::SpreadPreviewView* fpSpreadPreview1;
    QToolButton *cmdNext, *cmdPrevious, *cmdZoom, *cmdPrint, *cmdSetup, *cmdClose;
    QLabel* lblPage;

private:
    void SetupToolbar();
    void updateButtons();
    void nextClicked();
    void previousClicked();
    void printClicked();
    void setupClicked();
};

} // namespace grid
