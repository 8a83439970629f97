/*
 * Fills account combos from AccountNames and registers each cash book window under its class name,
 * with a factory that makes a new instance per call.
 */
#include "cashbook/modCashBook_Link.h"

#include "cashbook/CashBookDb.h"
#include "cashbook/FrmCash_Rpt.h"
#include "cashbook/FrmCash_save.h"
#include "shell/ui/ChildWindows.h"

#include <QComboBox>

namespace cashbook {

void FillAcntCombo(QComboBox* combo)
{
    combo->clear();
    combo->setEditText(QString());
    combo->addItem(QString());
    if (const auto names = AccountNames())
        combo->addItems(*names);
    // Item 0 is the empty one, so no account is preselected.
    combo->setCurrentIndex(0);
}

void RegisterCashBookWindows()
{
    shell::RegisterChildWindow(QStringLiteral("FrmCash_save"), [] { return new FrmCash_save; });
    shell::RegisterChildWindow(QStringLiteral("FrmCash_Rpt"), [] { return new FrmCash_Rpt; });
}

} // namespace cashbook
