#pragma once
// A transaction for one user action that writes more than one statement:
//
//     DbTransaction tx;
//     if (!tx.isActive()) return false;          // already reported
//     if (ExecSQL(a) < 0 || ExecSQL(b) < 0) return false;  // both undone
//     return tx.commit();
//
// It begins with BEGIN IMMEDIATE (the write lock is taken at once, so a
// second PC waits at the start rather than failing half-way), rolls back when
// it leaves scope uncommitted, and refuses to begin inside another one.
#include <QString>

namespace shell {

class DbConnection;

class DbTransaction
{
public:
    // On the program's connection. Failures are shown like ExecSQL's unless bQuiet.
    explicit DbTransaction(bool bQuiet = false);
    // On a connection the caller owns; failures are only reported through
    // the connection's lastErrorCode/lastErrorText.
    explicit DbTransaction(DbConnection& conn);
    ~DbTransaction();
    DbTransaction(const DbTransaction&) = delete;
    DbTransaction& operator=(const DbTransaction&) = delete;

    bool isActive() const { return m_active; }
    // True when everything since the start is stored; otherwise it is all undone.
    bool commit();
    void rollback();

    static QString NestedText();

private:
    void begin();
    // Ends an open transaction, keeping the connection's last error.
    void undo();
    void report() const;

    DbConnection* m_conn;
    bool m_quiet;
    bool m_active = false;
};

} // namespace shell
