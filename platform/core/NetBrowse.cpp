/*
 * Lists SMB network resources one level at a time through libsmbclient. NetBrowsing() hands out
 * one shared browser; its enumerate() turns the container record into an address with SmbUrl,
 * reads the entries below it and has SmbRecord shape them into records. A returned record can be
 * the container of the next call, so a caller walks from the top of the network down to the
 * shares. The library context is made on first use and kept for later calls.
 */
#include "platform/core/NetBrowse.h"

#include <libsmbclient.h>

#include <QMutex>

namespace platform {
namespace {

const QString kProvider = QStringLiteral("SMB");
constexpr int kTimeoutMs = 5000;

// Anonymous browsing: no user and no password are handed out.
void NoCredentials(const char*, const char*, char* workgroup, int, char* user, int userLen, char* password,
                   int passwordLen)
{
    (void)workgroup;
    // A buffer of length 0 has no room even for the terminator.
    if (userLen > 0)
        user[0] = '\0';
    if (passwordLen > 0)
        password[0] = '\0';
}

class SmbBrowser final : public NetBrowser
{
public:
    ~SmbBrowser() override
    {
        // The 1 asks for a full shutdown: connections and files still open in the context are
        // closed too.
        if (m_ctx)
            smbc_free_context(m_ctx, 1);
    }

    std::optional<QList<NetResourceRecord>> enumerate(const NetResourceRecord& container, long resourceType) override
    {
        // Held for the whole listing, because the calls share one context, which ready() may also
        // be creating.
        QMutexLocker lock(&m_mutex);
        if (!ready())
            return std::nullopt;
        const QByteArray url = SmbUrl(container).toUtf8();
        SMBCFILE* dir = smbc_getFunctionOpendir(m_ctx)(m_ctx, url.constData());
        if (!dir)
            return std::nullopt;
        QList<NetResourceRecord> out;
        while (const smbc_dirent* entry = smbc_getFunctionReaddir(m_ctx)(m_ctx, dir)) {
            const std::optional<NetResourceRecord> r =
                SmbRecord(container, entry->smbc_type, QString::fromUtf8(static_cast<const char*>(entry->name)),
                          entry->comment ? QString::fromUtf8(entry->comment) : QString());
            // Workgroups and servers are typed as disk, so asking for kNetTypePrint above share
            // level gives an empty list, not nullopt.
            if (r && r->type == resourceType)
                out << *r;
        }
        smbc_getFunctionClosedir(m_ctx)(m_ctx, dir);
        return out;
    }

private:
    bool ready()
    {
        if (m_ctx)
            return true;
        SMBCCTX* ctx = smbc_new_context();
        if (!ctx)
            return false;
        smbc_setTimeout(ctx, kTimeoutMs);
        smbc_setFunctionAuthData(ctx, NoCredentials);
        // m_ctx is set only after this succeeds, so a failed start leaves it null and the next
        // enumerate() tries again.
        if (!smbc_init_context(ctx)) {
            smbc_free_context(ctx, 1);
            return false;
        }
        m_ctx = ctx;
        return true;
    }

    QMutex m_mutex;
    SMBCCTX* m_ctx = nullptr;
};

NetBrowser* g_override = nullptr;

} // namespace

QString SmbUrl(const NetResourceRecord& container)
{
    QString name = container.remoteName;
    while (name.startsWith(QLatin1Char('\\')))
        name.remove(0, 1);
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QStringLiteral("smb://") + name;
}

std::optional<NetResourceRecord> SmbRecord(const NetResourceRecord& container, unsigned smbcType, const QString& name,
                                           const QString& comment)
{
    // How each kind of listed entry is named and typed.
    enum class Naming { Bare, Server, InContainer };
    struct Kind
    {
        unsigned smbcType;
        long type;
        long displayType;
        long usage;
        Naming naming;
    };
    static const Kind kinds[] = {
        {SMBC_WORKGROUP, kNetTypeDisk, kNetDisplayDomain, kNetUsageContainer, Naming::Bare},
        {SMBC_SERVER, kNetTypeDisk, kNetDisplayServer, kNetUsageContainer, Naming::Server},
        {SMBC_FILE_SHARE, kNetTypeDisk, kNetDisplayShare, kNetUsageConnectable, Naming::InContainer},
        {SMBC_PRINTER_SHARE, kNetTypePrint, kNetDisplayShare, kNetUsageConnectable, Naming::InContainer},
    };
    for (const Kind& k : kinds) {
        if (k.smbcType != smbcType)
            continue;
        NetResourceRecord r;
        r.scope = kNetScopeGlobal;
        r.type = k.type;
        r.displayType = k.displayType;
        r.usage = k.usage;
        // With container "\\PC1", a share "docs" becomes "\\PC1\docs"; a server "PC1" becomes
        // "\\PC1" whatever its container.
        r.remoteName = k.naming == Naming::Server        ? QStringLiteral("\\\\") + name
                       : k.naming == Naming::InContainer ? container.remoteName + QLatin1Char('\\') + name
                                                         : name;
        r.comment = comment;
        r.provider = kProvider;
        return r;
    }
    return std::nullopt;
}

NetBrowser& NetBrowsing()
{
    static SmbBrowser real;
    return g_override ? *g_override : real;
}

void SetNetBrowsing(NetBrowser* browser)
{
    // Only the pointer is kept: the caller still owns the browser and must keep it alive until it
    // is replaced.
    g_override = browser;
}

} // namespace platform
