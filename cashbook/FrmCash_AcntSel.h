#pragma once
// The account list "계정선택/관리": the picker of the cash book's account cell
// and the maintenance list of all accounts.
#include <QDialog>

class QFrame;
class QPushButton;
class QRadioButton;

namespace grid {
class fpSpread;
}

namespace cashbook {

class FrmCash_AcntSel : public QDialog
{
    Q_OBJECT
public:
    explicit FrmCash_AcntSel(QWidget* parent = nullptr);

    // The chosen account as "<code> <name>"; "" while none was chosen.
    QString result() const { return m_result; }
    // The editor's report of a saved account: mode 1 appends a row, any other
    // mode rewrites the active row.
    void SyncUpdateACNT(qint64 code, const QString& name, int gubun, long eUpdateMode);
    // Lists the accounts for the word (a code when it is digits, else a part of
    // the name); the number found, 0 when the query failed. One account found
    // becomes the result.
    long FindRecords(const QString& sFWord = {});

    QPushButton *btnSel, *btnRecAdd, *btnRecEdit, *btnRecDel, *btnClose;
    QRadioButton* optGubun[3];
    QFrame *pnlTop, *pnlList;
    grid::fpSpread* spList;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void QueryList();
    void fitNameColumn();
    void select();
    void addAccount();
    void editAccount();
    void deleteAccount();
    qint64 GetSelCode() const;
    QString GetSelName() const;
    QString selectionText(int row) const;
    void openEditor(int mode, const QString& param, bool continueAdd);

    QString m_word;
    QString m_result;
};

} // namespace cashbook
