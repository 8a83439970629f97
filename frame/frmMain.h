#pragma once
// The main frame of the program: a multiple-document window with the
// toolbar, menus and status bar from which every list window is opened.
#include "frame/modBackUp.h"

#include <QMainWindow>

#include <optional>

class QLabel;
class QMdiArea;
class QMenu;
class QTimer;
class QToolBar;

namespace shell {

class MainBackground;

class frmMain : public QMainWindow
{
    Q_OBJECT

public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // The load sequence: caption and status bar, show the window, today's
    // schedules, then the customer register.
    void load();

    QMdiArea* mdiArea() const { return m_mdi; }
    MainBackground* background() const { return m_background; }
    static QString caption();

signals:
    // The window has closed for good; the program shuts down after this.
    void unloaded();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildToolbar();
    void buildStatusBar();
    void refreshClock();
    void toolbarCommand(const QString& key);
    void showChild(const QString& name);
    void changePassword();
    void backup();
    void reinstall();
    void about();
    void fillWindowMenu();
    bool closeChildren();

    QMdiArea* m_mdi = nullptr;
    QToolBar* m_toolbar = nullptr;
    QLabel* m_pnlUserName = nullptr;
    QLabel* m_panelDate = nullptr;
    QLabel* m_panelWeekday = nullptr;
    QLabel* m_panelTime = nullptr;
    QLabel* m_panelDB = nullptr;
    QMenu* m_mnuWindow = nullptr;
    MainBackground* m_background = nullptr;
    QTimer* m_clock = nullptr;
    bool m_bClosingForUpdate = false;
    bool m_unloaded = false;
    // The menu's backup, started once the window has closed.
    std::optional<PendingBackUp> m_pendingBackup;
};

} // namespace shell
