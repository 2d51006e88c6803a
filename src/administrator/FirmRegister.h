#pragma once

#include "common/FirmIdentity.h"
#include "common/Row.h"
#include "shell/AdministratorTables.h"

#include <QList>
#include <QString>
#include <optional>

namespace vorn::admin {

class Installation;

struct NewFirm
{
    int number = 0; // names the firm folder DATA/Fnnnnn
    QString fullName;
    QString shortName; // the full name when empty
    // The firm's classification table, a name of KstIni ("Tabela 2016" when empty: firms
    // created from now on work on the classification in force since 2018).
    QString classification;
};

// The firms of the installation and their data folders.
class FirmRegister
{
public:
    FirmRegister(const Installation& installation, Database& admin)
        : m_installation(installation), m_admin(admin), m_tables(admin)
    {
    }

    // Adds the firm for this program's module: its folder with its tables (and the data
    // version), and its row, in one write of the Administrator database that also decides
    // whether the number is free. Of several workstations adding one number at once one
    // adds it and the others are refused; a failure leaves no folder it made behind.
    // Returns the firm's ID.
    // With an identity, the firm's identity for the tax office is stored in the same write
    // (see change).
    qint64 add(const NewFirm& firm, const std::optional<FirmIdentity>& identity = std::nullopt);
    // New names of a registered firm, checked as a new firm's (its number stays).
    void rename(int number, const QString& fullName, const QString& shortName);
    // New names and identity for the tax office of a registered firm, in one write. The
    // identity's number and name are the firm's (the number, the full name); it is checked as
    // StoreFirmIdentity checks it, with the names, before anything is written, so a refusal
    // (a bad NIP, a too long name) changes nothing.
    void change(const NewFirm& firm, const FirmIdentity& identity);
    // The parts of add, for a caller that registers more in the same write: the firm's
    // folder and tables, and its row (within the caller's write transaction; nothing when
    // the number is taken).
    void prepareFolder(int number) const;
    std::optional<qint64> registerFirm(const NewFirm& firm);
    // The firm as it is stored: names trimmed and checked. ValidationError naming the field.
    static NewFirm Checked(const NewFirm& firm);

    std::optional<Row> byNumber(int number);
    // The firm of that number; refused with a Polish message when there is none.
    Row require(int number);
    // Firms that use this program's module, by number.
    QList<Row> firmsOfModule();

private:
    const Installation& m_installation;
    Database& m_admin;
    AdministratorTables m_tables;
};

// "Firma o numerze N już istnieje."
QString FirmExistsText(int number);

} // namespace vorn::admin
