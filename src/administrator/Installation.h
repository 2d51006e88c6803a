#pragma once

#include "store/Database.h"
#include "store/ServerPlacement.h"

#include <QString>
#include <memory>
#include <optional>

namespace vorn {
class ConfigStore;
}

namespace vorn::admin {

// The folders and databases of one installation, found from its root: the Administrator
// tables in root/DATA/AD, the shared dictionaries in root/Data/ST and the firms in
// root/DATA/Fnnnnn/ST.
class Installation
{
public:
    explicit Installation(const QString& root);
    // The installation the registry names (RootPath of module AD). Fails with a Polish
    // message when the registry has no such entry or the folder is gone.
    static Installation FromRegistry(const ConfigStore& store);

    const QString& root() const { return m_root; }
    QString adminFolder() const;
    QString globalFolder() const;
    QString firmFolder(int firmNumber) const;

    // With create, a missing database is created with its complete schema.
    std::unique_ptr<Database> openAdmin(bool create = false) const;
    std::unique_ptr<Database> openGlobal(bool create = false) const;
    std::unique_ptr<Database> openFirm(int firmNumber, bool create = false) const;

    // The server of an installation whose data lives on one (the Administrator tables' server
    // file); nothing for the embedded databases.
    std::optional<ServerPlacement> serverPlacement() const;

private:
    std::unique_ptr<Database> open(Scope scope, const QString& folder, bool create,
                                   int firmNumber = 0) const;

    QString m_root;
};

} // namespace vorn::admin
