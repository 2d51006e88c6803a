#include "administrator/DemoFirmContent.h"

#include "administrator/SetupMessages.h"
#include "common/Dates.h"
#include "common/Errors.h"
#include "common/UserRights.h"
#include "register/AssetCard.h"
#include "register/AssetCardInput.h"
#include "register/ClassificationVersions.h"
#include "register/TreeNodeEditor.h"
#include "shell/FiscalYears.h"
#include "shell/SessionState.h"
#include "store/Database.h"
#include "store/Tables.h"
#include "store/Workplace.h"

#include <algorithm>
#include <variant>

namespace vorn::admin {

namespace {

// Who enters the demo's assets; his locks go when each card closes.
const QString kDemoEntrant = QStringLiteral("ADMIN");

// The demo's first year is the firm's only one: no user's last year to keep.
class NoLastYear : public LastYearStore
{
public:
    int lastYear() override { return -1; }
    void saveLastYear(int) override {}
};

struct DemoAsset
{
    const char* name;
    const char* inventoryNumber;
    const char* symbol; // present in the shipped classification
    double rate;
    double value;
    // The demo's own nodes, by their place in DemoFirmContent::trees.
    int kind;
    int place;
    int group;
    int acquiredDay; // day of the year
    const char* document;
};

} // namespace

void DemoFirmContent::fill(Database& firm, Database& dictionaries) const
{
    for (const QString& table : {tables::FiscalYears, tables::Assets})
        if (firm.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt() > 0)
            throw VornError(QStringLiteral("Firma zawiera już dane; dane demonstracyjne nie "
                                           "zostały dodane."));
    const FiscalYearContext working = fiscalYear(firm);
    assets(firm, dictionaries, working, trees(firm));
}

FiscalYearContext DemoFirmContent::fiscalYear(Database& firm) const
{
    // Added as "ZAŁÓŻ ROK" adds it, by a user with every right.
    SessionState session;
    session.user.FirmRights = QString(session.user.FirmRights.size(), QLatin1Char('1'));
    SetupMessages messages;
    NoLastYear last;
    FiscalYearService years(firm, session, messages, last);
    const DateRange calendar = YearBounds(m_today);
    if (const auto refusal = years.CreateYear({year(), calendar.first, calendar.last}))
        throw VornError(refusal->message);
    return FiscalYearContext::fromRow(years.years().first());
}

namespace {

// A node added as the editor "GRUPA" adds it under its parent: its identifier from the tree's
// counter.
qint64 addNode(TreeNodeEditor& editor, TreeKind kind, qint64 parent, const DemoNode& node,
               const SetupMessages& messages)
{
    NodeDraft draft = editor.Prepare(kind, NodeEditMode::NewChild, parent);
    draft.name = QString::fromUtf8(node.name);
    draft.description = QString::fromUtf8(node.description);
    draft.analytic = QString::fromLatin1(node.analytic);
    const auto saved = editor.Save(draft);
    if (const auto* refusal = std::get_if<NodeRefusal>(&saved))
        throw VornError(QStringLiteral("%1: %2").arg(draft.name, refusal->message));
    if (std::get<qint64>(saved) == 0)
        messages.failed(draft.name + QLatin1Char(':'));
    return std::get<qint64>(saved);
}

} // namespace

DemoFirmContent::Trees DemoFirmContent::trees(Database& firm) const
{
    // Kinds under the top kinds every firm starts with (FirmStart), with their digit of the
    // accounts: 1 for tangible assets, 2 for intangible ones.
    static const struct
    {
        qint64 top;
        DemoNode node;
    } kinds[] = {
        {1, {"Budynki i lokale", "Budynki i lokale", "1"}},
        {1, {"Maszyny i urządzenia", "Maszyny i urządzenia", "1"}},
        {1, {"Wyposażenie", "Wyposażenie", "1"}},
        {2, {"Licencje i oprogramowanie", "Licencje i oprogramowanie", "2"}},
    };
    static const DemoNode places[] = {{"Biuro", "Biuro", "1"},
                                      {"Magazyn", "Magazyn", "2"},
                                      {"Hala produkcyjna", "Hala produkcyjna", "3"}};
    static const DemoNode groups[] = {{"BIURO", "Wyposażenie biura", ""},
                                      {"MAGAZYN", "Wyposażenie magazynu", ""},
                                      {"NIERUCHOMOŚCI", "Budynki i lokale", ""}};
    SetupMessages messages;
    TreeNodeEditor editor(firm, messages);
    Trees out;
    for (const auto& k : kinds)
        out.kinds << addNode(editor, TreeKind::Kinds, k.top, k.node, messages);
    // Under the roots of places and groups.
    for (const DemoNode& p : places)
        out.places << addNode(editor, TreeKind::Places, 0, p, messages);
    for (const DemoNode& g : groups)
        out.groups << addNode(editor, TreeKind::Groups, 0, g, messages);
    return out;
}

void DemoFirmContent::assets(Database& firm, Database& dictionaries,
                             const FiscalYearContext& working, const Trees& trees) const
{
    static const DemoAsset assets[] = {
        {"Budynek biurowy ul. Polna 5", "ST/0001", "105", 2.5, 850000.00, 0, 0, 2, 10, "AN 125/2"},
        {"Kserokopiarka wielofunkcyjna", "ST/0002", "803", 14.0, 8500.00, 1, 0, 0, 20, "FV 34/01"},
        {"Centrala telefoniczna", "ST/0003", "62", 10.0, 6200.00, 1, 0, 0, 25, "FV 51/01"},
        {"Regały magazynowe", "ST/0004", "809", 20.0, 12400.00, 2, 1, 1, 40, "FV 7/02"},
    };
    SetupMessages messages;
    const AllRights rights;
    Workplace place{firm,   &dictionaries, working, LockOwner{kDemoEntrant, kDemoEntrant},
                    rights, messages};
    for (const DemoAsset& a : assets) {
        // Entered as the user enters an asset on its card, so each passes the card's checks and
        // gets what the card works out (the start of depreciation in the month after acceptance,
        // the rates of its symbol, its purchase document and its group).
        CardOpening opening;
        opening.group = trees.groups.at(a.group);
        // The demo firm works on the classification of 2016.
        opening.classification = ClassificationTable::Kst2016;
        opening.today = m_today;
        auto card = AssetCard::Open(place, opening);
        if (!card)
            messages.failed(QStringLiteral("Nie można wprowadzić środka demonstracyjnego."));
        // Acquired early in the year, never after today.
        const QDate acquired =
            std::min(QDate(working.Year, 1, 1).addDays(a.acquiredDay - 1), m_today);
        const QString name = QString::fromUtf8(a.name);
        const Row given({{"OKRESLENIE", name},
                         {"NUMER_EWID", QString::fromLatin1(a.inventoryNumber)},
                         {"NR_ANALIT", QString::number(card->id())},
                         {"KRST", QString::fromLatin1(a.symbol)},
                         {"DATA_NABYCIA", acquired},
                         {"DATA_PRZYJ", acquired},
                         {"DOWOD_NABYCIA", QString::fromLatin1(a.document)},
                         {"IDUZYT", trees.places.at(a.place)},
                         {"IDRODZ", trees.kinds.at(a.kind)},
                         {"UWAGI", QStringLiteral("Środek demonstracyjny")},
                         // Book and tax alike: linear, monthly, every month.
                         {"WARTOSC_POCZ", a.value},
                         {"STAWKA", a.rate},
                         {"POD_METODA_AMORT", QStringLiteral("L")},
                         {"POD_WARTOSC_POCZ", a.value},
                         {"POD_STAWKA", a.rate}});
        if (const auto refusal = ApplyCardColumns(*card, given))
            throw VornError(QStringLiteral("%1: %2").arg(name, refusal->message));
        const CardSaveResult saved = card->save();
        if (saved.refusal)
            throw VornError(QStringLiteral("%1: %2").arg(name, saved.refusal->message));
        if (!saved.saved)
            messages.failed(name + QLatin1Char(':'));
    }
}

} // namespace vorn::admin
