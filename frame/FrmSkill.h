#pragma once
// The suggestion form "개선건의": a subject and a text posted to the maker's
// web board. The window logs in when it opens and closes itself once the
// board has taken the suggestion.
#include <QWidget>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace shell {

class SuggestionWeb;

class FrmSkill : public QWidget
{
    Q_OBJECT

public:
    explicit FrmSkill(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void WebLogin();
    void save();
    void loginFinished(bool ok, const QString& error);
    void postFinished(bool ok, const QString& error);

    QLineEdit* TxtProName = nullptr;
    QLineEdit* TxtSubject = nullptr;
    QPlainTextEdit* TxtDetail = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnClose = nullptr;
    SuggestionWeb* m_web = nullptr;
    bool m_placed = false;
};

} // namespace shell
