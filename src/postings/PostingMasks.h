#pragma once

#include "common/Row.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

namespace vorn {

class Database;

// What the account and description masks of a template line take from the asset of an
// event. Analytic numbers that cannot be found are "0".
struct AssetAnalytics
{
    QString kind = QStringLiteral("0");  // $: NRANALIT of the asset's kind
    QString asset;                       // #: the asset's NR_ANALIT
    QString place = QStringLiteral("0"); // &: NRANALIT of the place (the new one for a move)
    QString inventoryNumber;             // @: NUMER_EWID
    QString name;                        // OKRESLENIE, "#" of a description
    // %: the previous place of a change of place; none for any other event, and "%" then
    // stays as text.
    std::optional<QString> previousPlace;
};

// "401-$$$-###" with kind 5 and asset 12 gives "401-005-012": each run is cut to its length
// keeping the end, and padded on the left with "0".
QString FillAccountMask(const QString& mask, const AssetAnalytics& values);

// "@" is the inventory number and "#" the name, both whole: "Umorzenie środka #" gives the
// whole name after the text.
QString FillDescriptionMask(const QString& mask, const AssetAnalytics& values);

// True when an account mask names analytics of the asset itself ("@" or "#"): an order line
// filled from it is marked (INFO1).
bool AccountMaskHasAssetAnalytics(const QString& mask);

// Reads the analytics of an event's asset from the firm's kinds and places, which it keeps
// once read (one reader for one order).
class PostingAnalytics
{
public:
    explicit PostingAnalytics(Database& firm) : m_firm(firm) {}

    // The columns of the asset row that `of` reads: whoever hands it an asset hands at least
    // these, so that the lines of an order never depend on how much of the row was read.
    static const QStringList& AssetColumns();

    // The asset row (F00004ST) and its event (F00007ST; an empty row: no event). A change of
    // place (type 11) takes both places from the event: without LONG4, from the first and
    // the second 16 characters of KOMENTARZ; with LONG4, the previous one is LONG4 and the
    // new one the asset's place.
    AssetAnalytics of(const Row& asset, const Row& event);

private:
    void load();

    Database& m_firm;
    QHash<qint64, QString> m_kinds;
    QHash<qint64, QString> m_places;
    bool m_loaded = false;
};

} // namespace vorn
