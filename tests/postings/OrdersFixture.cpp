/*
 * Builds the data shared by order tests and the helpers that add to it and read it back. The
 * constructor adds a monthly "PK" numbering, one kind, one place, two assets and the working user.
 * scheme(), planRow() and storedEvent() write rows to the database at once, while newEvent() only
 * adds to the in-memory `events` set, which issueOrder() saves together with the new order's
 * header and lines. IDs come from per-fixture counters, so every helper call gets a fresh ID
 * within one test.
 */
#include "OrdersFixture.h"

#include "store/Database.h"
#include "store/SaveOperation.h"

namespace vorn::test {

// Leaves id and schemeId unset; scheme() fills both when it stores the line.
TemplateLine Template(int event, char amount, const char* debit, const char* credit,
                      double multiplier, const char* description)
{
    TemplateLine l;
    l.event = event;
    l.amount = QLatin1Char(amount);
    l.debitMask = QString::fromUtf8(debit);
    l.creditMask = QString::fromUtf8(credit);
    l.multiplier = multiplier;
    l.descriptionMask = QString::fromUtf8(description);
    return l;
}

// New events are collected in a row set over F00007ST until issueOrder() saves them.
OrdersFixture::OrdersFixture() : events(QStringLiteral("F00007ST"))
{
    // Automatic numbering ('A'), counted per month ('M'), with the fixture's flags for confirming
    // orders; the mask is what gives the number "2003/03/PK/0001" for the first order issued in
    // March.
    numbering(QStringLiteral("PK"), QStringLiteral("$$$$/@@/PK/####"), 1, 'A', 'M', false, true);
    InsertRow(*firm, QStringLiteral("F00017ST"),
              {{"ID", 1}, {"ID_PARENT", -1}, {"NAZWA", "MASZYNY"}, {"NRANALIT", "5"}});
    InsertRow(*firm, QStringLiteral("F00003ST"),
              {{"ID", 1}, {"ID_PARENT", 0}, {"NAZWA", "HALA"}, {"NRANALIT", "12"}});
    const struct
    {
        int id;
        const char* name;
        const char* inventory;
        const char* analytic;
    } assets[] = {{1, "Koparka", "KOP/1", "7"}, {2, "Ciągnik", "CIA/2", "8"}};
    // Both assets share kind 1 and place 1, so their analytics differ only in their own analytic
    // numbers.
    for (const auto& a : assets)
        InsertRow(*firm, QStringLiteral("F00004ST"),
                  {{"ID", a.id},
                   {"OKRESLENIE", QString::fromUtf8(a.name)},
                   {"NUMER_EWID", QString::fromUtf8(a.inventory)},
                   {"NR_ANALIT", QString::fromUtf8(a.analytic)},
                   {"IDRODZ", 1},
                   {"IDUZYT", 1},
                   {"KOD", "P"}});
    // Set after the base constructor, which built the workplace with an empty lock owner.
    workplace.user = LockOwner{QStringLiteral("ANNA"), QStringLiteral("Anna Nowak")};
}

// Takes IDs from the fixture's counters, which start at 1, so the first scheme gets ID 1 and its
// lines get IDs 1, 2 and so on.
qint64 OrdersFixture::scheme(const QString& name, const QList<TemplateLine>& lines)
{
    const qint64 id = m_nextScheme++;
    InsertRow(*firm, QStringLiteral("F00016ST"), {{"ID", id}, {"NAZWA_WZORCA", name}});
    // The loop works on copies, so the caller's list keeps its unset IDs.
    for (TemplateLine l : lines) {
        l.id = m_nextTemplate++;
        l.schemeId = id;
        InsertRow(*firm, QStringLiteral("F00014ST"), l.toRow().values());
    }
    return id;
}

// Builds the event only in `events`; nothing reaches the database until issueOrder() applies the
// changes.
qint64 OrdersFixture::newEvent(int type, qint64 asset, const QDate& date, double kwota1,
                               const QVariantMap& more)
{
    const qint64 id = m_nextEvent++;
    Row e;
    e.set(QStringLiteral("ID"), id);
    e.set(QStringLiteral("ID_SRODKA"), asset);
    e.set(QStringLiteral("TYP"), type);
    e.set(QStringLiteral("DATA1"), date);
    e.set(QStringLiteral("KWOTA1"), kwota1);
    // These are set after the base fields, so a key in `more` replaces the base value of the same
    // name.
    for (auto it = more.constBegin(); it != more.constEnd(); ++it)
        e.set(it.key(), it.value());
    events.append(e);
    return id;
}

qint64 OrdersFixture::storedEvent(int type, qint64 asset, const QDate& date, double kwota1,
                                  const QVariantMap& more)
{
    // Shares m_nextEvent with newEvent(), so stored and unsaved events never get the same ID.
    const qint64 id = m_nextEvent++;
    QVariantMap row{
        {"ID", id}, {"ID_SRODKA", asset}, {"TYP", type}, {"DATA1", date}, {"KWOTA1", kwota1}};
    // QMap::insert of a map overwrites existing keys, so `more` can replace the base values here
    // too.
    row.insert(more);
    InsertRow(*firm, QStringLiteral("F00007ST"), row);
    return id;
}

void OrdersFixture::planRow(qint64 asset, QChar kind, int period, QChar state)
{
    // Every plan row is for 2003 with amount 10.0; only the asset, kind, period and state vary.
    InsertRow(*firm, QStringLiteral("F00006ST"),
              {{"ID", m_nextPlan++},
               {"ID_SRODKA", asset},
               {"ROK", 2003},
               {"MIESIAC", period},
               {"KWOTA", 10.0},
               {"RODZAJ_AMORT", QString(kind)},
               {"UMORZENIE", QString(state)}});
}

QString OrdersFixture::planState(qint64 asset, QChar kind, int period)
{
    return firm
        ->scalar(QStringLiteral("SELECT UMORZENIE FROM F00006ST WHERE ID_SRODKA = :a AND "
                                "RODZAJ_AMORT = :k AND ROK = 2003 AND MIESIAC = :m"),
                 {{"a", asset}, {"k", QString(kind)}, {"m", period}})
        .toString();
}

qint64 OrdersFixture::issueOrder(qint64 schemeId, const QDate& date, int templateCode)
{
    // The draft is built from the unsaved `events` for the given template code, and its proposal
    // supplies the fields that are not set here.
    OrderDraft draft(workplace, OrderSource{&events, nullptr, {templateCode}, date});
    OrderInput in = draft.proposal();
    in.scheme = schemeId;
    in.issueDate = in.postingDate = date;
    // A refusal only records a test failure; the method goes on to save.
    if (draft.Confirm(in) != OrderField::None)
        ADD_FAILURE() << "the order was refused";
    // Saves the new events with the draft's header and lines in one call, which is how events get
    // linked to the order.
    ApplyChanges(*firm, {&events, &draft.headers(), &draft.lines()});
    return draft.id();
}

Row OrdersFixture::storedRow(const QString& table, qint64 id)
{
    // Returns an empty Row when no row has that ID.
    return firm
        ->firstRow(QStringLiteral("SELECT * FROM %1 WHERE ID = :id").arg(table), {{"id", id}})
        .value_or(Row());
}

int OrdersFixture::count(const QString& table, const QString& where)
{
    // Both arguments go into the SQL text as they are; for example count("F00007ST", "LONG2 IS NOT
    // NULL") runs SELECT COUNT(*) FROM F00007ST WHERE LONG2 IS NOT NULL.
    return firm
        ->scalar(QStringLiteral("SELECT COUNT(*) FROM %1%2")
                     .arg(table, where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where))
        .toInt();
}

} // namespace vorn::test
