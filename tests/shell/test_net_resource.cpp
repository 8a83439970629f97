// The network tree over a fake browsing source: what each node lists, when it
// asks, and how printers and shares are told apart.
#include "platform/core/NetBrowse.h"
#include "shell/net/NetResource.h"

#include <gtest/gtest.h>

#include <QHash>

using platform::NetResourceRecord;
using shell::NetResource;

namespace {

// Shares are marked connectable, everything else a container. The type says which listing the
// record belongs to, the display type what it is.
NetResourceRecord rec(long type, long display, const QString& remote, const QString& comment = {})
{
    NetResourceRecord r;
    r.scope = platform::kNetScopeGlobal;
    r.type = type;
    r.displayType = display;
    r.usage = display == platform::kNetDisplayShare ? platform::kNetUsageConnectable : platform::kNetUsageContainer;
    r.remoteName = remote;
    r.comment = comment;
    r.provider = QStringLiteral("SMB");
    return r;
}

// A small network: one workgroup with one server holding two disk shares and
// a printer; what each container lists, by kind. A container missing from the
// table cannot be opened.
class FakeNetwork final : public platform::NetBrowser
{
public:
    std::optional<QList<NetResourceRecord>> enumerate(const NetResourceRecord& container, long type) override
    {
        // Noted before the lookup, so failed requests show in the list too. An entry such as
        // "OFFICE/1" is the container's name and the type, 1 for disks and 2 for printers.
        calls << container.remoteName + QLatin1Char('/') + QString::number(type);
        const auto it = lists.constFind({container.remoteName, type});
        // nullopt is a failed open; a container with an empty list opens and holds nothing.
        if (it == lists.constEnd())
            return std::nullopt;
        return *it;
    }
    QHash<QPair<QString, long>, QList<NetResourceRecord>> lists;
    QStringList calls;
};

class NetResourceTest : public ::testing::Test
{
protected:
    NetResourceTest()
    {
        using namespace platform;
        // The root has no name, so its listings are stored under a null string.
        net.lists[{QString(), kNetTypeDisk}] = {rec(kNetTypeDisk, kNetDisplayDomain, QStringLiteral("OFFICE"))};
        // Empty but present, so the printer listing succeeds.
        net.lists[{QString(), kNetTypePrint}] = {};
        net.lists[{QStringLiteral("OFFICE"), kNetTypeDisk}] = {
            rec(kNetTypeDisk, kNetDisplayServer, QStringLiteral("\\\\SERVER1"), QStringLiteral("사무실 서버"))};
        net.lists[{QStringLiteral("OFFICE"), kNetTypePrint}] = {};
        net.lists[{QStringLiteral("\\\\SERVER1"), kNetTypeDisk}] = {
            rec(kNetTypeDisk, kNetDisplayShare, QStringLiteral("\\\\SERVER1\\Parlen")),
            rec(kNetTypeDisk, kNetDisplayShare, QStringLiteral("\\\\SERVER1\\공유")),
        };
        net.lists[{QStringLiteral("\\\\SERVER1"), kNetTypePrint}] = {
            rec(kNetTypePrint, kNetDisplayShare, QStringLiteral("\\\\SERVER1\\Laser")),
            // Only printer shares are taken from the printer listing.
            rec(kNetTypePrint, kNetDisplayServer, QStringLiteral("\\\\SERVER1\\NotAShare")),
        };
        platform::SetNetBrowsing(&net);
    }
    // Unhooked before net is destroyed, as the program-wide pointer would otherwise outlive it.
    ~NetResourceTest() override { platform::SetNetBrowsing(nullptr); }

