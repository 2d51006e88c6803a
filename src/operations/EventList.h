#pragma once

#include "common/Dates.h"
#include "common/Row.h"

#include <QDate>
#include <QList>
#include <QString>
#include <array>
#include <optional>

class QSettings;

namespace vorn {

class Database;
class UserRights;

constexpr int kRightDeleteEvents = 71;

inline const QString kEventListCaption = QStringLiteral("WYDARZENIA");
inline const QString kNoEventsOfType = QStringLiteral("Brak wydarzeń tego typu");
inline const QString kWrongEventDate = QStringLiteral("Błędna data.");
inline const QString kWrongEventDates = QStringLiteral("Niepoprawny przedział dat wydarzeń.");
inline const QString kWrongEventTypes = QStringLiteral("Niepoprawnie ustalone typy.");
// The "Z" column of a booked order: a ticked box.
inline const QString kBookedMark = QString(QChar(0x2611));

// The type boxes of the filter "FILTR WYDARZEŃ", in their order, each with the types it lets
// through.
struct EventTypeBox
{
    QString caption;
    QList<int> types;
};
constexpr int kEventTypeBoxCount = 11;
const std::array<EventTypeBox, kEventTypeBoxCount>& EventTypeBoxes();

// The filter as the dialog shows it: each group "wszystkie" or restricted.
struct EventListFilter
{
    bool allDates = true;
    QDate from;
    QDate to;
    bool allTypes = true;
    std::array<bool, kEventTypeBoxCount> types{};
    bool allAssets = true;
    qint64 asset = 0;
    QString assetName; // shown beside the choice; not part of the condition
};

enum class EventFilterField
{
    From,
    To,
    Types
};

struct EventFilterRefusal
{
    QString message;
    EventFilterField field;
};

// The check of "&Zatwierdź": dates first (a missing one, then an inverted range), then the
// types. None when the filter may be applied.
std::optional<EventFilterRefusal> CheckEventListFilter(const EventListFilter& filter);
bool IsFiltered(const EventListFilter& filter);

// One row of the list: the event as stored and what its columns show.
struct EventListEntry
{
    Row event;
    QString assetName;   // "NAZWA ŚRODKA": empty for an asset no longer in the register
    QString text;        // "TYP WYDARZENIA"
    QString orderNumber; // "PK": NUMERDOK of the order of LONG2, for types that are posted
    bool booked = false; // "Z": that order is booked
    qint64 id() const;
    int type() const;
    QDate date() const; // "DATA": DATA1
};

// Whether events of the type are posted by orders (not plans and their corrections).
bool IsPostedType(int type);

// What the list is restricted to, each restriction joined with "and": the asset, DATA1
// within both days inclusive (whatever its time of day), the types.
struct EventListQuery
{
    std::optional<qint64> asset;
    std::optional<DateRange> dates;
    std::optional<QList<int>> types;
};
// The restrictions of the filter: the types of the ticked boxes.
EventListQuery QueryOf(const EventListFilter& filter);

// The events of the query in ID order.
QList<EventListEntry> ReadEventList(Database& firm, const EventListQuery& query = {});

// The grid's row of an entry: ID, Z, NAZWA, TYP, DATA1, PK, and the event's own slots.
Row EventGridRow(const EventListEntry& entry);

// What the window's commands may do now, from the rights, the list, the marks and the
// current event (none in an empty list). The delete and the order need a non-empty list;
// without marks the order is also refused for plans and their corrections, and for an
// acceptance whose document could not be printed (the opening balance). A document is
// printed for an acceptance with its document and for a liquidation.
struct EventCommandStates
{
    bool remove = false;
    bool order = false;
    bool acceptanceDocument = false;
    bool liquidationDocument = false;
};
struct CurrentEvent
{
    int type = 0;
    qint64 long4 = 0;
};
EventCommandStates EventCommandsEnabled(const UserRights& rights, int listed, int marked,
                                        const std::optional<CurrentEvent>& current);

// The filter kept per user and firm (section "FILTRWYDARZEN" of the filters' profile file).
// A filter spoilt in the file lets every event through.
EventListFilter LoadEventListFilter(QSettings& file);
void SaveEventListFilter(QSettings& file, const EventListFilter& filter);

} // namespace vorn
