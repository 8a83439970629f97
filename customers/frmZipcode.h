#pragma once
// The postal-code search: finds codes and addresses in dbPost.mdb on a
// connection of its own and hands the chosen one to its caller; it can also
// replace the database by a newer one downloaded from the web host.
#include "customers/PostalDb.h"
#include "shell/db/DbConnection.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace grid {
class fpSpread;
}

namespace customers {

class frmZipcode : public QDialog
{
    Q_OBJECT
public:
    explicit frmZipcode(QWidget* parent = nullptr);
    ~frmZipcode() override;

    // The one window of a run, made at its first use (nullptr when its
    // database could not be opened; the user has been told).
    static frmZipcode* Instance();
    static void DestroyInstance();
    // Hooks the window into the shell's postal-code lookup.
    static void Register();

    // A fresh use: the choice and the list emptied.
    void Load();
    // 2: the user must choose (empty word, or several rows); 0: nothing
    // found; 1: exactly one row found and taken.
    int InitForm(const QString& sData = {});
    QString Post() const { return m_post; }
    QString Addr() const { return m_addr; }
    void RefreshSheet();
    bool DownloadFile(const QString& url, const QString& localFile);
    // The postal database's URL on the web host.
    static QString UpdateUrl();
    bool IsDbOpen() const { return m_conn.isOpen(); }

    // The update's and the search's limits (tests lower them).
    PostalLimits limits;

    QLineEdit* txtInput = nullptr;
    grid::fpSpread* spList = nullptr;
    QPushButton* btnSel = nullptr;
    QPushButton* btnClose = nullptr;
    QPushButton* btnDBUpdate = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool OpenPostDb();
    void Search();
    bool TakeRow(int row);
    void Choose();
    void UpdatePostDb();
    void DesignSheet();

    shell::DbConnection m_conn;
    QueryDeadline m_deadline;
    QString m_post;
    QString m_addr;
};

} // namespace customers
