#pragma once
// One customer row and the statements that read and write it. Texts go in as
// bound values; nothing here shows a box except the database layer's own
// error reports.
#include <QString>

namespace customers {

// The group every customer falls back to (seq 1 of group1 and group2).
inline constexpr long kDefaultGroup = 1;

struct Customer
{
    long seq = 0;
    QString name1, name2, pserial, zipcode, addr1, addr2, hpno, tel1, tel2, fax, email;
    QString day1, day2, day3, day4, day5;
    long group1 = kDefaultGroup, group2 = kDefaultGroup;
    QString lastsms;
};

// Byte limits (cp949) of the editor's fields.
inline constexpr int kNameBytes = 50;
inline constexpr int kSerialBytes = 20;
inline constexpr int kZipBytes = 7;
inline constexpr int kAddrBytes = 100;
inline constexpr int kTelBytes = 20;
inline constexpr int kEmailBytes = 50;

// The row with that seq; false when there is none or the query failed (reported).
bool LoadCustomer(long seq, Customer& customer);
// The values as stored: the post code cut to 7 bytes, a missing group (-1 or
// 0) replaced by the default group so the customer stays listed.
Customer PreparedForSave(const Customer& customer);
// Inserts (seq 0, sets customer.seq) or updates the row; the number of rows
// written, 0 when none (the update found no row) and -1 after an error.
int SaveCustomer(Customer& customer);
// Rows deleted (0 or 1), -1 after an error.
int DeleteCustomer(long seq);
long CustomerCount();
// The customer with that mobile number (in the telephone form); the lowest
// seq when several share it, 0 when none does, -1 after an error.
long CustomerSeqByMobile(const QString& hpno);

// The resident number as it is kept: 13 characters become six, "-" and seven
// (each part trimmed); any other text stays.
QString ResidentNumberForm(const QString& typed);

} // namespace customers
