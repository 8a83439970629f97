/*
 * Maps backslash paths onto the applications and sections of a settings store. resolve turns a
 * relative path into one from the root, parse splits that into a StoreKey, and exists asks the
 * store about it. An object remembers only root, handle and path; openKey parses the path anew for
 * each access, so nothing from the store is cached. The root starts as 0, which parse rejects, so
 * setRootKey with HKEY_CURRENT_USER has to come before the first OpenKey.
 */
#include "support/Registry.h"

#include "platform/core/SettingsStore.h"

#include <limits>

namespace support {
namespace {

const QChar kSep = QLatin1Char('\\');

// Handles only tell open keys apart; the store itself keeps nothing open.
quint32 NextHandle()
{
    static quint32 next = 0;
    // 0 means closed, so it is skipped when the counter wraps: 4294967295 is followed by 1.
    if (++next == 0)
        ++next;
    return next;
}

// Whole numbers of 32 bits at most, as a Long would hold them.
std::optional<qint64> WholeNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::SChar:
    case QMetaType::Char:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: {
        bool ok = false;
        const qint64 n = v.toLongLong(&ok);
        if (ok && n >= std::numeric_limits<qint32>::min() && n <= std::numeric_limits<qint32>::max())
            return n;
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

} // namespace

Registry::Registry(platform::SettingsStore* store) : m_store(store)
{
}

Registry::~Registry()
{
    CloseKey();
}

platform::SettingsStore& Registry::store() const
{
    return m_store ? *m_store : platform::UserSettings();
}

// "App\Sec\" loses its trailing separator and gives depth 2; an empty text is the root, depth 0.
// Three parts, or an empty part as in "\App" or a doubled separator, are refused. The valid flag
// is set after these tests, so each early return hands back an invalid key.
Registry::StoreKey Registry::parse(const QString& path) const
{
    StoreKey key;
    if (m_root != HKEY_CURRENT_USER)
        return key;
    QString text = path;
    while (text.endsWith(kSep))
        text.chop(1);
    const QStringList parts = text.isEmpty() ? QStringList() : text.split(kSep);
    if (parts.size() > 2)
        return key;
    for (const QString& part : parts) {
        if (part.isEmpty())
            return key;
    }
    key.valid = true;
    key.depth = int(parts.size());
    if (key.depth >= 1)
        key.app = parts[0];
    if (key.depth == 2)
        key.section = parts[1];
    return key;
}

bool Registry::exists(const StoreKey& key) const
{
    if (!key.valid)
        return false;
    switch (key.depth) {
    case 0:
        return true;
    // An application counts as existing while it has at least one section.
    case 1:
        return !store().sections(key.app).isEmpty();
    default:
        return store().sectionExists(key.app, key.section);
    }
}

// With the path "App", "Sec" becomes "App\Sec", while "\Sec" starts from the root and becomes
// "Sec". The path outlives CloseKey, so a closed object still resolves against the key it last had
// open.
QString Registry::resolve(const QString& szSubKey) const
{
    if (szSubKey.startsWith(kSep))
        return szSubKey.mid(1);
    if (m_path.isEmpty() || m_path.endsWith(kSep))
        return m_path + szSubKey;
    return m_path + kSep + szSubKey;
}

// A closed object gives an invalid key, which makes the value and sub key calls fail. Whether the
// key still exists in the store is not asked here.
Registry::StoreKey Registry::openKey() const
{
    return m_handle ? parse(m_path) : StoreKey{};
}

bool Registry::OpenKey(const QString& szSubKey)
{
    // Tested before the old key is closed, so a failed call changes nothing.
    if (!exists(parse(szSubKey)))
        return false;
    CloseKey();
    m_handle = NextHandle();
    m_path = szSubKey;
    return true;
}

std::unique_ptr<Registry> Registry::OpenKeyNew(const QString& szSubKey) const
{
    auto key = std::make_unique<Registry>(m_store);
    // A new object starts with root 0 and could open nothing, so the root is passed on.
    key->setRootKey(m_root);
    if (!key->OpenKey(resolve(szSubKey)))
        return nullptr;
    return key;
}

void Registry::CloseKey()
{
    // The path is left in place on purpose of use: DeleteKey closes first and reads it afterwards.
    m_handle = 0;
}

std::unique_ptr<Registry> Registry::CreateKey(QString& szSubKey) const
{
    // The caller's text is replaced at once, so it holds the resolved path even when the call
    // fails.
    szSubKey = resolve(szSubKey);
    const StoreKey key = parse(szSubKey);
    if (!key.valid)
        return nullptr;
    // An application is a key only while it holds a section: it is made with its first section.
    if (key.depth == 2 && !store().sectionExists(key.app, key.section) && !store().createSection(key.app, key.section))
        return nullptr;
    auto created = std::make_unique<Registry>(m_store);
    created->setRootKey(m_root);
    // For an application without sections nothing was created above, so opening fails here and the
    // caller gets nullptr.
    if (!created->OpenKey(szSubKey))
        return nullptr;
    return created;
}

bool Registry::SubKeyExists(const QString& szSubKey) const
{
    return exists(parse(resolve(szSubKey)));
}

bool Registry::ValueExists(const QString& szValue) const
{
    const StoreKey key = openKey();
    if (!key.valid || key.depth != 2)
        return false;
    const platform::SettingRead r = store().read(key.app, key.section, szValue);
    return r.ok && r.found;
}

QVariant Registry::Value(const QString& szValueName) const
{
    const StoreKey key = openKey();
    if (!key.valid || key.depth != 2)
        return {};
    const platform::SettingRead r = store().read(key.app, key.section, szValueName);
    // A stored empty text reads as an invalid QVariant although ValueExists reports it as present.
    if (!r.ok || !r.found || r.value.isEmpty())
        return {};
    return r.value;
}

bool Registry::setValue(const QString& szValueName, const QVariant& vNewValue)
{
    const StoreKey key = openKey();
    // The extra exists test refuses to write into a section that was deleted after this object
    // opened it.
    if (!key.valid || key.depth != 2 || !exists(key))
        return false;
    QString text;
    if (vNewValue.typeId() == QMetaType::QString)
        text = vNewValue.toString();
    else if (const std::optional<qint64> n = WholeNumber(vNewValue))
        text = QString::number(*n);
    else
        return false;
    return store().write(key.app, key.section, szValueName, text);
}

int Registry::ValueType(const QString& szValueName) const
{
    return ValueExists(szValueName) ? REG_SZ : REG_NONE;
}

std::optional<QStringList> Registry::SubKeys() const
{
    const StoreKey key = openKey();
    // Sections are the lowest level and have no sub keys.
    if (!key.valid || key.depth == 2)
        return std::nullopt;
    const QStringList names = key.depth == 0 ? store().apps() : store().sections(key.app);
    if (names.isEmpty())
        return std::nullopt;
    return names;
}

std::optional<QStringList> Registry::ValueNames() const
{
    const StoreKey key = openKey();
    if (!key.valid || key.depth != 2)
        return std::nullopt;
    QStringList names;
    for (const auto& entry : store().entries(key.app, key.section)) {
        if (!entry.first.isEmpty())
            names.append(entry.first);
    }
    if (names.isEmpty())
        return std::nullopt;
    return names;
}

bool Registry::DeleteValue(const QString& szValueName)
{
    const StoreKey key = openKey();
    // True only for a found value in an open section, so the key can be used below without another
    // test.
    if (!ValueExists(szValueName))
        return false;
    return store().deleteKey(key.app, key.section, szValueName);
}

bool Registry::DeleteKey()
{
    QString path;
    return DeleteKey(path);
}

// Deletes from the bottom up: sub keys first, by recursion, then the key itself. It stops at the
// first failure, and what was deleted by then stays deleted.
bool Registry::DeleteKey(QString& szPath)
{
    if (szPath.isEmpty()) {
        CloseKey();
        // The leading separator makes resolve start from the root. Without it, the path "App"
        // would be joined to itself as "App\App".
        szPath = kSep + m_path;
    }
    const QString resolved = resolve(szPath);

    // A second object does the work, so deleting another key leaves this one's open key as it was.
    Registry target(m_store);
    target.setRootKey(m_root);
    if (!target.OpenKey(resolved))
        return false;
    const StoreKey key = parse(resolved);
    // Tested before the loop, which would otherwise empty every application. An object that never
    // opened a key has an empty path and ends here too.
    if (key.depth == 0)
        return false; // the root itself is never deleted
    if (const std::optional<QStringList> subKeys = target.SubKeys()) {
        for (const QString& name : *subKeys) {
            // Again a full path from the root, such as "\App\Sec"; being non-empty, it does not
            // make target delete its own key.
            QString child = kSep + resolved + kSep + name;
            if (!target.DeleteKey(child))
                return false;
        }
    }
    target.CloseKey();
    return key.depth == 1 ? store().deleteApp(key.app) : store().deleteSection(key.app, key.section);
}

} // namespace support
