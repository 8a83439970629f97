#pragma once
// Rows for the cash book tests, written straight into the test database.
#include "shell/db/modMDB_Func.h"

#include <QApplication>
#include <QTimer>

#include <functional>

#include <QString>

namespace cash_test {

inline qint64 AddEntry(const QString& date, const QString& account, qint64 income, qint64 outlay,
                       const QString& detail = {})
{
    if (shell::ExecSQL(QStringLiteral("INSERT INTO cashbook (sdate, acntname, detail, income, outlay) "
                                      "VALUES (?, ?, ?, ?, ?)"),
                       {date, account, detail, income, outlay}) != 1)
        return -1;
    return shell::LastIdentity();
}

inline qint64 AddAccount(const QString& name, int section)
{
    if (shell::ExecSQL(QStringLiteral("INSERT INTO accounts (name, `section`) VALUES (?, ?)"), {name, section}) != 1)
        return -1;
    return shell::LastIdentity();
}

inline QVariant Column(const QString& column, qint64 code)
{
    return shell::GetSQLValue(QStringLiteral("SELECT %1 FROM cashbook WHERE code = ?").arg(column), {code});
}

// Runs `act` on the dialog of type T once it is up as the modal window; the
// wait ends with `owner` (the window under test).
template <typename T> void WhenModalShown(QObject* owner, std::function<void(T*)> act)
{
    auto* poll = new QTimer(owner);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            act(dialog);
        }
    });
    poll->start(10);
}

} // namespace cash_test
