#pragma once
// The floating notice: a borderless light-blue bar with one line of text that
// closes itself when its timer fires, or earlier on a click or Enter.
#include <QWidget>

class QLabel;
class QTimer;

namespace shell {

class FrmFloatMsg : public QWidget
{
    Q_OBJECT
public:
    explicit FrmFloatMsg(QWidget* parent = nullptr);

    // Sets the text and, when lDelay > 0, starts the closing timer with that delay.
    void InitForm(const QString& strMsg, int lDelay);

    QLabel* lblMsg() const { return m_lblMsg; }
    QTimer* Timer1() const { return m_timer; }

signals:
    void unloaded();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void closeEarly();

    QLabel* m_lblMsg = nullptr;
    QTimer* m_timer = nullptr;
};

} // namespace shell
