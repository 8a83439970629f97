#pragma once
// The page setup of a print: orientation, margins in inches and the preview
// zoom. "OK" applies them to the grid and the open preview and stores them
// for the calling window; "Cancel" changes nothing.
#include <QDialog>

#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace grid {

class FrmSPPrint_PageSetup : public QDialog
{
    Q_OBJECT
public:
    explicit FrmSPPrint_PageSetup(QWidget* parent = nullptr);

    // A margin in twips as the box shows it ("0.00", whole twips / 1440).
    static QString MarginText(double twips);

    QGroupBox *Frame1, *Frame3;
    std::array<QGroupBox*, 2> Frame2;
    std::array<QLabel*, 2> Image1;
    std::array<QRadioButton*, 2> porientation;
    std::array<QLabel*, 4> Label2;
    std::array<QLineEdit*, 4> pagemargin;
    QPushButton* Command1;
    QLabel* Label1;
    QComboBox* Combo1;
    std::array<QPushButton*, 2> Command2;

private:
    void marginLeft(int box);
    void okClicked();
    void headerFooterClicked();
};

} // namespace grid
