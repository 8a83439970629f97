#include "cashbook/CashWindowParts.h"

#include "controls/HCTerm.h"
#include "controls/HCText.h"
#include "shell/ui/Twips.h"
#include "shell/ui/modCommonLook.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>

namespace cashbook {

void PlaceCashWindow(QWidget* window, int widthTwips, int heightTwips)
{
    const QWidget* main = shell::MainWindow();
    const int scaleWidth = main ? int(shell::PixelsToTwipsX(main->width())) : widthTwips;
    window->move(shell::TwipsToPixelsX(std::max(0, (scaleWidth - widthTwips) / 2)), 0);
    window->resize(shell::TwipsToPixelsX(widthTwips), shell::TwipsToPixelsY(heightTwips));
    window->setMinimumSize(shell::TwipsToPixelsX(4635), shell::TwipsToPixelsY(5000));
}

CashFilter ReadCashFilter(const controls::HCTerm* period, const QComboBox* account, const controls::HCText* detail,
                          QRadioButton* const options[3])
{
    CashFilter f;
    f.from = period->Text1();
    f.to = period->Text2();
    f.account = account->currentText();
    f.detail = detail->Text();
    for (int i = 0; i < 3; ++i)
        if (options[i]->isChecked())
            f.gubun = i;
    return f;
}

void BindFunctionKeys(QWidget* window, const QList<std::pair<int, QPushButton*>>& keys)
{
    for (const auto& [key, button] : keys) {
        auto* shortcut = new QShortcut(QKeySequence(key), window);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(shortcut, &QShortcut::activated, button, &QPushButton::click);
    }
}

void SetRedCaption(QPushButton* button)
{
    QPalette red = button->palette();
    red.setColor(QPalette::ButtonText, Qt::red);
    button->setPalette(red);
}

} // namespace cashbook
