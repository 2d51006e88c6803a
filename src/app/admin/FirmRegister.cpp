/*
 * Looks up and adds firms through the Administrator tables. add trims and checks the new firm's
 * number and names, and refuses a number already taken. It then fills the firm's own tables
 * through FirmStart, and only after that records the firm under this program's module.
 */
#include "FirmRegister.h"

#include "FirmStart.h"

#include "Installation.h"
#include "common/Errors.h"
#include "shell/Modules.h"

namespace vorn::admin {

std::optional<Row> FirmRegister::byNumber(int number)
{
    return m_tables.firmByNumber(number);
}

Row FirmRegister::require(int number)
{
    const auto firm = byNumber(number);
    if (!firm)
        throw VornError(QStringLiteral("Nie znaleziono firmy o numerze %1.").arg(number));
    return *firm;
}

QList<Row> FirmRegister::firmsOfModule()
{
    return m_tables.firmsOfModule(ModuleST, FirmOrder::ByNumber);
}

qint64 FirmRegister::add(const NewFirm& firm)
{
    // The five-digit limit matches the firm folder name DATA/Fnnnnn.
    if (firm.number < 1 || firm.number > 99999)
        throw ValidationError(QStringLiteral("Numer firmy musi być liczbą od 1 do 99999."));
    const QString fullName = firm.fullName.trimmed();
    // An empty or blank short name falls back to the first 100 characters of the full name, so it
    // always passes the 100-character check below.
    const QString shortName =
        firm.shortName.trimmed().isEmpty() ? fullName.left(100) : firm.shortName.trimmed();
    if (fullName.isEmpty())
        throw ValidationError(QStringLiteral("Należy podać nazwę firmy."));
    if (fullName.size() > 120)
        throw ValidationError(QStringLiteral("Nazwa pełna firmy może mieć najwyżej 120 znaków."));
    if (shortName.size() > 100)
        throw ValidationError(
            QStringLiteral("Nazwa skrócona firmy może mieć najwyżej 100 znaków."));
    // A duplicate number is refused only after the names have passed, and before any folder or
    // table is touched.
    if (byNumber(firm.number))
        throw VornError(QStringLiteral("Firma o numerze %1 już istnieje.").arg(firm.number));

    // The tables first: a firm the program can choose must have them, with what it needs to
    // be used at once.
    FirmStart::fill(*m_installation.openFirm(firm.number, true));
    // The firm's row is written last, so the firm becomes choosable only once its tables have been
    // filled.
    return m_tables.addFirm(firm.number, fullName, shortName, ModulesOfFirm(ModuleST));
}

} // namespace vorn::admin
