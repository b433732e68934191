#include "model/settings/settingsstore.h"
#include "model/base/diagnostics.h"
#include "model/settings/settingstable.h"

#include <QSettings>
#include <QStandardPaths>

SettingsStore::SettingsStore()
{
#ifdef Q_OS_WIN
    m_settings = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Orvane"),
                                             SettingsAppName);
#else
    m_settings = std::make_unique<QSettings>(DefaultIniPath(), QSettings::IniFormat);
#endif
}

SettingsStore::SettingsStore(const QString &iniPath)
    : m_settings(std::make_unique<QSettings>(iniPath, QSettings::IniFormat))
{
}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::DefaultIniPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Orvane/")
           + SettingsAppName + QStringLiteral(".ini");
}

// The key as it is spelt in one section of the store; empty when it is not there.
QString SettingsStore::keyIn(const QString &section, const QString &key) const
{
    m_settings->beginGroup(section);
    QString found;
    if (m_settings->contains(key)) {
        found = key;
    } else {
        const QStringList keys = m_settings->childKeys();
        for (const QString &stored : keys) {
            if (stored.compare(key, Qt::CaseInsensitive) == 0) {
                found = stored;
                break;
            }
        }
    }
    m_settings->endGroup();
    return found;
}

SettingsStore::Entry SettingsStore::find(const QString &section, const QString &key) const
{
    // A hand-edited file may spell a section in any case, and may even hold two spellings.
    const QStringList groups = m_settings->childGroups();
    QStringList sections;
    if (groups.contains(section))
        sections << section;
    for (const QString &group : groups) {
        if (group != section && group.compare(section, Qt::CaseInsensitive) == 0)
            sections << group;
    }
    for (const QString &candidate : sections) {
        const QString stored = keyIn(candidate, key);
        if (!stored.isEmpty())
            return {candidate, stored};
    }
    return {sections.value(0, section), QString()};
}

QString SettingsStore::ReadSetting(const QString &section, const QString &key, const QString &defaultText) const
{
    const Entry entry = find(section, key);
    if (entry.key.isEmpty())
        return defaultText;
    const QVariant value = m_settings->value(entry.section + QLatin1Char('/') + entry.key);
    if (!value.isValid())
        return defaultText;
    // An unquoted comma in a hand-edited INI file makes Qt read a list.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

QString SettingsStore::ReadSetting(const QString &section, const QString &key, int defaultValue) const
{
    return ReadSetting(section, key, QString::number(defaultValue));
}

void SettingsStore::WriteSetting(const QString &section, const QString &key, const QString &text)
{
    // Into the section where a read finds the key, so the new value is the one read back.
    m_settings->beginGroup(find(section, key).section);
    const QStringList keys = m_settings->childKeys();
    for (const QString &stored : keys) {
        if (stored != key && stored.compare(key, Qt::CaseInsensitive) == 0)
            m_settings->remove(stored);
    }
    m_settings->setValue(key, text);
    m_settings->endGroup();
}

void SettingsStore::WriteSetting(const QString &section, const QString &key, int value)
{
    WriteSetting(section, key, QString::number(value));
}

bool SettingsStore::Commit()
{
    // QSettings replaces the file through a temporary one, so a kill leaves the old file whole.
    m_settings->sync();
    if (m_settings->status() == QSettings::NoError)
        return true;
    qCWarning(lcSettings).nospace().noquote()
        << "The settings could not be written to " << m_settings->fileName() << " (" << m_settings->status() << ")";
    return false;
}
