/*
 * Presents the network as a tree whose nodes load their children on first request.
 * NetResource::Children asks the platform for disk resources and then for printers, wraps each
 * accepted record in a node and hands it to NetResources, which owns the nodes and refuses a
 * second one with the same remote name. Because disks come first, a name found in both passes
 * keeps its disk node.
 */
#include "shell/net/NetResource.h"

#include <iterator>

namespace shell {
namespace {

// Lies outside the indexes of kTypeNames (0 to 11), so it cannot clash with a display type named
// there.
constexpr long kPrinterType = 255;

// Indexed by the Windows display type, so the order is fixed: 3 is a share.
const char* const kTypeNames[] = {"Generic", "Domain", "Server",     "Share",     "File", "Group",
                                  "Network", "Root",   "AdminShare", "Directory", "Tree", "NDSContainer"};

} // namespace

NetResource::NetResource() = default;
NetResource::~NetResource() = default;

// Filling a node with a record ends its role as root, so enumerate will ask for the contents of
// that record.
void NetResource::setRecord(const platform::NetResourceRecord& record)
{
    m_record = record;
    m_isRoot = false;
}

long NetResource::ResourceType() const
{
    return m_isPrinter ? kPrinterType : m_record.displayType;
}

QString NetResource::ResourceTypeName() const
{
    if (m_isPrinter)
        return QStringLiteral("Printer");
    const long type = m_record.displayType;
    return type >= 0 && type < long(std::size(kTypeNames)) ? QLatin1String(kTypeNames[type]) : QString();
}

QString NetResource::ShortName() const
{
    const QString& name = m_record.remoteName;
    // "\\server\share" gives "share". Without a backslash lastIndexOf returns -1 and mid(0) keeps
    // the whole name.
    return name.mid(name.lastIndexOf(QLatin1Char('\\')) + 1);
}

NetResources& NetResource::Children()
{
    if (!m_children)
        m_children = std::make_unique<NetResources>();
    // m_enumerated is set only after the disk pass succeeds, so a failed listing is tried again on
    // the next call. An empty listing is a success and is not repeated.
    if (!m_enumerated && enumerate(platform::kNetTypeDisk)) {
        // Printers that cannot be listed leave the disk resources as found.
        enumerate(platform::kNetTypePrint);
        m_enumerated = true;
    }
    return *m_children;
}

bool NetResource::enumerate(long resourceType)
{
    // A root asks with an empty record: the top of the network.
    const platform::NetResourceRecord container = m_isRoot ? platform::NetResourceRecord() : m_record;
    const auto found = platform::NetBrowsing().enumerate(container, resourceType);
    if (!found)
        return false;
    for (const platform::NetResourceRecord& record : *found) {
        const bool printer = resourceType == platform::kNetTypePrint;
        // The printer pass keeps shares only; other entries, such as servers, would otherwise be
        // marked as printers.
        if (printer && record.displayType != platform::kNetDisplayShare)
            continue;
        auto child = std::make_unique<NetResource>();
        child->setRecord(record);
        if (printer)
            child->markPrinter();
        m_children->add(std::move(child));
    }
    return true;
}

// Positions start at 1, so Item(1) is m_items[0]; others outside 1 to Count() give nullptr. The
// list keeps ownership, and the pointer is valid until the node is removed.
NetResource* NetResources::Item(int position) const
{
    return position >= 1 && position <= Count() ? m_items[size_t(position - 1)].get() : nullptr;
}

NetResource* NetResources::Item(const QString& remoteName) const
{
    const int i = indexOf(remoteName);
    return i >= 0 ? m_items[size_t(i)].get() : nullptr;
}

// Later nodes move down by one position, so a loop that removes by position should run from the
// end.
void NetResources::Remove(int position)
{
    if (position >= 1 && position <= Count())
        m_items.erase(m_items.begin() + (position - 1));
}

void NetResources::Remove(const QString& remoteName)
{
    const int i = indexOf(remoteName);
    if (i >= 0)
        m_items.erase(m_items.begin() + i);
}

// A node whose name is already present is destroyed on return.
void NetResources::add(std::unique_ptr<NetResource> node)
{
    if (indexOf(node->RemoteName()) < 0)
        m_items.push_back(std::move(node));
}

int NetResources::indexOf(const QString& remoteName) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i]->RemoteName().compare(remoteName, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

} // namespace shell
