#pragma once
// The network neighbourhood as a tree: a NetResource is one node (network,
// domain, server, share or printer), its Children the nodes below it, listed
// on the first read: the disk resources, then the shared printers.
#include "platform/core/NetBrowse.h"

#include <QString>
#include <memory>
#include <vector>

namespace shell {

class NetResources;

class NetResource
{
public:
    // A new node is the root of the network.
    NetResource();
    ~NetResource();
    NetResource(const NetResource&) = delete;
    NetResource& operator=(const NetResource&) = delete;

    // The nodes below, enumerated at the first read (again at the next read
    // when the enumeration could not be opened).
    NetResources& Children();

    QString comment() const { return m_record.comment; }
    QString LocalName() const { return m_record.localName; }
    QString Provider() const { return m_record.provider; }
    QString RemoteName() const { return m_record.remoteName; }
    // The display type; 255 for a printer.
    long ResourceType() const;
    QString ResourceTypeName() const;
    // The remote name after its last backslash (the whole name without one).
    QString ShortName() const;
    bool isRoot() const { return m_isRoot; }

private:
    friend class NetResources;
    void setRecord(const platform::NetResourceRecord& record);
    void markPrinter() { m_isPrinter = true; }
    bool enumerate(long resourceType);

    platform::NetResourceRecord m_record;
    bool m_isRoot = true;
    bool m_isPrinter = false;
    bool m_enumerated = false;
    std::unique_ptr<NetResources> m_children;
};

// A node's children in the order they were found, keyed by remote name
// (letter case ignored).
class NetResources
{
public:
    // The member at a position from 1, or with a remote name; nullptr when there is none.
    NetResource* Item(int position) const;
    NetResource* Item(const QString& remoteName) const;
    int Count() const { return int(m_items.size()); }
    void Remove(int position);
    void Remove(const QString& remoteName);

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    friend class NetResource;
    // Adds the node under its remote name; a name already present is not added again.
    void add(std::unique_ptr<NetResource> node);
    int indexOf(const QString& remoteName) const;

    std::vector<std::unique_ptr<NetResource>> m_items;
};

} // namespace shell
