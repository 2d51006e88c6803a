/*
 * Accepts fixed assets into the program, either the one asset the user works on (SingleAcceptance)
 * or a list of marked assets (MarkedAcceptance). Both check the acceptance right and the shared
 * operation check, re-read the asset rows, and refuse assets whose state already shows an
 * acceptance. They then test the chosen date against each asset's acquisition, putting-into-use
 * and depreciation-start dates. AcceptanceWork collects the asset changes, acceptance events and
 * numbered acceptance documents in three RowSets and passes them to SaveWithOrder, so everything
 * is written in one save together with any accounting order. Locks are released only after a
 * successful save.
 */
#include "operations/Acceptance.h"

#include "common/Domain.h"
#include "common/Messages.h"
#include "common/OperationRights.h"
#include "common/UserRights.h"
#include "operations/EventQueries.h"
#include "operations/EventWriter.h"
#include "operations/OperationChecks.h"
#include "operations/OperationOrder.h"
#include "operations/PlanAssets.h"
#include "operations/Preconditions.h"
#include "postings/AccountingOrders.h"
#include "postings/DocumentSymbols.h"
#include "postings/TemplateCodes.h"
#include "store/Counters.h"
#include "store/Database.h"
#include "store/RowSet.h"
#include "store/SaveOperation.h"
#include "store/TableDef.h"
#include "store/Tables.h"
#include "store/Workplace.h"

#include <QHash>
#include <algorithm>

namespace vorn {

namespace {

// The firm right read in SingleAcceptance::Begin; without it issuesDocument is false, so the
// single-asset path writes no acceptance document.
constexpr int kPrintRight = 31;
// Handed to OperationOrder with every acceptance save, single or marked.
const QString kAcceptanceDone = QStringLiteral("Dokonano przyjęcia.");

// True only when the column, trimmed of surrounding spaces, holds exactly "T"; any other value
// counts as no.
bool IsYes(const Row& asset, const char* column)
{
    return asset.str(QString::fromLatin1(column)).trimmed() == QStringLiteral("T");
}

// Counts stored acceptance documents with this NUMERDOK. Callers use it only for typed numbers,
// because automatic numbers are fixed by the save.
bool NumberTaken(Database& firm, const QString& number)
{
    return firm.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE NUMERDOK = :n")
                           .arg(tables::AcceptanceDocuments),
                       {{QStringLiteral("n"), number}})
               .toInt() > 0;
}

// The assets' rows as stored, keyed by ID, read a batch of identifiers at a time.
QHash<qint64, Row> StoredAssets(Database& firm, const QList<qint64>& ids)
{
    QHash<qint64, Row> out;
    // Identifiers are taken in slices of kIdBatch so each IN list stays bounded. For example, if
    // the batch were 500, then 1200 identifiers would give three queries of 500, 500 and 200.
    for (qsizetype from = 0; from < ids.size(); from += kIdBatch) {
        QVariantMap params;
        const QString in = IdParameters(ids.mid(from, kIdBatch), &params);
        // Rows are read with the Assets table definition. An identifier with no stored row gets no
        // entry, and callers must look up with find.
        for (const Row& r :
             firm.rows(QStringLiteral("SELECT * FROM %1 WHERE ID IN (%2)").arg(tables::Assets, in),
                       params, FindTable(tables::Assets)))
            out.insert(r.integer(QStringLiteral("ID")), r);
    }
    return out;
}

// Yields nothing when the row is gone; reload turns that case into a DataError.
std::optional<Row> StoredAsset(Database& firm, qint64 id)
{
    return firm.firstRow(QStringLiteral("SELECT * FROM %1 WHERE ID = :id").arg(tables::Assets),
                         {{QStringLiteral("id"), id}}, FindTable(tables::Assets));
}

// The check before the lock may have read the asset just before another workstation accepted
// it and let its lock go. The row read once the lock is held is the one the save is checked
// against; if it is accepted already, accepting it again would write a second acceptance.
bool AcceptedMeanwhile(const Row& stored)
{
    // KOD holds the asset's state, and kAssetAccepted there means an acceptance is already stored.
    return stored.chr(QStringLiteral("KOD")) == kAssetAccepted;
}

// What one acceptance writes, over one or many assets: the asset rows, their events and the
// acceptance documents, kept until the one save.
class AcceptanceWork
{
public:
    // The writer gets the plan year for this date, the working user, the run's toPost selection as
    // its only selection, and a callback for event numbers. The callback reads m_nextEvent and
    // m_eventsEnd, which are declared before m_writer and so are initialised before it.
    AcceptanceWork(OperationRun& run, const QDate& date)
        : m_run(run), m_date(date),
          m_writer(
              PlanYear::make(run.years().fiscalYears(), run.place().year.Year, date),
              EventUser{run.place().user.identifier, run.place().user.name},
              [this] { return nextEvent(); },
              EventSelections{&run.toPost, nullptr, nullptr, nullptr})
    {
    }