    FakeNetwork net;
};

TEST_F(NetResourceTest, TreeOfDomainServerSharesAndPrinter)
{
    NetResource root;
    EXPECT_TRUE(root.isRoot());
    ASSERT_EQ(root.Children().Count(), 1);
    // Item() counts from 1 and also takes a name.
    NetResource* domain = root.Children().Item(1);
    EXPECT_FALSE(domain->isRoot());
    EXPECT_EQ(domain->ResourceTypeName(), QStringLiteral("Domain"));
    EXPECT_EQ(domain->ShortName(), QStringLiteral("OFFICE"));

    NetResource* server = domain->Children().Item(QStringLiteral("\\\\server1")); // letter case ignored
    ASSERT_TRUE(server);
    EXPECT_EQ(server->ResourceType(), 2);
    EXPECT_EQ(server->ResourceTypeName(), QStringLiteral("Server"));
    EXPECT_EQ(server->comment(), QStringLiteral("사무실 서버"));
    EXPECT_EQ(server->ShortName(), QStringLiteral("SERVER1"));
    EXPECT_EQ(server->Provider(), QStringLiteral("SMB"));

    // Shares come first, then printers. Laser has the display type of a share, but as it came from
    // the printer listing it is shown as Printer with type 255; NotAShare is left out.
    QStringList names;
    for (const auto& child : server->Children())
        names << child->ShortName() + QLatin1Char(':') + child->ResourceTypeName() + QLatin1Char(':') +
                     QString::number(child->ResourceType());
    EXPECT_EQ(names, (QStringList{QStringLiteral("Parlen:Share:3"), QStringLiteral("공유:Share:3"),
                                  QStringLiteral("Laser:Printer:255")}));
    // Nodes ask when their children are first read, disks before printers. Reading the root's
    // children twice adds no calls, and the shares ask nothing because their children are not
    // read.
    EXPECT_EQ(net.calls, (QStringList{QStringLiteral("/1"), QStringLiteral("/2"), QStringLiteral("OFFICE/1"),
                                      QStringLiteral("OFFICE/2"), QStringLiteral("\\\\SERVER1/1"),
                                      QStringLiteral("\\\\SERVER1/2")}));
}

TEST_F(NetResourceTest, SecondReadDoesNotAskAgain)
{
    NetResource root;
    shell::NetResources& first = root.Children();
    const int calls = net.calls.size();
    // The address is compared: the collection is kept, not rebuilt as an equal copy.
    EXPECT_EQ(&root.Children(), &first);
    EXPECT_EQ(net.calls.size(), calls);
}

TEST_F(NetResourceTest, FailedOpenGivesAnEmptyListAndTheNextReadTriesAgain)
{
    net.lists.remove({QString(), platform::kNetTypeDisk});
    NetResource root;
    EXPECT_EQ(root.Children().Count(), 0);
    EXPECT_EQ(net.calls, QStringList{QStringLiteral("/1")}); // no printer listing without the disk one

    net.lists[{QString(), platform::kNetTypeDisk}] = {
        rec(platform::kNetTypeDisk, platform::kNetDisplayDomain, QStringLiteral("OFFICE"))};
    // A failed disk listing is not remembered as read, so once the entry is back the same node
    // finds it.
    EXPECT_EQ(root.Children().Count(), 1);
}

TEST_F(NetResourceTest, PrinterListingThatFailsKeepsTheShares)
{
    net.lists.remove({QStringLiteral("\\\\SERVER1"), platform::kNetTypePrint});
    NetResource root;
    NetResource* server = root.Children().Item(1)->Children().Item(1);
    ASSERT_TRUE(server);
    EXPECT_EQ(server->Children().Count(), 2);
    // Unlike a failed disk listing, a failed printer listing still counts as read, so the next
    // read makes no call.
    const int calls = net.calls.size();
    server->Children();
    EXPECT_EQ(net.calls.size(), calls);
}

TEST_F(NetResourceTest, KeyedCollection)
{
    // A name listed twice is kept once.
    net.lists[{QString(), platform::kNetTypeDisk}] << net.lists[{QString(), platform::kNetTypeDisk}].first();
    // The listing is now OFFICE, OFFICE, HOME; the repeat is dropped, which leaves 2 children with
    // HOME as the second.
    net.lists[{QString(), platform::kNetTypeDisk}]
        << rec(platform::kNetTypeDisk, platform::kNetDisplayDomain, QStringLiteral("HOME"));
    NetResource root;
    shell::NetResources& children = root.Children();
    EXPECT_EQ(children.Count(), 2);
    EXPECT_EQ(children.Item(QStringLiteral("NOWHERE")), nullptr);
    // With 2 children the valid positions are 1 and 2, so 0 and 3 give null, as an unknown name
    // does.
    EXPECT_EQ(children.Item(0), nullptr);
    EXPECT_EQ(children.Item(3), nullptr);
    EXPECT_EQ(children.Item(2)->RemoteName(), QStringLiteral("HOME"));

    // Names are matched without regard to case. The rest move up, so HOME goes from position 2 to
    // 1.
    children.Remove(QStringLiteral("office"));
    EXPECT_EQ(children.Count(), 1);
    EXPECT_EQ(children.Item(1)->RemoteName(), QStringLiteral("HOME"));
    children.Remove(5); // nothing there
    children.Remove(1);
    EXPECT_EQ(children.Count(), 0);
}

TEST_F(NetResourceTest, TypeNamesAndShortNames)
{
    // Indexed by display type, 0 to 12; 12 has no name and gives an empty one.
    const char* names[] = {"Generic", "Domain",     "Server",    "Share", "File",         "Group", "Network",
                           "Root",    "AdminShare", "Directory", "Tree",  "NDSContainer", ""};
    QList<NetResourceRecord> list;
    // The names differ because a repeated name would be dropped and shift the positions.
    for (int type = 0; type <= 12; ++type)
        list << rec(platform::kNetTypeDisk, type, QStringLiteral("N%1").arg(type));
    list << rec(platform::kNetTypeDisk, platform::kNetDisplayShare, QStringLiteral("\\\\HOST\\docs"));
    net.lists[{QString(), platform::kNetTypeDisk}] = list;
    NetResource root;
    // Type 0 sits at position 1, hence the + 1; the share added after these thirteen is number 14.
    for (int type = 0; type <= 12; ++type)
        EXPECT_EQ(root.Children().Item(type + 1)->ResourceTypeName(), QLatin1String(names[type])) << type;
    // The short name is the part after the last backslash; N0 has none and is returned whole.
    EXPECT_EQ(root.Children().Item(14)->ShortName(), QStringLiteral("docs"));
    EXPECT_EQ(root.Children().Item(1)->ShortName(), QStringLiteral("N0"));
    EXPECT_EQ(root.ResourceTypeName(), QStringLiteral("Generic"));
    EXPECT_EQ(root.RemoteName(), QString());
}

} // namespace
