#pragma once

#include "common/Row.h"
#include "depreciation/KindParameters.h"
#include "operations/OperationDate.h"
#include "operations/OperationRun.h"
#include "postings/AccountingOrders.h"
#include "store/BitSelect.h"

#include <QDate>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

namespace vorn {

class ProgressSink;
struct AssetFacts;
struct Workplace;

namespace placechange {
inline const QString kCaption = QStringLiteral("Zmiana miejsca użytkowania");
inline const QString kDateRefusedSome =
    QStringLiteral("Zmiana miejsca użytkowania dla niektórych środków nie jest możliwa.");
inline const QString kPlaceRefusedSome =
    QStringLiteral("Zmiana miejsca użytkowania dla niektórych środków nie była możliwa.");
inline const QString kSamePlace =
    QStringLiteral("Wybrane miejsce jest miejscem aktualnego użytkowania.");
inline const QString kSamePlaceLine =
    QStringLiteral("- wybrane miejsce jest miejscem aktualnego użytkowania");
inline const QString kNoSuchPlace = QStringLiteral("Nie ma takiego miejsca użytkowania.");
inline const QString kDone = QStringLiteral("Dokonano zmiany miejsca użytkowania.");
} // namespace placechange

struct PlaceChangeOutcome
{
    bool saved = false;
    QList<qint64> moved;  // the assets given the new place, in ID order (to unmark)
    QList<qint64> events; // their type 11 events, in the same order
    std::optional<IssuedOrder> order;
};

// The change of place of use ("Zmiana miejsca użytkowania") of the current asset or of the
// marked ones: right 19, the shared check with a place required and lock "M"; one date for
// all (the date question, tag 0, tested against each asset), then the place chosen. Each
// asset not already there gets a type 11 event from its old place to the new one and the new
// IDUZYT; marked assets refused are listed and the others go on. Everything is saved once,
// with the accounting order offered. The place's history lives only in the events.
class PlaceChange
{
public:
    explicit PlaceChange(Workplace& place, ProgressSink* progress = nullptr);
    ~PlaceChange();

    // The current asset when nothing is marked, else the marked ones: the assets that passed
    // the shared check (locked), in ID order; empty when refused (told).
    QList<qint64> Begin(qint64 current, const QList<qint64>& marked);
    bool single() const { return m_single; }
    const QList<qint64>& assets() const { return m_assets; }

    // The date question (tag 0, with the box of the hand-over protocol) proposing the last
    // operation date; its confirmation runs CheckPlaceChangeDate.
    OperationDateQuestion& dateQuestion() { return *m_date; }
    // The date against the working year and each asset: marked assets refused are listed
    // (and kept out of the change), a single asset's refusal or question is told. True when
    // at least one asset may change its place on that date.
    bool CheckPlaceChangeDate(const QDate& date);

    // The place chosen: the change made and saved. A single asset already there is refused
    // (told) and nothing happens, so another place may be chosen.
    PlaceChangeOutcome ChoosePlace(qint64 placeId);

    // The hand-over protocol: whether it was asked for, and the events it is due for (those
    // saved by this change when asked for). The protocol's printout reads them.
    bool protocolRequested() const { return m_date && m_date->printProtocol(); }
    QList<qint64> handOverEvents() const;

    OperationRun& run() { return m_run; }

private:
    bool checkMarkedDate(const QDate& date);
    bool checkSingleDate(const QDate& date);
    bool checkSingleStart(const AssetFacts& facts, Kind kind, const QDate& date);
    QList<qint64> candidates();
    QList<AssetFacts> movers(qint64 placeId);

    Workplace& m_place;
    OperationRun m_run;
    std::unique_ptr<OperationDateQuestion> m_date;
    QList<qint64> m_assets;
    bool m_single = true;
    Row m_startChanges;    // the single asset's starts of depreciation moved to the date
    TBitSelect m_handOver; // bstProtokolZO
};

} // namespace vorn
