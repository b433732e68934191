#include "settings/settingsstore.h"
#include "settings/diagnostics.h"
#include "settings/settingstable.h"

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

// The key as it is spelled in the store, or the key itself when nothing matches.
QString SettingsStore::actualKey(const QString &section, const QString &key) const
{
    const QString exact = section + QLatin1Char('/') + key;
    if (m_settings->contains(exact))
        return key;
    m_settings->beginGroup(section);
    const QStringList keys = m_settings->childKeys();
    m_settings->endGroup();
    for (const QString &stored : keys) {
        if (stored.compare(key, Qt::CaseInsensitive) == 0)
            return stored;
    }
    return key;
}

QString SettingsStore::ReadSetting(const QString &section, const QString &key, const QString &defaultText) const
{
    const QVariant value = m_settings->value(section + QLatin1Char('/') + actualKey(section, key));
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
    m_settings->beginGroup(section);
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