    // The numbers of `count` events drawn in one step; more are drawn one by one.
    void reserveEvents(qint64 count)
    {
        // A zero or negative count reserves nothing, and nextEvent then draws every number singly.
        if (count <= 0)
            return;
        // NextNumbers gives the first of `count` consecutive numbers. For example, 5 events
        // starting at 120 use 120 to 124, and m_eventsEnd becomes 125.
        m_nextEvent = NextNumbers(m_run.firm(), Counter::Events, count);
        m_eventsEnd = m_nextEvent + count;
    }

    // The asset as read when the operation began: a change made meanwhile by another
    // workstation fails the save instead of being overwritten.
    void accept(const Row& stored, const Row& changes, std::optional<qint64> document)
    {
        // This overload reads the asset's stored events itself, one query per asset.
        // MarkedAcceptance uses the other overload to avoid that cost.
        const qint64 id = stored.integer(QStringLiteral("ID"));
        accept(stored, changes, document, AssetEventRows(m_run.firm(), id));
    }
    // The same with the asset's events already read.
    void accept(const Row& stored, const Row& changes, std::optional<qint64> document,
                const QList<Row>& storedEvents)
    {
        const qint64 id = stored.integer(QStringLiteral("ID"));
        // The stored row becomes the set's row at index i, and the edits below are applied to it
        // there.
        const int i = assets.adopt(stored);
        // Starts from the caller's changes, such as moved depreciation starts, and adds the
        // accepted state.
        Row edited = changes;
        edited.set(QStringLiteral("KOD"), QString(kAssetAccepted));
        // Without a document, ID_PRZYJ keeps whatever the caller's changes hold.
        if (document)
            edited.set(QStringLiteral("ID_PRZYJ"), *document);
        assets.update(i, edited);
        // The event gets the acceptance date and document. It also sees the asset and its events
        // as they were read, not as edited here.
        EventDialog dialog;
        dialog.operationDate = m_date;
        dialog.acceptanceDocument = document;
        EventSources sources;
        sources.storedAsset = stored;
        sources.assetEvents = storedEvents;
        m_writer.AddEvent(events, assets, id, EventType::Acceptance, dialog, sources);
    }

    // Offers the accounting order of the acceptances with a document (the opening balance is
    // never posted) and saves everything with it. An order asked for on the command line that
    // could not be made gives the whole acceptance up.
    OrderedSave save()
    {
        // The order covers the events and asset rows. The documents set is saved alongside but is
        // not passed to the order.
        const OperationOrder order{*TemplateCodeOf(EventType::Acceptance), kAcceptanceDone, m_date,
                                   &events, &assets};
        // One save for assets, events and documents, so either all three are kept or none is.
        return SaveWithOrder(m_run, order, {&assets, &events, &documents});
    }

    // The numbers the documents kept, once saved: NUMERDOK and NUMER by document ID.
    QHash<qint64, std::pair<QString, qint64>> documentNumbers() const
    {
        // Meant to be read after the save, because automatic numbers are set then.
        QHash<qint64, std::pair<QString, qint64>> out;
        for (int i = 0; i < documents.size(); ++i) {
            const Row r = documents.at(i);
            out.insert(r.integer(QStringLiteral("ID")),
                       {r.str(QStringLiteral("NUMERDOK")), r.integer(QStringLiteral("NUMER"))});
        }
        return out;
    }

