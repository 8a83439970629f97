#pragma once
// The support tool's main window: web links on the left, support and update
// commands at the upper right, the settings restore, pictures, the tool's
// own reinstall and the maker's contact data at the lower right.
#include "support/InstallFacts.h"

#include <QWidget>

class QComboBox;
class QPushButton;

namespace shell {
class SSPanel;
}

namespace support {

class FrmMain : public QWidget
{
    Q_OBJECT

public:
    explicit FrmMain(const InstallFacts& facts, QWidget* parent = nullptr);

    const InstallFacts& facts() const { return m_facts; }
    // True when the main program runs (the caller abandons its command).
    bool CheckProgramRunning();
    void LoadRegBackupList();

    // Commands, one per button.
    void btnInstall_Click();
    void btnAS_Click();
    void btnADO_Click();
    void btnTime_Click();
    void btnTask_Click();
    void btnRegedit_Click();
    void btnReDelDB_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift);
    void btnHomePage_Click(int index);
    void btnRegBackup_Click();
    void TessalyUp_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildLinks();
    QWidget* buildSupport();
    QWidget* buildLower();
    QPushButton* button(const QString& name, const QString& caption, QWidget* parent);

    InstallFacts m_facts;
    shell::SSPanel* pnlName = nullptr;
    QComboBox* cmbReg = nullptr;
    QPushButton* btnReDelDB = nullptr;
};

// "Velsa Soft  Tessaly Ver.1.0.57     홈페이지 -" + host
QString MainCaption(int major, int minor, int revision, const QString& webHost);

} // namespace support
