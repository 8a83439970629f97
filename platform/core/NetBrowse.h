#pragma once
// Browsing the network neighbourhood: the workgroups, their servers and the
// servers' disk and printer shares, as records shaped like the Windows
// network resource records (numbers as Windows gives them). One call lists
// the resources directly below a container.
#include <QList>
#include <QString>
#include <optional>

namespace platform {

// Display types of a resource record.
enum NetDisplayType : long {
    kNetDisplayGeneric = 0,
    kNetDisplayDomain = 1,
    kNetDisplayServer = 2,
    kNetDisplayShare = 3,
};
inline constexpr long kNetScopeGlobal = 2;      // RESOURCE_GLOBALNET
inline constexpr long kNetTypeDisk = 1;         // RESOURCETYPE_DISK
inline constexpr long kNetTypePrint = 2;        // RESOURCETYPE_PRINT
inline constexpr long kNetUsageConnectable = 1; // RESOURCEUSAGE_CONNECTABLE
inline constexpr long kNetUsageContainer = 2;   // RESOURCEUSAGE_CONTAINER

struct NetResourceRecord
{
    long scope = 0;
    long type = 0;
    long displayType = 0;
    long usage = 0;
    QString localName;
    QString remoteName; // a workgroup's name, "\\SERVER", "\\SERVER\share"
    QString comment;
    QString provider;
};

class NetBrowser
{
public:
    virtual ~NetBrowser() = default;
    // The resources of `resourceType` (kNetTypeDisk or kNetTypePrint) below
    // the container; an empty record is the top of the network. Nothing when
    // the enumeration could not be opened.
    virtual std::optional<QList<NetResourceRecord>> enumerate(const NetResourceRecord& container,
                                                              long resourceType) = 0;
};

// The SMB browser of libsmbclient (anonymous, as the network neighbourhood is).
NetBrowser& NetBrowsing();
// Replaces the browser (tests give a fake); nullptr restores the real one.
void SetNetBrowsing(NetBrowser* browser);

// The smb:// address of a container record: "smb://" for the top, "smb://NAME"
// for a workgroup or server, "smb://SERVER/share" for a share.
QString SmbUrl(const NetResourceRecord& container);
// The record of an entry that libsmbclient lists (its smbc_type) below a
// container; nothing for entries that are no workgroup, server or share.
std::optional<NetResourceRecord> SmbRecord(const NetResourceRecord& container, unsigned smbcType, const QString& name,
                                           const QString& comment);

} // namespace platform
