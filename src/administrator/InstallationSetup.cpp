#include "administrator/InstallationSetup.h"

#include "common/Paths.h"
#include "shell/AdministratorLauncher.h"
#include "shell/ConfigStore.h"
#include "shell/MemoryConfigStore.h"
#include "shell/Modules.h"
#include "shell/Registry.h"
#include "store/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vorn {

InstallationSetup::InstallationSetup(ConfigStore& store, QString root)
    : m_store(store), m_root(QDir(root).absolutePath())
{
}

bool InstallationSetup::run(QString* error)
{
    const QStringList folders = {
        JoinPath({m_root, QStringLiteral("DATA"), QStringLiteral("AD")}),
        JoinPath({m_root, QStringLiteral("DATA"), QStringLiteral("ST")}),
        JoinPath({m_root, QStringLiteral("NET")}),
        JoinPath({m_root, QStringLiteral("TEMP")}),
        JoinPath({m_root, QStringLiteral("Profiles")}),
        JoinPath({m_root, QStringLiteral("BIN"), QStringLiteral("AD")}),
    };
    for (const QString& folder : folders) {
        if (!MakeInstallationFolder(folder)) {
            *error = QStringLiteral("Nie można utworzyć katalogu: ") + folder;
            return false;
        }
    }
#ifndef Q_OS_WIN
    // The suite names the shared dictionaries' folder "Data" and the module folders "DATA";
    // on a case-sensitive file system both names lead to one folder, as they do on Windows.
    const QString data = JoinPath({m_root, QStringLiteral("Data")});
    if (!QFileInfo::exists(data) && !QFile::link(QStringLiteral("DATA"), data)) {
        *error = QStringLiteral("Nie można utworzyć katalogu: ") + data;
        return false;
    }
#endif
    // What the registry could not keep would leave an installation no program finds.
    if (!MemoryConfigStore::DescribeInstallation(m_store, m_root) || !describedAsWritten()) {
        *error = QStringLiteral("Nie można zapisać wpisów rejestru systemu; instalacja nie została "
                                "zarejestrowana.");
        return false;
    }
    return true;
}

bool InstallationSetup::describedAsWritten() const
{
    for (int module : {int(ModuleAD), int(ModuleST)})
        if (m_store.read(Hive::LocalMachine, TV2Registry::ModuleKey(module),
                         QStringLiteral("RootPath")) != m_root)
            return false;
    return true;
}

namespace {

// Copies a program into the folder unless it runs from there.
bool copyProgram(const QString& program, const QString& target, QString* error)
{
    if (QFileInfo(target).canonicalFilePath() == QFileInfo(program).canonicalFilePath())
        return true;
    QFile::remove(target);
    if (!QFile::copy(program, target)) {
        *error = QStringLiteral("Nie można skopiować programu do: ") + target;
        return false;
    }
    return true;
}

} // namespace

bool InstallationSetup::installAdministratorTool(const QString& executable, QString* error)
{
    const QString folder = JoinPath({m_root, QStringLiteral("BIN"), QStringLiteral("AD")});
    if (!copyProgram(executable, JoinPath({folder, AdministratorLauncher::ToolFileName()}), error))
        return false;
    // The desktop Administrator, which the program starts, is installed beside the tool.
    const QString desktop =
        JoinPath({QFileInfo(executable).absolutePath(), AdministratorLauncher::ProgramFileName()});
    if (!QFileInfo(desktop).isFile())
        return true;
    return copyProgram(desktop, JoinPath({folder, AdministratorLauncher::ProgramFileName()}),
                       error);
}

} // namespace vorn
