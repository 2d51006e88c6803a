/*
 * Helpers for the asset register's fields and browser: rounding amounts before a row is written,
 * turning stored codes and IDs into display texts, and testing whether an asset is fully
 * depreciated to build its state text. They also read the lock that one user holds on an asset and
 * decide whether the browser's filter panel lets a row through. AcceptAssetRow takes the plan test
 * as a callback, so the database is only queried when the filter settings need it.
 */
#include "register/AssetFields.h"

#include "common/Domain.h"
#include "common/Errors.h"
#include "common/Money.h"
#include "register/ClassificationVersions.h"
#include "store/Database.h"

namespace vorn {

void RoundAssetBeforePost(Row& asset)
{
    // Only non-null columns are rounded, so an unset value stays null instead of becoming 0.
    for (const char* column :
         {"WART_ZAKT", "POD_WARTOSC_ZAKT", "ZAKTUAL_UMORZ", "POD_ZAKTUAL_UMORZ"}) {
        const QString c = QString::fromLatin1(column);
        if (!asset.isNull(c))
            asset.set(c, RoundAmount(2, asset.num(c)));
    }
}

QString MethodName(const QString& code)
{
    if (code == QLatin1String("L"))
        return QStringLiteral("Liniowa");
    if (code == QLatin1String("D"))
        return QStringLiteral("Degresywna");
    if (code == QLatin1String("J"))
        return QStringLiteral("Jednorazowa");
    return {};
}

QString MethodFromText(const QString& text, const QString& current, bool taxMethod)
{
    // An empty text clears the tax method but leaves the book method as it was.
    if (text.isEmpty())
        return taxMethod ? QString() : current;
    // Only the first character is stored, e.g. "Liniowa" becomes "L".
    return text.left(1);
}

QString PlaceName(Database& db, const QVariant& placeId, PlaceView view)
{
    const QString none = view == PlaceView::EditedAsset ? QStringLiteral("brak") : QString();
    // A null ID and ID 0 both mean no place.
    if (placeId.isNull() || placeId.toLongLong() == 0)
        return none;
    const QVariant name = db.scalar(QStringLiteral("SELECT NAZWA FROM F00003ST WHERE ID = :id"),
                                    {{QStringLiteral("id"), placeId.toLongLong()}});
    // An ID with no matching row gets the same text as a missing place: "brak" on the edited
    // asset, empty in the browser.
    return name.isValid() ? name.toString() : none;
}

QString KindName(Database& db, const QVariant& kindId)
{
    if (kindId.isNull())
        return {};
    // A kind ID with no matching row yields an invalid value, whose text is empty.
    return db
        .scalar(QStringLiteral("SELECT NAZWA FROM F00017ST WHERE ID = :id"),
                {{QStringLiteral("id"), kindId.toLongLong()}})
        .toString();
}

QString KstVersionText(const QVariant& version)
{
    if (!version.isNull()) {
        bool ok = false;
        const int v = version.toInt(&ok);
        // A version that is not a number, or a number VersionOfKstVer does not know, falls through
        // to "Nieznana".
        if (const auto known = ok ? VersionOfKstVer(v) : std::nullopt)
            return known->name;
    }
    return QStringLiteral("Nieznana");
}

bool IsFullyDepreciated(double value, double depreciation, double writeDowns, double taxValue,
                        double taxDepreciation, double taxWriteDowns)
{
    // Each amount is rounded before the sum is rounded again. For example, value 100.00 with
    // 60.004 and 40.004 gives 60.00 + 40.00 = 100.00, which matches; adding the raw amounts first
    // would give 100.008, which rounds to 100.01 and does not match.
    const auto r = [](double amount) { return RoundAmount(2, amount); };
    return r(value) == RoundAmount(2, static_cast<long double>(r(depreciation)) + r(writeDowns)) &&
           r(taxValue) ==
               RoundAmount(2, static_cast<long double>(r(taxDepreciation)) + r(taxWriteDowns));
}

bool IsFullyDepreciated(const Row& a)
{
    const auto n = [&](const char* c) { return a.num(QString::fromLatin1(c)); };
    return IsFullyDepreciated(n("WART_ZAKT"), n("ZAKTUAL_UMORZ"), n("ODPISY_AKT"),
                              n("POD_WARTOSC_ZAKT"), n("POD_ZAKTUAL_UMORZ"), n("POD_ODPISY_AKT"));
}

QString AssetStateText(const QString& kod, bool fullyDepreciated)
{
    QString text;
    // "P" replaces "U" because it is assigned, not appended. "L" and "S" append, so a fully
    // depreciated asset with KOD "L" gives "U | Z", and an accepted one gives just "P".
    if (fullyDepreciated)
        text = QStringLiteral("U");
    if (kod == QLatin1String("P"))
        text = QStringLiteral("P");
    const auto append = [&](const QString& mark) {
        text = text.isEmpty() ? mark : text + QStringLiteral(" | ") + mark;
    };
    if (kod == QLatin1String("L"))
        append(QStringLiteral("Z"));
    if (kod == QLatin1String("S"))
        append(QStringLiteral("S"));
    return text;
}

QString AssetStateText(const Row& asset)
{
    return AssetStateText(asset.str(QStringLiteral("KOD")), IsFullyDepreciated(asset));
}

QString LockModeText(const QString& code)
{
    // Codes B and P share one text; an unknown code finds no pair and gives an empty text.
    static const QList<QPair<QString, QString>> texts{
        {"A", "Aktualizacja"},
        {"B", "Edycja planów"},
        {"P", "Edycja planów"},
        {"D", "Usuwanie środka"},
        {"E", "Edycja"},
        {"J", "Dokonywane przyjęcie"},
        {"L", "Likwidacja"},
        {"M", "Zmiana miejsca użytkowania"},
        {"S", "Sprzedaż"},
        {"U", "Dokonywane umorzenia"},
        {"X", "Sporządzany wydruk"},
        {"Z", "Zmiana wartości"},
    };
    for (const auto& [c, t] : texts)
        if (c == code)
            return t;
    return {};
}

LockColumns AssetLockColumns(Database& db, qint64 assetId)
{
    // With several lock rows, the one with the lowest ID is shown; no lock row gives two empty
    // columns.
    const auto lock = db.firstRow(
        QStringLiteral("SELECT KOD, NAZWAUZK FROM F00012ST WHERE IDSRODKA = :ids ORDER BY ID"),
        {{QStringLiteral("ids"), assetId}});
    if (!lock)
        return {};
    return {LockModeText(lock->str(QStringLiteral("KOD"))), lock->str(QStringLiteral("NAZWAUZK"))};
}

bool AssetHasPlan(Database& db, qint64 assetId, int fiscalYear)
{
    // Plan events carry their fiscal year in LONG3, so a count above zero means the asset has at
    // least one book or tax plan for that year.
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM F00007ST WHERE ID_SRODKA = :ids AND "
                                    "TYP IN (:book, :tax) AND LONG3 = :rok"),
                     {{QStringLiteral("ids"), assetId},
                      {QStringLiteral("book"), EventType::BookPlan},
                      {QStringLiteral("tax"), EventType::TaxPlan},
                      {QStringLiteral("rok"), fiscalYear}})
               .toInt() > 0;
}

