/*
 * Maps a Customer to its table row by one column list shared by insert and update, with the values
 * bound in the same order. Saving works on a normalised copy, and the caller's record changes only
 * by the new seq after an insert. A seq of 0 is what tells a new record from a stored one, so a
 * loaded record must keep its seq to be updated.
 */
#include "customers/CustomerTables.h"

#include "shell/db/modMDB_Func.h"
#include "shell/rules/modString.h"

namespace customers {
namespace {

// Values() must list the same 18 columns in this order; a column added here also needs a value
// there, another ? in the INSERT and a line in LoadCustomer. lastsms is not in the list, so saving
// never writes it.
const QString kColumns = QStringLiteral(
    "name1, name2, pserial, zipcode, addr1, addr2, hpno, tel1, tel2, fax, email, day1, day2, day3, day4, day5, "
    "group1, group2");

QVariantList Values(const Customer& c)
{
    return {c.name1,
            c.name2,
            c.pserial,
            c.zipcode,
            c.addr1,
            c.addr2,
            c.hpno,
            c.tel1,
            c.tel2,
            c.fax,
            c.email,
            c.day1,
            c.day2,
            c.day3,
            c.day4,
            c.day5,
            qlonglong(c.group1),
            qlonglong(c.group2)};
}

} // namespace

bool LoadCustomer(long seq, Customer& c)
{
    shell::RecordsetPtr rs;
    if (shell::OpenRS(rs, QStringLiteral("SELECT * FROM customer WHERE seq = ?"), {qlonglong(seq)}) <= 0) {
        shell::CloseRS(rs);
        return false;
    }
    auto text = [&rs](const char* field) { return rs->text(QLatin1String(field)); };
    // The record is filled only past this point, so a failed load leaves the caller's values as
    // they were.
    c.seq = seq;
    c.name1 = text("name1");
    c.name2 = text("name2");
    c.pserial = text("pserial");
    c.zipcode = text("zipcode");
    c.addr1 = text("addr1");
    c.addr2 = text("addr2");
    c.hpno = text("hpno");
    c.tel1 = text("tel1");
    c.tel2 = text("tel2");
    c.fax = text("fax");
    c.email = text("email");
    c.day1 = text("day1");
    c.day2 = text("day2");
    c.day3 = text("day3");
    c.day4 = text("day4");
    c.day5 = text("day5");
    c.group1 = rs->value(QStringLiteral("group1")).toLongLong();
    c.group2 = rs->value(QStringLiteral("group2")).toLongLong();
    c.lastsms = text("lastsms");
    shell::CloseRS(rs);
    return true;
}

Customer PreparedForSave(const Customer& customer)
{
    Customer c = customer;
    c.zipcode = shell::LeftBytes(c.zipcode, kZipBytes);
    if (c.group1 <= 0)
        c.group1 = kDefaultGroup;
    if (c.group2 <= 0)
        c.group2 = kDefaultGroup;
    return c;
}

int SaveCustomer(Customer& customer)
{
    const Customer c = PreparedForSave(customer);
    QVariantList params = Values(c);
    if (c.seq == 0) {
        const int n = shell::ExecSQL(QStringLiteral("INSERT INTO customer (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                                    "?, ?, ?, ?, ?, ?, ?, ?, ?)")
                                         .arg(kColumns),
                                     params);
        if (n > 0)
            customer.seq = shell::LastIdentity();
        return n;
    }
    QString sets = kColumns;
    // Each comma becomes " = ?,", giving "name1 = ?, ... group2"; the statement text supplies the
    // last " = ?". The seq is bound last because its ? stands in the WHERE.
    sets.replace(QStringLiteral(","), QStringLiteral(" = ?,"));
    params << qlonglong(c.seq);
    return shell::ExecSQL(QStringLiteral("UPDATE customer SET %1 = ? WHERE seq = ?").arg(sets), params);
}

int DeleteCustomer(long seq)
{
    return shell::ExecSQL(QStringLiteral("DELETE FROM customer WHERE seq = ?"), {qlonglong(seq)});
}

long CustomerCount()
{
    return shell::CountRows(QStringLiteral("customer"));
}

long CustomerSeqByMobile(const QString& hpno)
{
    const QVariant seq =
        shell::GetSQLValue(QStringLiteral("SELECT seq FROM customer WHERE hpno = ? ORDER BY seq LIMIT 1"), {hpno});
    if (!seq.isValid())
        return -1;
    return seq.toString().isEmpty() ? 0 : seq.toLongLong();
}

QString ResidentNumberForm(const QString& typed)
{
    // "1234561234567" becomes "123456-1234567", which has 14 characters and so passes a second
    // call unchanged.
    if (typed.size() != 13)
        return typed;
    return typed.left(6).trimmed() + QLatin1Char('-') + typed.right(7).trimmed();
}

} // namespace customers
