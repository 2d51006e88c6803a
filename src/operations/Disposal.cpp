/*
 * Carries out the liquidation and the sale of one asset. Each starts with Begin, which checks the
 * operation's right and the shared current-asset check and then reads the asset's facts; Confirm
 * dereferences those facts, so it may only follow a Begin that returned true. Confirm runs the
 * shared date checks, prepares any control-file values, marks the asset row with its disposal date
 * and code, writes the event and saves all rows in one save with an accounting order. A
 * liquidation also appends a numbered document whose final number is copied into the event during
 * the save, and in both Confirms locks are released only after a successful save.
 */
#include "operations/Disposal.h"

#include "common/Dates.h"
#include "common/Domain.h"
#include "common/Errors.h"
#include "common/Messages.h"
#include "common/UserRights.h"
#include "operations/EventQueries.h"
#include "operations/EventTypes.h"
#include "operations/EventWriter.h"
#include "operations/OperationChecks.h"
#include "operations/OperationOrder.h"
#include "operations/Preconditions.h"
#include "postings/DocumentNumbering.h"
#include "postings/DocumentSymbols.h"
#include "postings/TemplateCodes.h"
#include "register/AssetTaxFileData.h"
#include "store/Counters.h"
#include "store/RowSet.h"
#include "store/Tables.h"
#include "store/TaxFileTable.h"
#include "store/Workplace.h"