    // Public because callers append document rows straight into `documents` through
    // AppendNumberedDocument.
    RowSet assets{tables::Assets};
    RowSet events{tables::Events};
    RowSet documents{tables::AcceptanceDocuments};

private:
    // Reserved numbers are used first. Once the reserve is spent, or if none was made, each call
    // draws one number from the Events counter.
    qint64 nextEvent()
    {
        if (m_nextEvent < m_eventsEnd)
            return m_nextEvent++;
        return NextNumber(m_run.firm(), Counter::Events);
    }

    OperationRun& m_run;
    QDate m_date;
    // m_nextEvent to m_eventsEnd is the half-open range of reserved numbers. Both start at 0,
    // which means no reserve.
    qint64 m_nextEvent = 0;
    qint64 m_eventsEnd = 0;
    EventWriter m_writer;
};

} // namespace

QDate ProposedAcceptanceDate(const Row& asset, const FiscalYearContext& year)
{
    const QDate inUse = asset.date(QStringLiteral("DATA_PRZYJ"));
    // The putting-into-use date is used only inside the working fiscal year, with both bounds
    // included.
    if (inUse.isValid() && inUse >= year.StartDate && inUse <= year.EndDate)
        return inUse;
    const QDate book = asset.date(QStringLiteral("POCZ_AMORTYZACJI"));
    // Without tax depreciation the book start is returned even when it is invalid.
    if (!HasTaxDepreciation(asset))
        return book;
    const QDate tax = asset.date(QStringLiteral("POD_POCZ_AMORT"));
    // With no valid book start, the tax start is returned, valid or not.
    if (!book.isValid())
        return tax;
    // The earlier of the two starts. For example, a tax start in January and a book start in March
    // give January.
    return tax.isValid() && tax < book ? tax : book;
}

// --- one asset -------------------------------------------------------------------------

SingleAcceptance::SingleAcceptance(Workplace& place) : m_place(place), m_run(place) {}

SingleAcceptance::~SingleAcceptance() = default;

bool SingleAcceptance::Begin(qint64 asset)
{
    // The right check comes first, so a user without it triggers no asset check and no lock.
    if (!m_run.HasRight(OperationRight::Acceptance))
        return false;
    // From here a lock may be held, which is why the refusal below releases locks before
    // returning.
    if (!CheckCurrentAsset(m_run, asset, operations::Acceptance.check))
        return false;
    m_id = asset;
    // Reads the asset again after the check, so AcceptedMeanwhile sees the state as it is while
    // the lock is held.
    reload();
    if (AcceptedMeanwhile(m_asset)) {
        m_run.messages().information(QStringLiteral("Środek został już przyjęty."));
        m_run.ReleaseLocks();
        return false;
    }
    // The print right and the numbering of the acceptance document are read once per Begin and
    // used by every later Accept.
    m_printAllowed = m_place.rights.HasFirmRight(kPrintRight);
    m_numbering = FindNumberingBySymbol(m_place.firm, kAcceptanceDocument);
    return true;
}

// Throws rather than keep a stale m_asset when the asset has been deleted.
void SingleAcceptance::reload()
{
    const auto row = StoredAsset(m_place.firm, m_id);
    if (!row)
        throw DataError(
            QStringLiteral("Nie znaleziono środka trwałego o identyfikatorze %1.").arg(m_id));
    m_asset = *row;
}

QDate SingleAcceptance::proposedDate() const
{
    return ProposedAcceptanceDate(m_asset, m_place.year);
}

bool SingleAcceptance::documentAllowed() const
{
    // Only the BOB column matters here; MarkedAcceptance::buildRows also looks at BOP.
    return !IsYes(m_asset, "BOB");
}

bool SingleAcceptance::automaticNumbering() const
{
    // When no numbering was found, the number counts as typed.
    return m_numbering && m_numbering->automatic();
}

SingleAcceptance::ShownNumber SingleAcceptance::shownNumber(const QDate& date, qint64 typed) const
{
    // No document or an invalid date gives empty text and 0. Accept treats the empty text as a
    // missing number.
    if (!issuesDocument() || !date.isValid())
        return {};
    const DocumentNumber n =
        FormatDocumentNumber(m_place.firm, m_place.year, kAcceptanceDocument, date, typed);
    return {n.text, n.number};
}

