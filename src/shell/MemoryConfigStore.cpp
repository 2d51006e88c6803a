/*
 * Keeps configuration keys in a map of maps: the outer one is keyed by a normalised path (hive
 * prefix plus the upper-cased key with forward slashes), the inner one by value name. read and
 * write touch one key, while keyExists and removeKey also cover every subkey below it.
 * DescribeInstallation fills any ConfigStore with the entries that point modules AD and ST at one
 * installation folder.
 */
#include "shell/MemoryConfigStore.h"

#include "common/Paths.h"
#include "shell/Modules.h"
#include "shell/Registry.h"

namespace vorn {

// Example: CurrentUser with "Software\Vorn\ST" gives "HKCU/SOFTWARE/VORN/ST", so keys match
// whatever their case or slash style; value names keep their case.
QString MemoryConfigStore::path(Hive hive, const QString& key)
{
    QString k = key;
    k.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return (hive == Hive::CurrentUser ? QStringLiteral("HKCU/") : QStringLiteral("HKLM/")) +
           k.toUpper();
}

bool MemoryConfigStore::keyExists(Hive hive, const QString& key) const
{
    const QString prefix = path(hive, key);
    // The '/' after the prefix keeps "HKLM/AB" from counting as a subkey of "HKLM/A".
    for (auto it = m_keys.cbegin(); it != m_keys.cend(); ++it)
        if (it.key() == prefix || it.key().startsWith(prefix + QLatin1Char('/')))
            return true;
    return false;
}

std::optional<QString> MemoryConfigStore::read(Hive hive, const QString& key,
                                               const QString& name) const
{
    const auto it = m_keys.constFind(path(hive, key));
    if (it == m_keys.cend() || !it->contains(name))
        return std::nullopt;
    return it->value(name);
}

bool MemoryConfigStore::write(Hive hive, const QString& key, const QString& name,
                              const QString& value)
{
    // Creates the key on its first write; nothing here can fail, so the result is always true.
    m_keys[path(hive, key)].insert(name, value);
    return true;
}

bool MemoryConfigStore::removeKey(Hive hive, const QString& key)
{
    const QString prefix = path(hive, key);
    for (auto it = m_keys.begin(); it != m_keys.end();) {
        if (it.key() == prefix || it.key().startsWith(prefix + QLatin1Char('/')))
            it = m_keys.erase(it);
        else
            ++it;
    }
    return true;
}

bool MemoryConfigStore::DescribeInstallation(ConfigStore& store, const QString& root)
{
    bool written = store.write(Hive::LocalMachine, TV2Registry::kRootKey, QStringLiteral("TempDir"),
                               JoinPath({root, QStringLiteral("TEMP")}));
    for (int module : {int(ModuleAD), int(ModuleST)}) {
        const QString key = TV2Registry::ModuleKey(module);
        // Each write runs before "&& written", so one failed write does not skip the ones after
        // it, yet still makes the result false.
        written = store.write(Hive::LocalMachine, key, QStringLiteral("RootPath"), root) && written;
        written = store.write(Hive::LocalMachine, key, QStringLiteral("NetFileDir"),
                              JoinPath({root, QStringLiteral("NET")})) &&
                  written;
        written = store.write(Hive::LocalMachine, key, QStringLiteral("ServerName"), QString()) &&
                  written;
        written = store.write(Hive::LocalMachine, key, QStringLiteral("ServerPath"), QString()) &&
                  written;
    }
    return written;
}

} // namespace vorn
