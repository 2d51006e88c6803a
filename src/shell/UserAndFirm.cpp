/*
 * Handles rights strings of '0'/'1' characters and loads the logged-in user and the chosen firm
 * from the administrator database. Module rights are the union of the user's own string and each
 * of his groups' strings. Firm rights are the union of his own and his groups' rows for one module
 * and firm, and LoadFirmRights writes them into a user that LoadUser has already filled. Right
 * checks map numbers 1..255 to string positions and grant any number outside that range.
 */
#include "shell/UserAndFirm.h"

#include "common/Errors.h"
#include "common/Messages.h"
#include "shell/AdministratorTables.h"

namespace vorn {

QString EmptyRights()
{
    return QString(kRightsLength, QLatin1Char('0'));
}

// Positions past a string's end count as '0', and the result always has kRightsLength characters,
// so longer inputs are cut. Example: "10" and "011" give "111" followed by 252 zeros.
QString UniteRights(const QString& a, const QString& b)
{
    QString out = EmptyRights();
    for (int i = 0; i < kRightsLength; ++i) {
        const bool set = (i < a.size() && a.at(i) == QLatin1Char('1')) ||
                         (i < b.size() && b.at(i) == QLatin1Char('1'));
        if (set)
            out[i] = QLatin1Char('1');
    }
    return out;
}

bool RightSet(const QString& rights, int n)
{
    // Numbers outside 1..255 count as granted. Inside that range, right n is character n-1, and a
    // string too short to reach it denies the right.
    if (n < 1 || n > kRightsLength)
        return true;
    return n <= rights.size() && rights.at(n - 1) == QLatin1Char('1');
}

namespace {

bool checkRight(const QString& rights, int n, UserMessages* tell, const QString& code)
{
    if (RightSet(rights, n))
        return true;
    if (tell)
        tell->error(kNoRightsText, code);
    return false;
}

} // namespace

bool TV2User::HasModuleRight(int n, UserMessages* tell) const
{
    return checkRight(ModuleRights, n, tell, kNoModuleRightCode);
}

bool TV2User::HasFirmRight(int n, UserMessages* tell) const
{
    return checkRight(FirmRights, n, tell, kNoFirmRightCode);
}

TV2User LoadUser(Database& ad, qint64 userId, int module)
{
    AdministratorTables tables(ad);
    const auto row = tables.userById(userId);
    if (!row)
        throw DataError(QStringLiteral("Nie znaleziono użytkownika."), QStringLiteral("AD_0004"));
    TV2User user;
    user.ID = row->integer(QStringLiteral("ID"));
    user.Identyfikator = row->str(QStringLiteral("IDENTYFIKATOR")).trimmed();
    user.Nazwa = row->str(QStringLiteral("NAZWA"));
    user.CzyAdmin = row->str(QStringLiteral("CZYADMIN")) == QStringLiteral("T");
    user.Module = module;
    // Uniting with an empty string brings the user's own rights to exactly kRightsLength
    // characters before the group strings are added.
    user.ModuleRights = UniteRights(row->str(QStringLiteral("OPCJEAD")), {});
    for (const QString& rights : tables.groupModuleRights(userId))
        user.ModuleRights = UniteRights(user.ModuleRights, rights);
    return user;
}

void LoadFirmRights(Database& ad, TV2User& user, int module, qint64 firmId)
{
    AdministratorTables tables(ad);
    const QStringList own = tables.userFirmRights(module, firmId, user.ID);
    const QStringList groups = tables.groupFirmRightsOfUser(module, firmId, user.ID);
    user.FirmRights = EmptyRights();
    for (const QString& rights : own + groups)
        user.FirmRights = UniteRights(user.FirmRights, rights);
    // The firm counts as allowed when any row exists, even one whose rights are all '0'.
    user.MayWorkOnFirm = !own.isEmpty() || !groups.isEmpty();
    user.FirmID = firmId;
}

std::optional<TV2Firm> LoadFirm(Database& ad, qint64 firmId)
{
    const auto row = AdministratorTables(ad).firmById(firmId);
    if (!row)
        return std::nullopt;
    TV2Firm firm;
    firm.data = *row;
    // Column names come back in the table's own spelling, upper-cased by the store.
    firm.ID = row->integer(QStringLiteral("ID"));
    firm.Numer = int(row->integer(QStringLiteral("NUMER")));
    firm.Rodzaj = int(row->integer(QStringLiteral("RODZAJ")));
    firm.NazwaPelna = row->str(QStringLiteral("NAZWAPELNA"));
    firm.NazwaSkrocona = row->str(QStringLiteral("NAZWASKROCONA"));
    return firm;
}

} // namespace vorn
