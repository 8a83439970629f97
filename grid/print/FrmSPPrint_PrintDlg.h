#pragma once
// The print dialog of the preview: the range to print, the print switches
// (stored per calling window at each click), the printer set-up and printing.
// Accepted once the grid has been printed. The copies chosen in the system
// print dialog count for this dialog's print only.
#include <QDialog>

#include <array>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace grid {

class FrmSPPrint_PrintDlg : public QDialog
{
    Q_OBJECT
public:
    explicit FrmSPPrint_PrintDlg(QWidget* parent = nullptr);

    // Sets the range on the grid and prints; false (after telling the user)
    // when the range is wrong or the printer failed.
    bool PrintSpread();

    QGroupBox *Frame1, *Frame2;
    std::array<QRadioButton*, 4> Option1;
    std::array<QLineEdit*, 2> Text1;
    std::array<QCheckBox*, 8> Check1;
    QPushButton *Command1, *Command2, *Command3, *Command4;

    void done(int result) override;

private:
    void boxClicked(int box, bool on);
    void rangeChosen();
    void pageBoxEdited(int index);
    void printClicked();
    void printerSetup();
    void details();
};

} // namespace grid