bool AcceptAssetRow(const Row& asset, const AssetFilterSettings& s,
                    const std::function<bool(qint64)>& hasPlan)
{
    // While the browser is closed, every row is accepted without testing anything.
    if (!s.browserOpen)
        return true;
    bool accepted = true;
    // The plan filter applies only when "all" is off, "accepted" is on, and exactly one of
    // withPlans or withoutPlans is set. Assets whose KOD is not "P" always pass it, and hasPlan is
    // called only on this path.
    if (!s.all && s.accepted && !(s.withPlans && s.withoutPlans) &&
        (s.withPlans || s.withoutPlans)) {
        const bool plan = hasPlan(asset.integer(QStringLiteral("ID")));
        const bool notAccepted = asset.str(QStringLiteral("KOD")) != QLatin1String("P");
        accepted = s.withPlans ? (plan || notAccepted) : (!plan || notAccepted);
    }
    // With "Pokazuj umorzone" off, a row is hidden only when both kinds' accumulated depreciation
    // exactly equals their current value; write-downs are not added here.
    if (accepted && !s.showDepreciated)
        accepted =
            asset.num(QStringLiteral("ZAKTUAL_UMORZ")) != asset.num(QStringLiteral("WART_ZAKT")) ||
            asset.num(QStringLiteral("POD_ZAKTUAL_UMORZ")) !=
                asset.num(QStringLiteral("POD_WARTOSC_ZAKT"));
    return accepted;
}

} // namespace vorn
