/*
 * Finds the checked button of a group by scanning in index order, and reports a null entry met on
 * the way as a runtime error.
 */
#include "shell/ui/modOptionBtn.h"

#include "shell/ui/modMsgBox.h"

#include <QAbstractButton>

namespace shell {

int GetSelOptionIdx(const QList<QAbstractButton*>& options)
{
    for (int i = 0; i < options.size(); ++i) {
        if (!options[i]) {
            ReportRuntimeError(340, QStringLiteral("Control array element '%1' doesn't exist").arg(i),
                               QStringLiteral("GetSelOptionIdx"), ErrKind::Module, QStringLiteral("modOptionBtn"));
            return 0;
        }
        // Stops here, so a gap after the checked button goes unreported.
        if (options[i]->isChecked())
            return i;
    }
    return 0;
}

} // namespace shell