namespace vorn {

namespace {

// The firm right that printAllowed tests before a liquidation document may be printed.
constexpr int kLiquidationPrintRight = 31;

// What a disposal gives for the control file JPK_ST_KR (the columns with a value) goes into
// the asset's row beside its card, in `rows`, saved with the disposal. False when refused
// (told: a code out of its list, a KSeF number not written as KSeF writes it, a firm whose
// tables predate the row).
bool putRemovalData(Workplace& place, qint64 asset,
                    const QList<std::pair<QString, QString>>& values, RowSet& rows)
{
    // Only values that are non-blank after trimming are kept, but each is stored as given,
    // untrimmed.
    Row given;
    for (const auto& [column, value] : values)
        if (!value.trimmed().isEmpty())
            given.set(column, value);
    // With every value blank nothing is checked or written and the disposal goes on, so a firm
    // without the tax-file table is refused only when something was typed.
    if (given.columns().isEmpty())
        return true;
    try {
        CheckTaxFileColumns(given);
        if (!place.firm.hasTable(tables::AssetTaxFileData))
            throw ValidationError(kTaxFileTableMissing);
        // Merges the typed columns with those already stored for the asset into `rows`, which the
        // caller saves together with the disposal.
        PutTaxFileColumns(rows, asset, StoredTaxFileColumns(place.firm, asset), given);
    } catch (const VornError& e) {
        // Any VornError from the column check, the table test or the merge is shown as an error
        // and refuses the disposal before any other row is built.
        place.messages.error(e.message());
        return false;
    }
    return true;
}

// Two of the texts end with a label; CheckDisposalDate appends the formatted date to them.
const DisposalTexts kLiquidationTexts{
    QStringLiteral("Data likwidacji poprzedza daty kolejnych wydarzeń.\r\nData ostatniej "
                   "operacji: "),
    QStringLiteral("Data likwidacji przekracza datę rozpoczęcia amortyzacji księgowej."),
    QStringLiteral("Data likwidacji przekracza datę rozpoczęcia amortyzacji podatkowej."),
    QStringLiteral("Data likwidacji przekracza datę kolejnego planowanego umorzenia.\r\nData "
                   "kolejnego umorzenia : ")};

const DisposalTexts kSaleTexts{
    QStringLiteral("Data sprzedaży poprzedza daty kolejnych wydarzeń.\r\nData ostatniej "
                   "operacji : "),
    QStringLiteral("Data sprzedaży przekracza datę rozpoczęcia amortyzacji księgowej."),
    QStringLiteral("Data sprzedaży przekracza datę rozpoczęcia amortyzacji podatkowej."),
    QStringLiteral("Data sprzedaży przekracza datę kolejnego planowanego umorzenia.\r\nData "
                   "kolejnego umorzenia : ")};

// Shows the text as an error and returns false, so a check can refuse with a single return
// statement.
bool Refuse(Workplace& place, const QString& text)
{
    place.messages.error(text);
    return false;
}

// SkipRest ends the whole date check with success, not just the current kind.
enum class StartTest
{
    Passed,
    SkipRest,
    Refused,
};

// A kind depreciated by a rate that never had a plan may not be disposed of after its start;
// a start not earlier than the date leaves the remaining date tests out.
StartTest CheckStart(const AssetFacts& facts, Kind k, const QDate& date)
{
    const bool planEver = k == Kind::Book ? facts.bookPlanEver : facts.taxPlanEver;
    // A kind that is fully depreciated, one-off, has no positive rate or ever had a plan passes
    // without looking at its start.
    if (facts.fullyDepreciated(k) || facts.method(k) == kMethodOneOff || facts.kind(k).rate <= 0 ||
        planEver)
        return StartTest::Passed;
    const QDate start = facts.start(k);
    // Example: a start in May and a disposal date in April gives SkipRest; a start in March, or no
    // valid start, with an April date gives Refused.
    if (start.isValid() && start >= date)
        return StartTest::SkipRest;
    return StartTest::Refused;
}

QDate ProposedDate(const Workplace& place)
{
    // The last operation date is proposed only when the workplace tracks one and it is valid;
    // otherwise the fiscal year's start date is proposed.
    return place.lastOperationDate && place.lastOperationDate->isValid() ? *place.lastOperationDate
                                                                         : place.year.StartDate;
}

std::optional<AssetFacts> BeginDisposal(Workplace& place, OperationRun& run,
                                        const OperationKind& kind, qint64 asset)
{
    // An empty result means the right or the current-asset check refused and no facts were read.
    if (!run.HasRight(kind.right) || !CheckCurrentAsset(run, asset, kind.check))
        return std::nullopt;
    auto facts = ReadAssetFacts(place.firm, place.year, asset);
    // An asset that passed the checks but cannot be read is a data error, thrown rather than told
    // as a refusal.
    if (!facts)
        throw DataError(
            QStringLiteral("Nie znaleziono środka trwałego o identyfikatorze %1.").arg(asset));
    return facts;
}

// The asset leaves the register with its code and date, and its event is written.
qint64 WriteDisposal(Workplace& place, OperationRun& run, const AssetFacts& facts, int type,
                     const EventDialog& dialog, RowSet& assets, RowSet& events)
{
    // Any type other than liquidation is written as a sale: the DATA_SPRZEDAZY column and code
    // "S".
    const bool liquidation = type == EventType::Liquidation;
    // The row read with the facts is adopted so the date and code are saved as changes to the
    // existing asset row.
    const int i = assets.adopt(facts.row);
    Row changes;
    changes.set(liquidation ? QStringLiteral("DATA_LIKWIDACJI") : QStringLiteral("DATA_SPRZEDAZY"),
                dialog.operationDate);
    changes.set(QStringLiteral("KOD"), liquidation ? QStringLiteral("L") : QStringLiteral("S"));
    assets.update(i, changes);
    Database& firm = place.firm;
    // The plan year is built from the firm's fiscal years, the current year and the operation
    // date.
    const PlanYear year =
        PlanYear::make(run.years().fiscalYears(), place.year.Year, dialog.operationDate);
    EventWriter writer(
        year, EventUser{place.user.identifier, place.user.name},
        [&firm] { return NextNumber(firm, Counter::Events); },
        EventSelections{&run.toPost, nullptr, nullptr, nullptr});
    EventSources sources;
    sources.storedAsset = facts.row;
    // The writer gets the stored asset row and the asset's existing events as its sources.
    sources.assetEvents = AssetEventRows(firm, facts.id);
    return writer.AddEvent(events, assets, facts.id, type, dialog, sources);
}

// The save fixes the document's number, another than the one shown when another workstation
// took that meanwhile: the event names the number the document keeps. Documents are saved
// before events.
void KeepDocumentNumber(RowSet& events, qint64 event, const RowSet& documents, qint64 document)
{
    // Runs during the save and captures `documents` by reference, so that set must outlive the
    // save; it looks the document up by its ID and copies its saved NUMERDOK into the event's
    // DOKUMENT.
    events.completeOnSave([event, &documents, document](Database&, RowSet& set) {
        set.setValue(set.indexOfId(event), QStringLiteral("DOKUMENT"),
                     documents.at(documents.indexOfId(document)).str(QStringLiteral("NUMERDOK")));
    });
}

} // namespace

bool CheckDisposalDate(Workplace& place, OperationRun& run, const AssetFacts& facts,
                       const QDate& date, const DisposalTexts& texts)
{
    // The tests run in this order and the first failure is the only one told.
    if (!date.isValid())
        return Refuse(place, QStringLiteral("Błędna data."));
    if (date < place.year.StartDate || date > place.year.EndDate)
        return Refuse(place, QStringLiteral("Data spoza bieżącego roku obrachunkowego."));
    if (InClosedMonth(place, date))
        return Refuse(place, QStringLiteral("Data z zamkniętego miesiąca."));
    // The date is recorded as the last operation date before the event and start tests, so a date
    // refused by those is still proposed next time.
    if (place.lastOperationDate)
        *place.lastOperationDate = date;
    // The refusal shows the DATA1 of the last row returned.
    const QList<Row> later = MatchingEvents(place.firm, AnyEventAfter(facts.id, date));
    if (!later.isEmpty())
        return Refuse(place,
                      texts.laterEvents + FormatDate(later.last().date(QStringLiteral("DATA1"))));
    for (Kind k : {Kind::Book, Kind::Tax}) {
        // Book is always tested; tax is tested only when the asset has a tax kind, and break
        // suffices because tax comes last.
        if (k == Kind::Tax && !facts.hasTax())
            break;
        const StartTest start = CheckStart(facts, k, date);
        // A SkipRest on the book kind also leaves the tax kind and the next write-off test
        // unchecked.
        if (start == StartTest::SkipRest)
            return true;
        if (start == StartTest::Refused)
            return Refuse(place, k == Kind::Book ? texts.bookStart : texts.taxStart);
    }
    OperationChecks checks(place.firm, run.years(), place.messages);
    // An exceeded next planned write-off refuses with that write-off's date appended.
    const std::optional<QDate> next = checks.NextWriteOffExceeded(facts.id, date);
    if (next)
        return Refuse(place, texts.nextWriteOff + FormatDate(*next));
    return true;
}

// --- liquidation -----------------------------------------------------------------------

Liquidation::Liquidation(Workplace& place) : m_place(place), m_run(place) {}

bool Liquidation::Begin(qint64 asset)
{
    // Each call replaces the stored facts, emptying them when the asset is refused.
    m_facts = BeginDisposal(m_place, m_run, operations::Liquidation, asset);
    return m_facts.has_value();
}

QDate Liquidation::proposedDate() const
{
    return ProposedDate(m_place);
}

bool Liquidation::automaticNumbering() const
{
    const auto numbering = FindNumberingByName(m_place.firm, kLiquidationDocument);
    // False also when no numbering exists for the liquidation document.
    return numbering && numbering->automatic();
}

bool Liquidation::printAllowed() const
{
    return m_place.rights.HasFirmRight(kLiquidationPrintRight);
}

DocumentNumber Liquidation::shownNumber(const QDate& date, qint64 typed) const
{
    if (!date.isValid())
        return {};
    // Manual numbering without a typed number shows nothing.
    if (!automaticNumbering() && typed <= 0)
        return {};
    return FormatDocumentNumber(m_place.firm, m_place.year, kLiquidationDocument, date, typed);
}

// A typed number must be new; an automatic one is fixed by the save, the next one when another
// workstation took the number shown meanwhile.
bool Liquidation::checkNumber(const QString& shown, DisposalOutcome& out)
{
    // The focus is set first, so a refusal leaves it on the number; a pass clears it again.
    out.focus = DisposalField::Number;
    // Only a typed number is tested for uniqueness; an automatic one is settled by the save.
    if (!automaticNumbering() && DocumentNumberExists(m_place.firm, kLiquidationDocument, shown))
        return Refuse(m_place, kDocumentNumberNotUnique);
    out.focus = DisposalField::None;
    return true;
}

DisposalOutcome Liquidation::Confirm(const LiquidationInput& input)
{
    DisposalOutcome out;
    const QDate date = input.date;
    const QString shown = shownNumber(date, input.typedNumber).text;
    // Example: manual numbering with typed number 0 is refused here; an invalid date with
    // automatic numbering passes this test because the date clause is false, and CheckDisposalDate
    // then refuses it with the focus on the date.
    if ((!automaticNumbering() && input.typedNumber <= 0) || (date.isValid() && shown.isEmpty())) {
        out.focus = DisposalField::Number;
        Refuse(m_place, kNoDocumentNumber);
        return out;
    }
    if (!CheckDisposalDate(m_place, m_run, *m_facts, date, kLiquidationTexts)) {
        out.focus = DisposalField::Date;
        return out;
    }
    if (!checkNumber(shown, out))
        return out;
    RowSet taxFile(tables::AssetTaxFileData);
    // The removal reason is checked before any asset, event or document row is built, so a refusal
    // leaves nothing to cancel.
    if (!putRemovalData(m_place, m_facts->id,
                        {{QStringLiteral("PRZYCZYNA_WYKR"), input.removalReason}}, taxFile))
        return out;
    RowSet assets(tables::Assets), events(tables::Events), documents(tables::LiquidationDocuments);
    NewDocument d;
    d.kind = kLiquidationDocument;
    d.issueDate = date;
    d.typedNumber = input.typedNumber;
    // The document is appended before the event is written, so its ID can go into the event
    // dialog.
    const qint64 document = AppendNumberedDocument(m_place.firm, m_place.year, documents, d);
    EventDialog dialog;
    dialog.operationDate = date;
    dialog.document = shown;
    dialog.liquidationDocument = document;
    const qint64 event =
        WriteDisposal(m_place, m_run, *m_facts, EventType::Liquidation, dialog, assets, events);
    KeepDocumentNumber(events, event, documents, document);
    const OperationOrder order{*TemplateCodeOf(EventType::Liquidation),
                               QStringLiteral("Dokonano likwidacji."), date, &events, &assets};
    // Documents come before events in the save list, as KeepDocumentNumber needs.
    const OrderedSave saved = SaveWithOrder(m_run, order, {&assets, &documents, &events, &taxFile});
    // A failed save returns with saved false and the focus on none, and the locks are kept.
    if (!saved.saved)
        return out;
    m_run.ReleaseLocks();
    out.saved = true;
    out.event = event;
    out.document = document;
    // The number is read back after the save because it can differ from the one shown.
    out.documentNumber =
        documents.at(documents.indexOfId(document)).str(QStringLiteral("NUMERDOK"));
    out.order = saved.order;
    // Printing is asked for only when the user ticked it and holds the print right.
    out.printDocument = input.printDocument && printAllowed();
    return out;
}

// --- sale ------------------------------------------------------------------------------

AssetSale::AssetSale(Workplace& place) : m_place(place), m_run(place) {}

bool AssetSale::Begin(qint64 asset)
{
    m_facts = BeginDisposal(m_place, m_run, operations::Sale, asset);
    return m_facts.has_value();
}

QDate AssetSale::proposedDate() const
{
    return ProposedDate(m_place);
}

DisposalOutcome AssetSale::Confirm(const SaleInput& input)
{
    DisposalOutcome out;
    // A sale has no document number to check; the invoice text goes into the event as given, even
    // when empty.
    if (!CheckDisposalDate(m_place, m_run, *m_facts, input.date, kSaleTexts)) {
        out.focus = DisposalField::Date;
        return out;
    }
    RowSet taxFile(tables::AssetTaxFileData);
    // The KSeF number goes through the same column check as the removal reason.
    if (!putRemovalData(m_place, m_facts->id,
                        {{QStringLiteral("PRZYCZYNA_WYKR"), input.removalReason},
                         {QStringLiteral("NR_KSEF"), input.ksefNumber}},
                        taxFile))
        return out;
    RowSet assets(tables::Assets), events(tables::Events);
    EventDialog dialog;
    dialog.operationDate = input.date;
    dialog.document = input.invoice;
    const qint64 event =
        WriteDisposal(m_place, m_run, *m_facts, EventType::Sale, dialog, assets, events);
    const OperationOrder order{*TemplateCodeOf(EventType::Sale),
                               QStringLiteral("Dokonano sprzedaży."), input.date, &events, &assets};
    const OrderedSave saved = SaveWithOrder(m_run, order, {&assets, &events, &taxFile});
    if (!saved.saved)
        return out;
    m_run.ReleaseLocks();
    out.saved = true;
    out.event = event;
    out.order = saved.order;
    return out;
}

} // namespace vorn
