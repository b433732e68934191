#pragma once

#include <QString>
#include <memory>

class QSettings;

// The per-user settings store: sections of text values, sections and keys
// matched without regard to letter case on every platform.
class SettingsStore {
public:
    // The user's store: the registry on Windows, an INI file in the user's
    // config folder elsewhere.
    SettingsStore();
    // An INI file at an explicit path.
    explicit SettingsStore(const QString &iniPath);
    ~SettingsStore();

    QString ReadSetting(const QString &section, const QString &key, const QString &defaultText) const;
    QString ReadSetting(const QString &section, const QString &key, int defaultValue) const;
    void WriteSetting(const QString &section, const QString &key, const QString &text);
    void WriteSetting(const QString &section, const QString &key, int value);

    // Writes everything buffered since the last commit in one piece.
    bool Commit();

    // Where SettingsStore() keeps the user's INI file on platforms without a registry.
    static QString DefaultIniPath();

private:
    struct Entry {
        QString section;
        QString key; // empty when no spelling of the key is stored there
    };
    // Where a key is stored: the section as spelt first, then its other
    // spellings. Without a stored key, the first spelling of the section the
    // store holds, or the section as given.
    Entry find(const QString &section, const QString &key) const;
    QString keyIn(const QString &section, const QString &key) const;
    std::unique_ptr<QSettings> m_settings;
};
