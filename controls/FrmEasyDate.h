#pragma once
// The quick-period dialog: 27 preset periods that close it at once, 12 arrows
// that shift the period in its two date boxes, and OK for the boxes as they are.
#include <QDialog>

class QLabel;
class QPushButton;

namespace controls {

class DateBox;

class FrmEasyDate : public QDialog
{
    Q_OBJECT
public:
    explicit FrmEasyDate(QWidget* parent = nullptr);

    bool OK() const { return m_ok; }
    // A date is stored and shown in its box; anything else is ignored.
    QString Text1() const { return m_text1; }
    void setText1(const QString& sText1);
    QString Text2() const { return m_text2; }
    void setText2(const QString& sText2);

    DateBox* dateBox(int index) const { return m_boxes[index]; }
    QPushButton* cmdTermCng(int index) const { return m_presets[index]; }
    QPushButton* cmdMvDate(int index) const { return m_arrows[index]; }
    QPushButton* cmdOK() const { return m_cmdOK; }
    QPushButton* cmdClose() const { return m_cmdClose; }

private:
    void buildRows();
    void preset(int index);
    void shift(int arrow);
    // Both boxes hold dates; otherwise the message and the focus on the first that does not.
    bool boxesHoldDates();
    void complete();

    DateBox* m_boxes[2] = {};
    QPushButton* m_presets[27] = {};
    QPushButton* m_arrows[12] = {};
    QPushButton* m_cmdOK = nullptr;
    QPushButton* m_cmdClose = nullptr;
    bool m_ok = false;
    QString m_text1;
    QString m_text2;
};

} // namespace controls
