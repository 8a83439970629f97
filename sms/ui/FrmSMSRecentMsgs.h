#pragma once
// The saved-message dialog "문자함": my box and the recent box as tiles,
// three to a row; keep a recent text, delete from my box, pick a text for
// the composer.
#include <QDialog>
#include <QList>

class QTextEdit;
class QPushButton;
class QScrollBar;

namespace sms {

class FrmSMSRecentMsgs : public QDialog
{
    Q_OBJECT

public:
    explicit FrmSMSRecentMsgs(QWidget* parent = nullptr);

    // The text picked with 확인 or a double click (as stored, line breaks CR LF).
    QString ChosenText() const { return m_chosen; }
    // The tiles shown, in order; -1 or the index of the selected one.
    const QList<QTextEdit*>& tiles() const { return m_tiles; }
    int selectedTile() const { return m_selected; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LoadMsgList();
    void placeTiles();
    void selectTile(int index);
    bool tileKey(int index, int key);
    void chooseList(bool recent);
    void deleteClicked();
    void keepClicked();
    void takeText();
    bool recentShown() const;

    QPushButton* Option1[2] = {};
    QPushButton* btnDelete = nullptr;
    QWidget* Picture1 = nullptr;
    QScrollBar* VScroll1 = nullptr;
    QPushButton* cmdAddMyMsg = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    QList<QTextEdit*> m_tiles;
    QStringList m_texts;
    int m_selected = -1;
    QString m_chosen;
};

} // namespace sms
