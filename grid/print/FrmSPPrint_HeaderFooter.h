#pragma once
// The header and footer designer: nine lines of left, centre and right text
// cells, each with a font button, and page-number cells, in the program's grid
// (whose edit cycle keeps text typed through an input method whole); the
// result goes into the grid being printed for the current preview only.
#include "grid/print/HeaderFooterCode.h"

#include <QDialog>
#include <QFont>

#include <array>
#include <functional>
#include <optional>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace grid {

class fpSpread;

class FrmSPPrint_HeaderFooter : public QDialog
{
    Q_OBJECT
public:
    explicit FrmSPPrint_HeaderFooter(QWidget* parent = nullptr);

    // The font dialog; tests answer it through this hook.
    using FontChooser = std::function<std::optional<QFont>(const QFont& initial, QWidget* parent)>;
    static void SetFontChooser(FontChooser chooser);

    // Writes the designer's text into the chosen code (header or footer) of the grid.
    void SaveConfiguration();
    void InitSpread();
    // The codes of one designer cell (columns 1, 3, 5; rows 1-9).
    QString GetCellData(int Col, int Row) const;
    // Reads a code text into the designer cells.
    void GetHeaderDetail(const QString& detailtext);

    std::array<QLabel*, 3> Label2;
    std::array<QLabel*, 3> Label3;
    std::array<QLabel*, 2> Label1;
    QGroupBox* Frame1;
    std::array<QRadioButton*, 2> Option3;
    QPushButton *Command1, *Command2, *Command3, *Command4;
    fpSpread* fpSpread1;

private:
    bool headerChosen() const;
    QString& chosenCode() const;
    void optionChosen();
    void resetText();
    void cellClicked(int row, int column);
    void rightClick();
    void setPageNumberCell(int row, int column, bool on);
    void showFontButtons(int activeRow);
    void showDesign();
    void takeTexts();

    print::HFDesign m_design;
};

} // namespace grid
