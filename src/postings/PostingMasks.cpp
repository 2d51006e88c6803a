/*
 * Fills the account and description masks of template lines with an asset's analytic values
 * through EvaluateMask. PostingAnalytics reads the analytic numbers of all kinds and places once.
 * It then builds AssetAnalytics from an asset row and its event, and takes both places from the
 * event when the event is a change of place.
 */
#include "postings/PostingMasks.h"

#include "common/Domain.h"
#include "postings/MaskEngine.h"
#include "store/Database.h"
#include "store/Tables.h"

namespace vorn {

namespace {

// An account-mask parameter with the other MaskParameter settings left at their defaults.
MaskParameter accountParameter(const char* name, char sign, const QString& value)
{
    MaskParameter p;
    p.name = QString::fromLatin1(name);
    p.sign = QLatin1Char(sign);
    p.value = value;
    return p;
}

// Blank or whitespace-only values become "0".
QString orZero(const QString& value)
{
    const QString v = value.trimmed();
    return v.isEmpty() ? QStringLiteral("0") : v;
}

} // namespace

QString FillAccountMask(const QString& mask, const AssetAnalytics& values)
{
    QList<MaskParameter> parameters{
        accountParameter("Grupa", '$', values.kind),
        accountParameter("Analityka", '#', values.asset),
        accountParameter("MiejsceUztk", '&', values.place),
        accountParameter("NumerEwid", '@', values.inventoryNumber),
    };
    // The % parameter exists only for a change of place; without it, a % in the mask is not
    // replaced.
    if (values.previousPlace)
        parameters << accountParameter("AnalitMiejscaUzytk", '%', *values.previousPlace);
    return EvaluateMask(mask, parameters);
}

QString FillDescriptionMask(const QString& mask, const AssetAnalytics& values)
{
    MaskParameter number;
    number.name = QStringLiteral("NumerEwid");
    number.sign = QLatin1Char('@');
    number.value = values.inventoryNumber;
    number.keep = MaskParameter::Keep::Beginning;
    number.keepWhole = true;
    // The name copies the number's keep settings and differs only in its sign, its value and
    // having no padding.
    MaskParameter name = number;
    name.name = QStringLiteral("Nazwa");
    name.sign = QLatin1Char('#');
    name.value = values.name;
    name.noPadding = true;
    return EvaluateMask(mask, {number, name});
}

// Any @ or # counts, wherever it stands in the mask.
bool AccountMaskHasAssetAnalytics(const QString& mask)
{
    return mask.contains(QLatin1Char('@')) || mask.contains(QLatin1Char('#'));
}

const QStringList& PostingAnalytics::AssetColumns()
{
    static const QStringList columns{QStringLiteral("IDRODZ"), QStringLiteral("NR_ANALIT"),
                                     QStringLiteral("NUMER_EWID"), QStringLiteral("OKRESLENIE"),
                                     QStringLiteral("IDUZYT")};
    return columns;
}

void PostingAnalytics::load()
{
    // Both tables are read whole on the first call only; later calls reuse the maps.
    if (m_loaded)
        return;
    const auto read = [this](QHash<qint64, QString>& into, const QString& table) {
        for (const Row& r : m_firm.rows(QStringLiteral("SELECT ID, NRANALIT FROM ") + table))
            into.insert(r.integer(QStringLiteral("ID")), r.str(QStringLiteral("NRANALIT")));
    };
    read(m_kinds, tables::Kinds);
    read(m_places, tables::Places);
    m_loaded = true;
}

AssetAnalytics PostingAnalytics::of(const Row& asset, const Row& event)
{
    load();
    const auto analytic = [](const QHash<qint64, QString>& of, qint64 id) {
        // An unknown id gives an empty string from value(), which orZero turns into "0".
        return orZero(of.value(id));
    };
    AssetAnalytics a;
    // A kind that cannot be found gives "0", as a place does; it never borrows the value of
    // the line filled before.
    a.kind = analytic(m_kinds, asset.integer(QStringLiteral("IDRODZ")));
    a.asset = asset.str(QStringLiteral("NR_ANALIT"));
    a.inventoryNumber = asset.str(QStringLiteral("NUMER_EWID"));
    a.name = asset.str(QStringLiteral("OKRESLENIE"));
    a.place = analytic(m_places, asset.integer(QStringLiteral("IDUZYT")));
    if (event.integer(QStringLiteral("TYP")) == EventType::PlaceChange) {
        if (event.isNull(QStringLiteral("LONG4"))) {
            const QString comment = event.str(QStringLiteral("KOMENTARZ"));
            // Fixed 16-character fields: a shorter comment leaves the new place, or both places,
            // blank, and blanks become "0".
            a.previousPlace = orZero(comment.left(16));
            a.place = orZero(comment.mid(16, 16));
        } else {
            // The asset's own place, set above, stays as the new place.
            a.previousPlace = QString::number(event.integer(QStringLiteral("LONG4")));
        }
    }
    return a;
}

} // namespace vorn
