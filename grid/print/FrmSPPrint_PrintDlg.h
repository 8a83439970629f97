#pragma once
// The print dialog of the preview: the range to print, the print switches
// (stored per calling window at each click), where the job goes, the printer
// set-up and printing. Accepted once the grid has been printed. The copies
// chosen in the system print dialog count for this dialog's print only. A
// job to a file is named after the report; an existing file is replaced only
// when the user agrees. While the print server is asked (printer set-up, a
// job), the dialog keeps answering; closing it ends the wait.
#include <QDialog>
#include <QPointer>

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPrinter;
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
    QLabel* lblTarget; // where the job goes

    // Where the job goes: the queue or the file, as printing would use it.
    void ShowTarget();

    void done(int result) override;

private:
    void boxClicked(int box, bool on);
    void rangeChosen();
    void pageBoxEdited(int index);
    void printClicked();
    void printerSetup();
    void details();
    bool mayReplaceFile(const QString& file);
    // Takes what the system print dialog chose as this run's destination.
    void takeTarget(const QPrinter& printer);
    // Sends the pages as a job to the chosen queue; false after telling the
    // user, or when the dialog was closed while the server was asked.
    bool sendToPrintServer(const QString& pdf, bool landscape);
    void setWaiting(bool waiting);

    QString m_agreedFile; // an existing file the user agreed to replace
    QPointer<QWidget> m_focusBeforeWait;
    bool m_closedWhileWaiting = false;
};

} // namespace grid