bool SingleAcceptance::CheckDepreciationStart(const QDate& date, Row& changes)
{
    const QDate bookStart = m_asset.date(QStringLiteral("POCZ_AMORTYZACJI"));
    const QDate taxStart = m_asset.date(QStringLiteral("POD_POCZ_AMORT"));
    // A start counts only when it is valid and strictly earlier than the acceptance date; a start
    // on the same day needs no change.
    const bool book = bookStart.isValid() && bookStart < date;
    // The tax start is looked at only for assets with tax depreciation.
    const bool tax = HasTaxDepreciation(m_asset) && taxStart.isValid() && taxStart < date;
    if (!book && !tax)
        return true;
    QString text;
    if (book && tax)
        text =
            QStringLiteral("Daty rozpoczęcia amortyzacji poprzedzają datę przyjęcia środka do "
                           "programu. \r\nCzy zmienić je na datę przyjęcia środka do programu ?");
    else if (tax)
        text = QStringLiteral("Data rozpoczęcia amortyzacji podatkowej poprzedza datę przyjęcia "
                              "środka do programu. \r\nCzy zmienić ją na datę przyjęcia środka do "
                              "programu ?");
    else
        text = QStringLiteral("Data rozpoczęcia amortyzacji księgowej poprzedza datę przyjęcia "
                              "środka do programu. \r\nCzy zmienić ją na datę przyjęcia środka do "
                              "programu ?");
    // Moving a date: No is the default.
    if (!m_place.messages.question(text, DefaultAnswer::No))
        return false;
    // Only the starts that precede the date are moved. For example, a book start before the date
    // and a tax start after it change POCZ_AMORTYZACJI alone.
    if (book)
        changes.set(QStringLiteral("POCZ_AMORTYZACJI"), date);
    if (tax)
        changes.set(QStringLiteral("POD_POCZ_AMORT"), date);
    return true;
}

SingleAcceptance::Outcome SingleAcceptance::Accept(const Input& input)
{
    Outcome out;
    UserMessages& m = m_place.messages;
    const FiscalYearContext& year = m_place.year;
    const QDate date = input.date;
    // Each date refusal reports the error, puts focus on the date field and returns with accepted
    // still false.
    auto refuse = [&](const QString& text) {
        m.error(text);
        out.focus = AcceptanceField::Date;
        return out;
    };
    // Validity is tested first because every later comparison needs a real date.
    if (!date.isValid())
        return refuse(QStringLiteral("Błędna data."));
    if (date < year.StartDate || date > year.EndDate)
        return refuse(QStringLiteral("Data spoza bieżącego roku obrachunkowego."));
    if (date < m_asset.date(QStringLiteral("DATA_NABYCIA")))
        return refuse(QStringLiteral("Data poprzedza datę nabycia."));
    if (InClosedMonth(m_place, date))
        return refuse(QStringLiteral("Data z zamkniętego miesiąca."));
    if (date < m_asset.date(QStringLiteral("DATA_PRZYJ")))
        return refuse(QStringLiteral("Data poprzedza datę przyjęcia do użytkowania."));
    // The date is remembered as the last operation date once it passes the date checks, even if
    // the user then declines or the save fails.
    if (m_place.lastOperationDate)
        *m_place.lastOperationDate = date;
    Row changes;
    // Declining the move of a start ends the acceptance with nothing kept and focus on the date.
    if (!CheckDepreciationStart(date, changes)) {
        out.focus = AcceptanceField::Date;
        return out;
    }
    // The work is created only after all date checks, so a refused date draws no counters.
    AcceptanceWork work(m_run, date);
    std::optional<qint64> document;
    // A document requires both the rights (issuesDocument) and the input's choice; the command
    // line may turn it off.
    if (issuesDocument() && input.withDocument) {
        const ShownNumber shown = shownNumber(date, input.typedNumber);
        if (shown.text.isEmpty()) {
            m.error(kNoDocumentNumber);
            out.focus = AcceptanceField::Number;
            return out;
        }
        // An automatic number is fixed by the save; a typed one must be new.
        if (!automaticNumbering() && NumberTaken(m_place.firm, shown.text)) {
            m.error(kDocumentNumberNotUnique);
            out.focus = AcceptanceField::Number;
            return out;
        }
        NewDocument d;
        d.kind = kAcceptanceDocument;
        d.issueDate = date;
        d.typedNumber = input.typedNumber;
        // Appends the numbered document row to work.documents and returns its ID, which the
        // asset's ID_PRZYJ and the event then refer to.
        document = AppendNumberedDocument(m_place.firm, m_place.year, work.documents, d);
    }
    // m_asset as read in Begin or the last reload is the base the save is checked against.
    work.accept(m_asset, changes, document);
    const OrderedSave saved = work.save();
    // The order requested could not be made. Nothing is kept, the lock stays, and the dialog stays
    // open.
    if (saved.abandoned)
        return out;
    if (!saved.saved) {
        // Another workstation changed the asset: the next try starts from what it stored.
        reload();
        return out;
    }
    // Locks go only on success. Every failure path above keeps them so the user can try again.
    m_run.ReleaseLocks();
    out.accepted = true;
    out.document = document;
    if (document)
        out.documentNumber = work.documentNumbers().value(*document).first;
    // Kept for order() as well as returned.
    out.order = m_order = saved.order;
    return out;
}

