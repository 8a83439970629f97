#pragma once
// The about box: the program's title, version and description, and a button
// that starts the desktop's system-information program.
#include <QDialog>

namespace shell {

class frmAbout : public QDialog
{
    Q_OBJECT

public:
    explicit frmAbout(QWidget* parent = nullptr);

    // Starts the first system-information program found on the PATH, or says
    // that none is available.
    void StartSysInfo();

    // "버전 " + major.minor.revision, each without leading zeros.
    static QString VersionText(int major, int minor, int revision);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace shell
