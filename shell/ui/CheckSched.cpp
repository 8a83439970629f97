/*
 * Gathers the entries due today into one text: the query narrows the rows, IsScheduleDue decides
 * on each, and the closing box appears only when at least one was due.
 */
#include "shell/ui/CheckSched.h"

#include "platform/core/SettingsStore.h"
#include "shell/db/modMDB_Func.h"
#include "shell/rules/Clock.h"
#include "shell/rules/ScheduleRules.h"
#include "shell/startup/modMain.h"
#include "shell/ui/modMsgBox.h"

namespace shell {

void CheckSched()
{
    const QString enabled =
        platform::GetSetting(g_sAppTitle, QStringLiteral("Config"), QStringLiteral("스케줄알림"), QStringLiteral("1"));
    // A missing setting counts as on; a stored text that is not a number converts to 0 and so
    // turns the reminder off.
    if (enabled.trimmed().toInt() != 1)
        return;

    // Read once, so the query and the due checks agree on the day even if midnight passes in
    // between.
    const QDate today = Today();
    RecordsetPtr rs;
    // Repeating rows come back whatever their date, so each still needs the due check below.
    const int count = OpenRS(rs,
                             QStringLiteral("SELECT * FROM schedules WHERE (sdate = ? OR cyclic > 0) AND hidden = 0 "
                                            "ORDER BY cyclic, sdate, stime, seq"),
                             {today.toString(QStringLiteral("yyyy-MM-dd"))});
    // A failed query was already reported by the database layer.
    if (count < 0)
        return;
    if (count == 0) {
        CloseRS(rs);
        return;
    }

    QString text;
    for (rs->moveFirst(); !rs->isEOF(); rs->moveNext()) {
        bool unknownCycle = false;
        const bool due = IsScheduleDue(rs->value(QStringLiteral("cyclic")).toInt(), rs->text(QStringLiteral("sdate")),
                                       today, &unknownCycle);
        if (unknownCycle)
            MsgPlain(QStringLiteral("fixme"));
        if (due)
            text += rs->text(QStringLiteral("stime")) + QStringLiteral("\r\n") + rs->text(QStringLiteral("note")) +
                    QStringLiteral("\r\n\r\n");
    }
    CloseRS(rs);

    if (!text.isEmpty())
        MsgInfo(text, QStringLiteral("금일 스케줄"));
}

} // namespace shell
