#pragma once
// Per-user settings with registry semantics: text values addressed by
// application, section and key. Names compare case-insensitively, a section
// can exist without keys, and every write is atomic and at once visible to
// the other programs of the installation that share the store.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace platform {

struct SettingRead
{
    bool ok = false;    // false: the store could not be read
    bool found = false; // the key exists
    QString value;
};

class SettingsStore
{
public:
    virtual ~SettingsStore() = default;

    virtual SettingRead read(const QString& app, const QString& section, const QString& key) const = 0;
    virtual bool write(const QString& app, const QString& section, const QString& key, const QString& value) = 0;
    virtual bool createSection(const QString& app, const QString& section) = 0;
    virtual bool sectionExists(const QString& app, const QString& section) const = 0;
    virtual bool deleteKey(const QString& app, const QString& section, const QString& key) = 0;
    virtual bool deleteSection(const QString& app, const QString& section) = 0;
    virtual bool deleteApp(const QString& app) = 0;
    virtual QStringList sections(const QString& app) const = 0;
    // key/value pairs of one section, in the order they were first written
    virtual QList<QPair<QString, QString>> entries(const QString& app, const QString& section) const = 0;
};

// The store of the current user: one file in `folder` (by default the XDG
// config folder + "/Velsa"), opened on first use.
SettingsStore& UserSettings();
// Points the store at another folder (tests, or a second user profile).
void UseSettingsFolder(const QString& folder);
QString SettingsFolder();
// The store's file in SettingsFolder(): what a message about the store names.
QString SettingsFile();

// Shortcuts on UserSettings() for one value; a read error gives the default.
QString GetSetting(const QString& app, const QString& section, const QString& key, const QString& defaultValue = {});
bool SaveSetting(const QString& app, const QString& section, const QString& key, const QString& value);

} // namespace platform