// --- marked assets ---------------------------------------------------------------------

MarkedAcceptance::MarkedAcceptance(Workplace& place, ProgressSink* progress)
    : m_place(place), m_run(place, progress)
{
}

MarkedAcceptance::~MarkedAcceptance() = default;

QList<qint64> MarkedAcceptance::Begin(const QList<qint64>& marked)
{
    if (!m_run.HasRight(OperationRight::Acceptance))
        return {};
    // m_passed holds the marked assets that passed the shared check, in the order the check
    // returns them.
    m_passed = CheckMarkedAssets(m_run, marked, operations::Acceptance.check,
                                 operations::Acceptance.progressCaption);
    QDate proposed;
    m_run.ClearLines();
    // One batched read for all passed assets, instead of a query per asset.
    const QHash<qint64, Row> stored = StoredAssets(m_place.firm, m_passed);
    // Iterates over a copy because removeAll below changes m_passed during the loop.
    for (qint64 id : QList<qint64>(m_passed)) {
        const auto row = stored.constFind(id);
        // An asset with no stored row gets no entry in m_assets, so it never reaches the list.
        if (row == stored.cend())
            continue;
        // Already accepted meanwhile: the asset is listed as refused and removed from m_passed.
        if (AcceptedMeanwhile(*row)) {
            m_run.Refuse(id, row->str(QStringLiteral("OKRESLENIE")),
                         QStringLiteral(" - środek został przyjęty"));
            m_passed.removeAll(id);
            continue;
        }
        m_assets << *row;
        const QDate d = ProposedAcceptanceDate(*row, m_place.year);
        // The proposal is the earliest valid date; invalid proposals are ignored. For example,
        // March, January and no date give January.
        if (d.isValid() && (!proposed.isValid() || d < proposed))
            proposed = d;
    }
    m_run.ShowLines(kEventsCaption, kSomeAssetsRefused);
    // Confirming the date question calls CheckMarkedAcceptanceDates. That call must succeed before
    // Accept has any rows.
    m_date = std::make_unique<OperationDateQuestion>(
        m_run, DateDialogTag::Acceptance, proposed,
        [this](const QDate& date) { return CheckMarkedAcceptanceDates(date); });
    return m_passed;
}

bool MarkedAcceptance::CheckMarkedAcceptanceDates(const QDate& date)
{
    // Each date is tried on every asset that passed the shared check: an asset refused by an
    // earlier date may suit a later one.
    m_run.ClearLines();
    // Rebuilt on every try, so only the last confirmed date counts.
    m_accepted.clear();
    for (const Row& a : std::as_const(m_assets)) {
        const qint64 id = a.integer(QStringLiteral("ID"));
        // Clears the asset's error mark before it is retested against this date.
        m_run.errors.Set(int(id), 0);
        QString text;
        // The first failing test gives the refusal text. Unlike the single acceptance, a
        // depreciation start before the date refuses the asset instead of offering to move the
        // start.
        if (date < a.date(QStringLiteral("DATA_NABYCIA")))
            text = QStringLiteral("Data operacji poprzedza datę nabycia");
        else if (date < a.date(QStringLiteral("DATA_PRZYJ")))
            text = QStringLiteral("Data operacji poprzedza datę przyjęcia");
        else if (a.date(QStringLiteral("POCZ_AMORTYZACJI")) < date)
            text = QStringLiteral("Data operacji przekracza datę rozpoczęcia amortyzacji "
                                  "księgowej");
        else if (HasTaxDepreciation(a) && a.date(QStringLiteral("POD_POCZ_AMORT")) < date)
            text = QStringLiteral("Data operacji przekracza datę rozpoczęcia amortyzacji "
                                  "podatkowej");
        if (text.isEmpty()) {
            m_accepted << id;
            continue;
        }
        m_run.Refuse(id, a.str(QStringLiteral("OKRESLENIE")), QStringLiteral(" - ") + text);
    }
    m_run.ShowLines(kAcceptanceCaption, kSomeAssetsRefused);
    // When no asset passes, the date is refused and buildRows is not called, so rows built for any
    // earlier date stay.
    if (m_accepted.isEmpty())
        return false;
    buildRows(date);
    return true;
}

