/*
 * Stores string values under slash-separated keys in two hives through QSettings. Each call opens
 * a fresh QSettings on the hive via openHive: the native registry on Windows when no directory is
 * set, otherwise one INI file per hive in the directory. ConfigDirectory picks that directory, and
 * OpenConfigStore builds the store on it.
 */
#include "shell/ConfigStore.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace vorn {

namespace {

#ifdef Q_OS_WIN
constexpr bool kNativeRegistry = true;
#else
constexpr bool kNativeRegistry = false;
#endif

QString hiveName(Hive hive)
{
    return hive == Hive::CurrentUser ? QStringLiteral("HKEY_CURRENT_USER")
                                     : QStringLiteral("HKEY_LOCAL_MACHINE");
}

// QSettings separates groups with '/', so "SOFTWARE\Vorn2000\ST" becomes "SOFTWARE/Vorn2000/ST".
QString slashed(QString key)
{
    key.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return key;
}

} // namespace

SettingsConfigStore::SettingsConfigStore(QString directory) : m_directory(std::move(directory)) {}

QString SettingsConfigStore::hiveFile(Hive hive) const
{
    // For example, directory "/cfg" and the current-user hive give "/cfg/HKEY_CURRENT_USER.ini".
    return QDir(m_directory).filePath(hiveName(hive) + QStringLiteral(".ini"));
}

namespace {

std::unique_ptr<QSettings> openHive(const SettingsConfigStore& store, Hive hive,
                                    const QString& directory)
{
    // A non-empty directory forces INI files even on Windows.
    if (kNativeRegistry && directory.isEmpty())
        return std::make_unique<QSettings>(hiveName(hive), QSettings::NativeFormat);
    return std::make_unique<QSettings>(store.hiveFile(hive), QSettings::IniFormat);
}

} // namespace

bool SettingsConfigStore::keyExists(Hive hive, const QString& key) const
{
    auto s = openHive(*this, hive, m_directory);
    s->beginGroup(slashed(key));
    // A key with neither values nor subkeys reports as absent.
    return !s->childKeys().isEmpty() || !s->childGroups().isEmpty();
}

std::optional<QString> SettingsConfigStore::read(Hive hive, const QString& key,
                                                 const QString& name) const
{
    auto s = openHive(*this, hive, m_directory);
    s->beginGroup(slashed(key));
    if (!s->contains(name))
        return std::nullopt;
    return s->value(name).toString();
}

bool SettingsConfigStore::write(Hive hive, const QString& key, const QString& name,
                                const QString& value)
{
    // The folder must exist before QSettings can create the INI file. sync flushes the value, and
    // status then reports a write failure.
    if (!m_directory.isEmpty())
        QDir().mkpath(m_directory);
    auto s = openHive(*this, hive, m_directory);
    s->beginGroup(slashed(key));
    s->setValue(name, value);
    s->endGroup();
    s->sync();
    return s->status() == QSettings::NoError;
}

bool SettingsConfigStore::removeKey(Hive hive, const QString& key)
{
    auto s = openHive(*this, hive, m_directory);
    // Removes the group together with all its values and subkeys.
    s->remove(slashed(key));
    s->sync();
    return s->status() == QSettings::NoError;
}

QString ConfigDirectory(const QString& option)
{
    if (!option.isEmpty())
        return option;
    const QString env = qEnvironmentVariable("VORN_REGISTRY_DIR");
    if (!env.isEmpty())
        return env;
    // On Windows an empty directory makes openHive use the native registry.
    if (kNativeRegistry)
        return {};
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("Vorn2000"));
}

std::unique_ptr<ConfigStore> OpenConfigStore(const QString& option)
{
    return std::make_unique<SettingsConfigStore>(ConfigDirectory(option));
}

} // namespace vorn
