#include "shell/ui/modComboBox.h"

#include "shell/ui/Twips.h"
#include "shell/ui/modFrmCtrl.h"
#include "shell/ui/modMsgBox.h"

#include <QAbstractItemView>
#include <QComboBox>

namespace shell {

void CmbKeyToTab(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Right)
        PostTabKey(true);
    else if (key == Qt::Key_Left)
        PostTabKey(false);
}

int CmbFindItemData(QComboBox* combo, long value, bool selectIt)
{
    for (int i = 0; i < combo->count(); ++i) {
        // An item without data counts as 0.
        if (combo->itemData(i).toLongLong() == value) {
            if (selectIt)
                combo->setCurrentIndex(i);
            return i;
        }
    }
    return -1;
}

long CmbGetItemData(QComboBox* combo, long defaultValue)
{
    const int index = combo->currentIndex();
    if (index < 0)
        return defaultValue;
    return static_cast<long>(combo->itemData(index).toLongLong());
}

void CmbSetSize(QComboBox* combo, long dropWidth, long height)
{
    if (!combo) {
        ReportObjectNotSet(QStringLiteral("CmbSetSize"), QStringLiteral("modComboBox"));
        return;
    }
    // Divided by the whole number of twips per pixel, in whole pixels.
    const int dropPx = static_cast<int>(dropWidth / qRound(TwipsPerPixelX()));
    const int totalPx = static_cast<int>(height / qRound(TwipsPerPixelY()));
    combo->view()->setMinimumWidth(dropPx);

    // Qt sizes the open list by rows: fit as many as the height leaves under the box.
    const int rowPx = std::max(1, combo->view()->sizeHintForRow(0) > 0 ? combo->view()->sizeHintForRow(0)
                                                                       : combo->fontMetrics().height());
    const int listPx = totalPx - combo->height();
    combo->setMaxVisibleItems(std::max(1, listPx / rowPx));
}

} // namespace shell