void MarkedAcceptance::buildRows(const QDate& date)
{
    // The numbering is read again for each date, and m_listDate records the date used by
    // SetNumber.
    m_numbering = FindNumberingBySymbol(m_place.firm, kAcceptanceDocument);
    m_listDate = date;
    m_rows.clear();
    // Rows follow m_assets order and take only the assets that passed the date, numbered 1, 2, 3
    // and so on.
    for (const Row& a : std::as_const(m_assets)) {
        const qint64 id = a.integer(QStringLiteral("ID"));
        if (!m_accepted.contains(id))
            continue;
        AcceptanceRow r;
        r.number = int(m_rows.size()) + 1;
        r.asset = id;
        // Names are cut to 40 characters.
        r.name = a.str(QStringLiteral("OKRESLENIE")).left(40);
        // A "T" in BOB or in BOP leaves the row without a document, and kOpeningBalance is shown
        // as its number.
        r.withDocument = !IsYes(a, "BOB") && !IsYes(a, "BOP");
        if (!r.withDocument)
            r.documentNumber = kOpeningBalance;
        m_rows << r;
    }
    // The first document takes the next number of its period (or 0 typed), each later one
    // the number after the one before.
    const DocumentNumber first =
        FormatDocumentNumber(m_place.firm, m_place.year, kAcceptanceDocument, date, 0);
    NumberFrom(first.number);
}

void MarkedAcceptance::NumberFrom(qint64 first)
{
    // Rows without a document use no number. For example, with first 7 and rows with, without and
    // with a document, the numbers are 7 and 8.
    qint64 n = first;
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].withDocument)
            SetNumber(i, n++);
}

bool MarkedAcceptance::automaticNumbering() const
{
    return m_numbering && m_numbering->automatic();
}

void MarkedAcceptance::WithoutDocuments()
{
    // Clears every number field of the rows that had a document. Their documentNumber becomes
    // empty, not kOpeningBalance.
    for (AcceptanceRow& r : m_rows) {
        if (!r.withDocument)
            continue;
        r.withDocument = false;
        r.sequence = 0;
        r.typedNumber.clear();
        r.documentNumber.clear();
    }
}

void MarkedAcceptance::SetNumber(int row, qint64 number)
{
    // Out-of-range rows and rows without a document are ignored.
    if (row < 0 || row >= m_rows.size() || !m_rows[row].withDocument)
        return;
    AcceptanceRow& r = m_rows[row];
    r.sequence = number;
    r.typedNumber = QString::number(number);
    // Text is formatted only when there is a numbering with a mask and a startNumber. Otherwise it
    // stays empty, and CheckDocumentNumbers then refuses.
    r.documentNumber = m_numbering && !m_numbering->mask.isEmpty() && m_numbering->startNumber
                           ? FormatDocumentNumber(m_numbering->mask, m_listDate, number)
                           : QString();
}

