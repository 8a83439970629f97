// How libsmbclient's listing becomes network resource records and addresses.
#include "platform/core/NetBrowse.h"

#include <gtest/gtest.h>

using platform::NetResourceRecord;

namespace {

// libsmbclient's entry types (smbc_dirent::smbc_type).
enum : unsigned {
    // Numbers as libsmbclient reports them, repeated here so that the test needs no header of that
    // library.
    SMBC_WORKGROUP = 1,
    SMBC_SERVER = 2,
    SMBC_FILE_SHARE = 3,
    SMBC_PRINTER_SHARE = 4,
    SMBC_COMMS_SHARE = 5,
    SMBC_IPC_SHARE = 6,
    SMBC_DIR = 7,
    SMBC_FILE = 8,
};

// Only the remote name is filled in; the other fields keep their defaults.
NetResourceRecord container(const QString& remote)
{
    NetResourceRecord r;
    r.remoteName = remote;
    return r;
}

// The empty name stands for the root of the network. A plain name is a workgroup and a leading
// double backslash marks a server; both become the host part. The backslash before a share turns
// into a slash, and Korean letters stay as they are, without percent encoding.
TEST(NetBrowse, AddressOfEachContainer)
{
    EXPECT_EQ(platform::SmbUrl(container({})), QStringLiteral("smb://"));
    EXPECT_EQ(platform::SmbUrl(container(QStringLiteral("OFFICE"))), QStringLiteral("smb://OFFICE"));
    EXPECT_EQ(platform::SmbUrl(container(QStringLiteral("\\\\SERVER1"))), QStringLiteral("smb://SERVER1"));
    EXPECT_EQ(platform::SmbUrl(container(QStringLiteral("\\\\SERVER1\\공유"))), QStringLiteral("smb://SERVER1/공유"));
}

// A server's name is built without its parent, so SERVER1 under OFFICE gives \\SERVER1. A share's
// name is appended to its server: docs under \\SERVER1 gives \\SERVER1\docs. Workgroups and
// servers carry usage 2, shares usage 1.
TEST(NetBrowse, RecordsOfListedEntries)
{
    struct Case
    {
        QString parent;
        unsigned smbcType;
        QString name;
        long type;
        long display;
        long usage;
        QString remote;
    };
    const Case cases[] = {
        {{}, SMBC_WORKGROUP, QStringLiteral("OFFICE"), 1, 1, 2, QStringLiteral("OFFICE")},
        {QStringLiteral("OFFICE"), SMBC_SERVER, QStringLiteral("SERVER1"), 1, 2, 2, QStringLiteral("\\\\SERVER1")},
        {QStringLiteral("\\\\SERVER1"), SMBC_FILE_SHARE, QStringLiteral("docs"), 1, 3, 1,
         QStringLiteral("\\\\SERVER1\\docs")},
        {QStringLiteral("\\\\SERVER1"), SMBC_PRINTER_SHARE, QStringLiteral("Laser"), 2, 3, 1,
         QStringLiteral("\\\\SERVER1\\Laser")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const auto r = platform::SmbRecord(container(c.parent), c.smbcType, c.name, QStringLiteral("memo"));
        // SmbRecord gives an empty result for entries it leaves out, so this must hold before r is
        // read.
        ASSERT_TRUE(r);
        EXPECT_EQ(r->type, c.type);
        EXPECT_EQ(r->displayType, c.display);
        EXPECT_EQ(r->usage, c.usage);
        EXPECT_EQ(r->scope, 2);
        EXPECT_EQ(r->remoteName, c.remote);
        EXPECT_EQ(r->comment, QStringLiteral("memo"));
    }
    // Administrative pipes, communication shares and files are not part of the neighbourhood.
    for (const unsigned type : {SMBC_IPC_SHARE, SMBC_COMMS_SHARE, SMBC_FILE, SMBC_DIR})
        EXPECT_FALSE(platform::SmbRecord(container(QStringLiteral("\\\\S")), type, QStringLiteral("x"), {})) << type;
}

} // namespace
