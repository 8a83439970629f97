#pragma once
// Keys and values of the per-user settings store, addressed the way the
// registry addresses them: one object stands for one open key under a root.
// The store is the current user's registry of this installation: below
// HKEY_CURRENT_USER, "<application>" is a key and "<application>\<section>"
// a key holding the text values of that section. Other roots hold nothing
// here, so every call on them fails quietly.
//
// Failures come back as false, nullptr, an invalid QVariant or 0; nothing
// is thrown and nothing is shown.
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

namespace platform {
class SettingsStore;
}

namespace support {

inline constexpr quint32 HKEY_CLASSES_ROOT = 0x80000000;
inline constexpr quint32 HKEY_CURRENT_USER = 0x80000001;
inline constexpr quint32 HKEY_LOCAL_MACHINE = 0x80000002;
inline constexpr quint32 HKEY_USERS = 0x80000003;

inline constexpr int REG_NONE = 0;
inline constexpr int REG_SZ = 1;

class Registry
{
public:
    // nullptr: the current user's store (platform::UserSettings()).
    explicit Registry(platform::SettingsStore* store = nullptr);
    ~Registry();
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    quint32 RootKey() const { return m_root; }
    void setRootKey(quint32 root) { m_root = root; }

    // Opens szSubKey, taken from the root as it is; on failure keeps the key open so far.
    bool OpenKey(const QString& szSubKey);
    // A new object opened at the resolved path; nullptr when it cannot be opened.
    std::unique_ptr<Registry> OpenKeyNew(const QString& szSubKey) const;
    void CloseKey();
    // Creates the resolved path (the text is replaced by it) and hands out an object opened there.
    std::unique_ptr<Registry> CreateKey(QString& szSubKey) const;

    quint32 handle() const { return m_handle; }
    QString path() const { return m_path; }
    bool IsOpened() const { return m_handle != 0; }

    bool SubKeyExists(const QString& szSubKey) const;
    bool ValueExists(const QString& szValue = {}) const;
    // The value as text; an invalid QVariant (Empty) when missing, empty or no key is open.
    QVariant Value(const QString& szValueName = {}) const;
    // Texts are stored as they are and whole numbers (Integer, Long, Byte) as
    // decimal text; values of any other kind write nothing. True when written.
    bool setValue(const QString& szValueName, const QVariant& vNewValue);
    // REG_SZ for a stored value, REG_NONE (0) when missing or no key is open.
    int ValueType(const QString& szValueName = {}) const;
    // The direct sub keys' names; std::nullopt (Nothing) when none or no key is open.
    std::optional<QStringList> SubKeys() const;
    // The value names without the default value; std::nullopt when none or no key is open.
    std::optional<QStringList> ValueNames() const;
    bool DeleteValue(const QString& szValueName = {});
    // Deletes the resolved key with everything below it; an empty text deletes
    // this object's own key and closes it, the text receiving "\" + its path.
    bool DeleteKey(QString& szPath);
    bool DeleteKey();

private:
    // A key of the store: depth 0 the root, 1 an application, 2 a section.
    struct StoreKey
    {
        bool valid = false;
        QString app;
        QString section;
        int depth = 0;
    };
    StoreKey parse(const QString& path) const;
    bool exists(const StoreKey& key) const;
    QString resolve(const QString& szSubKey) const;
    StoreKey openKey() const;
    platform::SettingsStore& store() const;

    platform::SettingsStore* m_store;
    quint32 m_root = 0;
    quint32 m_handle = 0;
    QString m_path;
};

} // namespace support