bool MarkedAcceptance::CheckDocumentNumbers()
{
    m_run.ClearLines();
    // Counts how often each number occurs among the rows with a document.
    QHash<QString, int> uses;
    bool documents = false;
    for (const AcceptanceRow& r : std::as_const(m_rows))
        if (r.withDocument) {
            documents = true;
            ++uses[r.documentNumber];
        }
    // Any document without a usable numbering stops the check with one error and no list.
    if (documents && (!m_numbering || m_numbering->mask.isEmpty() || !m_numbering->startNumber)) {
        m_place.messages.error(kNoDocumentNumber);
        return false;
    }
    // Automatic numbers are fixed by the save, after those stored meanwhile.
    const bool typed = !automaticNumbering();
    for (const AcceptanceRow& r : std::as_const(m_rows)) {
        if (!r.withDocument)
            continue;
        // Every row that shares a number gets a line. For example, two rows with the same number
        // each get one.
        if (uses.value(r.documentNumber) > 1 ||
            (typed && NumberTaken(m_place.firm, r.documentNumber)))
            m_run.AddLine(r.name + QStringLiteral(" - ") +
                          QStringLiteral("Numer dokumentu musi być unikalny"));
    }
    // Passes only when ShowLines reports that nothing was listed.
    return !m_run.ShowLines(kAcceptanceCaption, kSomeAssetsRefused);
}

bool MarkedAcceptance::Accept()
{
    // Requires a confirmed date and at least one row, which means CheckMarkedAcceptanceDates
    // succeeded.
    if (!m_date || !m_date->confirmed() || m_rows.isEmpty())
        return false;
    if (!CheckDocumentNumbers())
        return false;
    const QDate date = m_date->date();
    AcceptanceWork work(m_run, date);
    // The events' and the documents' identifiers are drawn in one step each, whatever the
    // number of assets.
    work.reserveEvents(m_rows.size());
    // The count sizes the block of document identifiers; a list without documents draws none.
    const qint64 withDocument = std::count_if(
        m_rows.cbegin(), m_rows.cend(), [](const AcceptanceRow& r) { return r.withDocument; });
    qint64 nextDocument =
        withDocument
            ? NextNumbers(m_place.firm, DocumentTableOf(kAcceptanceDocument).counter, withDocument)
            : 0;
    // Events are read in one query for every asset in m_assets, even those not in the list.
    QHash<qint64, int> assetAt; // asset -> index in m_assets
    for (int i = 0; i < m_assets.size(); ++i)
        assetAt.insert(m_assets.at(i).integer(QStringLiteral("ID")), i);
    const QHash<qint64, QList<Row>> storedEvents = AssetsEventRows(m_place.firm, assetAt.keys());
    QHash<int, qint64> documents; // row -> F00010ST.ID
    for (int i = 0; i < m_rows.size(); ++i) {
        const AcceptanceRow& r = m_rows[i];
        std::optional<qint64> document;
        if (r.withDocument) {
            NewDocument d;
            d.kind = kAcceptanceDocument;
            d.issueDate = date;
            // The row's sequence is passed as the typed number.
            d.typedNumber = r.sequence;
            // Identifiers come from the reserved block, one after another.
            d.id = nextDocument++;
            // The numbering read with the assets (CheckDocumentNumbers wants it); the save
            // fixes the numbers by the numbering stored then.
            document =
                AppendNumberedDocument(m_place.firm, m_place.year, work.documents, d, *m_numbering);
            documents.insert(i, *document);
        }
        // No changes are passed, so depreciation starts are never moved in this path; each row is
        // accepted as read in Begin.
        if (const auto at = assetAt.constFind(r.asset); at != assetAt.cend())
            work.accept(m_assets.at(*at), Row(), document, storedEvents.value(r.asset));
    }
    // Set before the save, so it stays even if the save fails.
    if (m_place.lastOperationDate)
        *m_place.lastOperationDate = date;
    const OrderedSave saved = work.save();
    // On failure the rows keep their numbers and the locks stay.
    if (!saved.saved)
        return false;
    m_order = saved.order;
    // The numbers the documents kept.
    const QHash<qint64, std::pair<QString, qint64>> kept = work.documentNumbers();
    // Rows take the numbers the save actually kept, which differ from the shown ones when
    // numbering is automatic.
    for (auto it = documents.constBegin(); it != documents.constEnd(); ++it) {
        AcceptanceRow& r = m_rows[it.key()];
        const std::pair<QString, qint64> number = kept.value(it.value());
        r.documentNumber = number.first;
        r.sequence = number.second;
        r.typedNumber = QString::number(r.sequence);
    }
    m_run.ReleaseLocks();
    return true;
}

} // namespace vorn
