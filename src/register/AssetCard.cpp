/*
 * Runs one session of the fixed-asset card. Open checks the right for the mode and fills the
 * working state with defaults, with a copy of another asset, or with the stored asset and its
 * events, documents and tax file columns. It then snapshots that state as the opened state, which
 * changed, cancel and close compare with or restore. Edits go through set, which refuses any
 * column decideAccess left disabled; leave applies follow-up rules when a field is left. save
 * checks the card, builds its stored form and writes the asset, group membership, documents and
 * tax file in one ApplyChanges call. In edit mode an operation lock is held until save, close or
 * destruction.
 */
#include "register/AssetCard.h"

#include "common/Dates.h"
#include "common/Domain.h"
#include "common/Errors.h"
#include "common/Messages.h"
#include "common/Money.h"
#include "common/UserRights.h"
#include "register/AssetFields.h"
#include "register/AssetTaxFileData.h"
#include "register/KindClass.h"
#include "register/Trees.h"
#include "store/Counters.h"
#include "store/Database.h"
#include "store/FirmFiscalYears.h"
#include "store/OperationLocks.h"
#include "store/SaveOperation.h"
#include "store/TableDef.h"
#include "store/Tables.h"
#include "store/TaxFileTable.h"
#include "store/Workplace.h"

namespace vorn {

namespace {

// The one-character lock kind used both when taking the edit lock and when releasing it.
const QString kEditLock = QStringLiteral("E");

// Flag columns hold "T" or "N"; the rest of the card tests only for "T", so any other value reads
// as off.
QString yesNo(bool value)
{
    return value ? QStringLiteral("T") : QStringLiteral("N");
}

bool hasEventOfType(const QList<Row>& events, int type)
{
    for (const Row& e : events)
        if (e.integer(QStringLiteral("TYP")) == type)
            return true;
    return false;
}

// True when an event of the type has the given year in LONG3; used for the plan events of the
// working year.
bool planEventInYear(const QList<Row>& events, int type, int year)
{
    for (const Row& e : events)
        if (e.integer(QStringLiteral("TYP")) == type && e.integer(QStringLiteral("LONG3")) == year)
            return true;
    return false;
}

int planType(Kind kind)
{
    return kind == Kind::Book ? EventType::BookPlan : EventType::TaxPlan;
}

// A kind is fully depreciated when the rounded current value equals revalued depreciation plus
// write-downs, each rounded to 2 places first: 1000.00 against 950.00 + 50.00 is true.
bool kindFullyDepreciated(const Row& asset, Kind kind)
{
    const CardKindColumns& c = CardKindColumns::of(kind);
    const auto r = [&](const QString& column) { return RoundAmount(2, asset.num(column)); };
    return r(c.currentValue) ==
           RoundAmount(2, static_cast<long double>(r(c.revalued)) + r(c.writeDowns));
}

} // namespace

AssetCard::AssetCard(Workplace& workplace, CardMode mode) : m_workplace(workplace), m_mode(mode) {}

AssetCard::~AssetCard()
{
    releaseLock();
}

// New needs kRightNewRecord and Edit needs kRightEditRecord; View needs no right. A refused right
// yields null and no card.
std::unique_ptr<AssetCard> AssetCard::Open(Workplace& workplace, const CardOpening& opening)
{
    if (opening.mode == CardMode::New &&
        !workplace.rights.HasFirmRight(kRightNewRecord, &workplace.messages))
        return nullptr;
    if (opening.mode == CardMode::Edit &&
        !workplace.rights.HasFirmRight(kRightEditRecord, &workplace.messages))
        return nullptr;
    std::unique_ptr<AssetCard> card(new AssetCard(workplace, opening.mode));
    card->m_classification = opening.classification;
    card->m_facts.year = workplace.year;
    card->m_facts.fiscalYears = FirmFiscalYears(workplace.firm).fiscalYears();
    AssetCard* self = card.get();
    // Checks whether another asset already has the inventory number, leaving out this card's own
    // ID (-1 is passed as the fallback when it has none). It captures the raw card pointer, so it
    // may run only while the card exists; save runs it again inside the write.
    card->m_facts.numberTaken = [self](const QString& number) {
        return self->m_workplace.firm
                   .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE NUMER_EWID = :n AND "
                                          "ID <> :id")
                               .arg(tables::Assets),
                           {{QStringLiteral("n"), number},
                            {QStringLiteral("id"),
                             self->m_state.asset.integer(QStringLiteral("ID"), -1)}})
                   .toInt() > 0;
    };
    if (opening.mode == CardMode::New)
        card->openNew(opening);
    else
        card->openExisting(opening);
    // The snapshots are taken after opening, so defaults and the values read in do not count as
    // changes.
    card->m_opened = card->m_state;
    card->m_taxFileOpened = card->m_taxFile;
    return card;
}

void AssetCard::openNew(const CardOpening& opening)
{
    // A valid opening date replaces the clock, so the default dates below come from that date.
    const QDate today = opening.today.isValid() ? opening.today : QDate::currentDate();
    // A group named by the opening must exist; otherwise no card is opened, and ValidationError
    // carries the group id.
    if (opening.group &&
        m_workplace.firm
                .scalar(
                    QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ID = :id").arg(tables::Groups),
                    {{QStringLiteral("id"), *opening.group}})
                .toInt() == 0)
        throw ValidationError(cardtext::kNoSuchGroup.arg(*opening.group));
    m_group = opening.group;
    Row& a = m_state.asset;
    // Without drawId the card has no ID until assignId sets it.
    if (opening.drawId)
        a.set(QStringLiteral("ID"), NextNumber(m_workplace.firm, Counter::Assets));
    for (const char* column : {"WARTOSC_POCZ", "WART_ZAKT", "ODPISY_AKT", "DOTYCHCZAS_UMORZ",
                               "ZAKTUAL_UMORZ", "KWOTABOB", "ULGA", "STAWKA", "ODPIS_JEDN"})
        a.set(QString::fromLatin1(column), 0.0);
    a.set(QStringLiteral("WSPOLCZYNNIK"), 1.0);
    a.set(QStringLiteral("ODPIS_JEDN_TRYB"), 0);
    a.set(QStringLiteral("POD_ODPIS_JEDN_TRYB"), 0);
    a.set(QStringLiteral("BOB"), yesNo(false));
    a.set(QStringLiteral("BOP"), yesNo(false));
    a.set(QStringLiteral("MIESIACE_UZYTK"), kAllMonths);
    a.set(QStringLiteral("CZESTOTL_ODPISOW"), QString(kMonthly));
    // All four start columns begin by following the acceptance date; set drops a column from this
    // set once the user enters it, and followAcceptance rewrites only the columns still in it.
    for (const Kind kind : {Kind::Book, Kind::Tax})
        m_followingStarts << CardKindColumns::of(kind).realStart << CardKindColumns::of(kind).start;
    if (!opening.copyFrom) {
        // Depreciation starts on the first day of the next month: today 15 March gives 1 April.
        const QDate nextMonth = MonthBounds(today).last.addDays(1);
        m_state.taxOn = false;
        a.set(QStringLiteral("METODA_AMORT"), QString(kMethodLinear));
        a.set(QStringLiteral("POCZ_AMORTYZACJI"), nextMonth);
        a.set(QStringLiteral("POCZ_AMORT_R"), nextMonth);
        a.set(QStringLiteral("DATA_NABYCIA"), today);
        a.set(QStringLiteral("DATA_PRZYJ"), today);
        a.set(QStringLiteral("NR_ANALIT"), QStringLiteral("0"));
        a.set(QStringLiteral("ILOSC"), 1);
        if (opening.place)
            a.set(QStringLiteral("IDUZYT"), *opening.place);
        decideAccess();
        return;
    }
    // A copy takes the dates, classification, quantity, place, kind and book method columns; the
    // values stay at the zeros set above, so a copied card starts with no values.
    const Row& from = *opening.copyFrom;
    // The symbol keeps the table it was taken from.
    for (const char* column :
         {"DATA_NABYCIA", "DATA_PRZYJ", "NR_ANALIT", "KRST", "KST_VER", "ILOSC", "IDUZYT", "IDRODZ",
          "RODZ", "METODA_AMORT", "CZESTOTL_ODPISOW", "POCZ_AMORTYZACJI"})
        a.set(QString::fromLatin1(column), from.value(QString::fromLatin1(column)));
    a.set(QStringLiteral("POCZ_AMORT_R"), from.value(QStringLiteral("POCZ_AMORTYZACJI")));
    // Tax depreciation is on exactly when the source asset has a tax method; then the tax values
    // are zeroed and only the tax method, frequency and start are copied.
    m_state.taxOn = !from.str(QStringLiteral("POD_METODA_AMORT")).isEmpty();
    if (m_state.taxOn) {
        for (const char* column :
             {"POD_WARTOSC_POCZ", "POD_WARTOSC_ZAKT", "POD_ODPISY_AKT", "POD_DOT_UMORZ",
              "POD_ZAKTUAL_UMORZ", "POD_STAWKA", "KWOTABOP", "POD_ULGA", "POD_ODPIS_JEDN"})
            a.set(QString::fromLatin1(column), 0.0);
        a.set(QStringLiteral("POD_WSPOLCZYNNIK"), 1.0);
        for (const char* column : {"POD_METODA_AMORT", "POD_CZEST_ODPISOW", "POD_POCZ_AMORT"})
            a.set(QString::fromLatin1(column), from.value(QString::fromLatin1(column)));
        a.set(QStringLiteral("POD_POCZ_AMORT_R"), from.value(QStringLiteral("POD_POCZ_AMORT")));
        a.set(QStringLiteral("POD_MIESIACE_UZYTK"), kAllMonths);
    }
    decideAccess();
}

void AssetCard::openExisting(const CardOpening& opening)
{
    Database& db = m_workplace.firm;
    const qint64 id = opening.assetId;
    const auto row =
        db.firstRow(QStringLiteral("SELECT * FROM %1 WHERE ID = :id").arg(tables::Assets),
                    {{QStringLiteral("id"), id}}, FindTable(tables::Assets));
    if (!row)
        throw DataError(cardtext::kNoSuchAsset.arg(id));
    // m_facts.stored keeps the row as it was read; it is the original for the update and the
    // source of the law notices already confirmed.
    m_facts.stored = *row;
    m_state.asset = *row;
    m_facts.events = db.rows(
        QStringLiteral("SELECT * FROM %1 WHERE ID_SRODKA = :id ORDER BY ID").arg(tables::Events),
        {{QStringLiteral("id"), id}}, FindTable(tables::Events));
    m_documents.load(db, id);
    m_taxFileStored = StoredTaxFileColumns(db, id);
    if (m_taxFileStored)
        for (const QString& column : AssetTaxFileColumns())
            m_taxFile.set(column, m_taxFileStored->value(column));
    const QString number = m_state.asset.str(QStringLiteral("DOWOD_NABYCIA"));
    // The acquisition number picks the matching purchase document, if there is one, as the card's
    // document.
    if (const int i = m_documents.indexOfNumber(number); !number.isEmpty() && i >= 0)
        m_document = m_documents.at(i).integer(QStringLiteral("ID"));
    m_state.taxOn = !m_state.asset.str(QStringLiteral("POD_METODA_AMORT")).isEmpty();

    bool readOnly = opening.mode == CardMode::View;
    if (opening.mode == CardMode::Edit) {
        OperationLocks locks(db, m_workplace.user);
        // Only a lock actually taken sets m_locked, so releaseLock releases only a lock this card
        // took. A busy asset opens read-only with that reason.
        if (locks.TryLock(id, kEditLock.at(0)).free()) {
            m_locked = true;
        } else {
            m_workplace.messages.information(cardtext::kUsedByAnother);
            m_readOnlyReason = cardtext::kUsedByAnother;
            readOnly = true;
        }
        const QChar kod = m_state.asset.chr(QStringLiteral("KOD"));
        // A sold or liquidated asset is read-only even when the lock was taken. The first reason
        // found is the one kept, and the lock is given back at once.
        if (kod == kAssetSold || kod == kAssetLiquidated) {
            m_workplace.messages.information(cardtext::kSoldOrLiquidated);
            if (m_readOnlyReason.isEmpty())
                m_readOnlyReason = cardtext::kSoldOrLiquidated;
            readOnly = true;
            releaseLock();
        }
    }
    // An initial value change event takes the one-off method out of the list (see methodCodes).
    m_valueChanged = hasEventOfType(m_facts.events, EventType::InitialValueChange);
    // decideAccess reads m_access.readOnly, so it must be set first.
    m_access.readOnly = readOnly;
    decideAccess();
    // Null write-down and one-off columns read as 0. This happens before Open takes the snapshot,
    // so it does not count as a change.
    for (const char* column : {"ODPISY_AKT", "POD_ODPISY_AKT", "ODPIS_JEDN", "POD_ODPIS_JEDN"})
        if (m_state.asset.isNull(QString::fromLatin1(column)))
            m_state.asset.set(QString::fromLatin1(column), 0.0);
}

void AssetCard::decideAccess()
{
    const QList<Row>& events = m_facts.events;
    const bool accepted = !events.isEmpty();
    const bool readOnly = m_access.readOnly;
    // A read-only card starts with nothing enabled; the flags below still say whether the asset
    // was accepted and which tabs show.
    CardAccess a = readOnly ? CardAccess::none() : CardAccess{};
    a.accepted = accepted;
    a.oneOffMethod = !m_valueChanged;
    a.eventsTab = accepted;
    // Index 0 is book and 1 is tax, as kind == Kind::Tax gives.
    bool plannedInYear[2] = {false, false};
    for (const Kind kind : {Kind::Book, Kind::Tax})
        plannedInYear[kind == Kind::Tax] =
            planEventInYear(events, planType(kind), m_facts.year.Year);
    a.yearPlanTab = plannedInYear[0] || plannedInYear[1];
    // An accepted asset (one with any event) that can be edited loses registration, tax switch,
    // opening balance and place editing; classification needs kRightClassifyAccepted.
    if (accepted && !readOnly) {
        const QList<Row> open = m_workplace.firm.rows(
            QStringLiteral("SELECT DISTINCT RODZAJ_AMORT FROM %1 WHERE ID_SRODKA = :id AND "
                           "UMORZENIE = :u")
                .arg(tables::PlanRows),
            {{QStringLiteral("id"), id()}, {QStringLiteral("u"), QString(kPeriodPlanned)}});
        a.registration = a.taxSwitch = a.openingBalance = a.place = false;
        a.classification = m_workplace.rights.HasFirmRight(kRightClassifyAccepted);
        for (const Kind kind : {Kind::Book, Kind::Tax}) {
            bool pending = false;
            // A kind is pending when a plan row with the planned marker has a RODZAJ_AMORT equal
            // to the kind's character value.
            for (const Row& r : open)
                pending = pending || r.chr(QStringLiteral("RODZAJ_AMORT")).toLatin1() ==
                                         static_cast<char>(kind);
            KindAccess& k = kind == Kind::Book ? a.book : a.tax;
            // Parameters stay editable only with no pending plan row, no plan event in the working
            // year, and the kind not fully depreciated. Start dates also need no plan event of the
            // kind in any year. Values are never editable once the asset is accepted.
            k.parameters = !pending && !plannedInYear[kind == Kind::Tax] &&
                           !kindFullyDepreciated(m_state.asset, kind);
            k.startDates = k.parameters && !hasEventOfType(events, planType(kind));
            k.values = false;
        }
    }
    m_access = a;
}

QString AssetCard::caption() const
{
    if (m_mode == CardMode::New)
        return cardtext::kNewCaption;
    const QString name = m_state.asset.str(QStringLiteral("OKRESLENIE"));
    return name + (readOnly() ? cardtext::kViewSuffix : cardtext::kEditSuffix);
}

bool AssetCard::enabled(const QString& column) const
{
    return FieldEnabled(m_state, m_access, column);
}

QStringList AssetCard::methodCodes() const
{
    QStringList codes{QString(kMethodLinear), QString(kMethodDegressive)};
    // One-off is offered only while no initial value change event exists.
    if (m_access.oneOffMethod)
        codes << QString(kMethodOneOff);
    return codes;
}

bool AssetCard::globalPlanOf(Kind kind) const
{
    // The tax plan needs tax depreciation on; either kind needs a method other than one-off.
    if (kind == Kind::Tax && !m_state.taxOn)
        return false;
    const QString method = m_state.asset.str(CardKindColumns::of(kind).method);
    return !method.isEmpty() && method.at(0) != kMethodOneOff;
}

bool AssetCard::globalPlanTab() const
{
    const QChar kod = m_state.asset.chr(QStringLiteral("KOD"));
    // A sold or liquidated asset shows no global plan tab, whatever its methods.
    if (kod == kAssetSold || kod == kAssetLiquidated)
        return false;
    return globalPlanOf(Kind::Book) || globalPlanOf(Kind::Tax);
}

std::optional<QString> AssetCard::globalPlanRefusal(Kind kind) const
{
    if (auto refusal = GlobalPlanRefusal(m_state, m_access, m_facts, kind))
        return refusal->message;
    return std::nullopt;
}

double AssetCard::valueAfterWriteDowns(Kind kind) const
{
    const CardKindColumns& c = CardKindColumns::of(kind);
    // Current value minus write-downs, subtracted in long double and rounded to 2 places.
    return RoundAmount(2, static_cast<long double>(m_state.asset.num(c.currentValue)) -
                              m_state.asset.num(c.writeDowns));
}

bool AssetCard::changed() const
{
    // Compares the asset columns, the tax switch, the document list and the tax file columns with
    // the snapshot taken at opening or at the last save.
    return !(m_state.asset == m_opened.asset) || m_state.taxOn != m_opened.taxOn ||
           m_documents.hasChanges() || !(m_taxFile == m_taxFileOpened);
}

void AssetCard::setTaxFile(const QString& column, const QVariant& value)
{
    setTaxFileColumns(Row({{column, value}}));
}

void AssetCard::setTaxFileColumns(const Row& given)
{
    // A read-only card refuses with its reason, or with the used-by-another text when no reason
    // was kept.
    if (m_access.readOnly)
        throw ValidationError(m_readOnlyReason.isEmpty() ? cardtext::kUsedByAnother
                                                         : m_readOnlyReason);
    // Every column is checked before any is stored, so one unknown column or one failed check
    // leaves the tax file as it was.
    for (const QString& column : given.columns())
        if (!AssetTaxFileColumns().contains(column))
            throw ValidationError(QStringLiteral("Pole %1 nie może być zmienione.").arg(column));
    CheckTaxFileColumns(given);
    // Values are kept in the form they are stored in, as StoredFormOfTaxFileColumns converts them.
    const Row stored = StoredFormOfTaxFileColumns(given);
    for (const QString& column : stored.columns())
        m_taxFile.set(column, stored.value(column));
}

// The columns set since the card opened, for the save.
Row AssetCard::taxFileChanges() const
{
    Row changes;
    // After a save the snapshot equals the working columns, so this is empty again until the next
    // edit.
    for (const QString& column : m_taxFile.columns())
        if (m_taxFile.value(column) != m_taxFileOpened.value(column))
            changes.set(column, m_taxFile.value(column));
    return changes;
}

void AssetCard::set(const QString& column, const QVariant& value)
{
    if (!enabled(column))
        throw ValidationError(QStringLiteral("Pole %1 nie może być zmienione.").arg(column));
    m_state.asset.set(column, value);
    // A start column the user sets no longer follows the acceptance date; other columns are not in
    // the set, so removing them does nothing.
    m_followingStarts.remove(column);
}

std::optional<QString> AssetCard::leave(const QString& column)
{
    // The typed value is checked first; only an accepted value triggers the follow-up for its
    // column.
    if (auto refusal = EnteredValueRefusal(m_state.asset, column, m_access.accepted))
        return refusal;
    if (column == QLatin1String("WARTOSC_POCZ")) {
        leaveInitialValue();
        return std::nullopt;
    }
    const CardKindColumns& tax = CardKindColumns::of(Kind::Tax);
    // The tax initial value updates only the tax current value, not the book columns.
    if (column == tax.initialValue) {
        followInitialValue(Kind::Tax);
        return std::nullopt;
    }
    if (column == QLatin1String("DATA_PRZYJ")) {
        followAcceptance();
        return std::nullopt;
    }
    // Leaving KRST looks the symbol up; a failed look-up returns its message as the refusal.
    if (column == QLatin1String("KRST"))
        return chooseSymbol(m_state.asset.str(column));
    for (const Kind kind : {Kind::Book, Kind::Tax}) {
        const CardKindColumns& c = CardKindColumns::of(kind);
        if (column == c.coefficient) {
            m_state.asset.set(column, CoefficientOnLeave(m_state.asset.value(column)));
            return std::nullopt;
        }
        // Leaving the opening amount or the relief recomputes both totals of that kind.
        if (column == c.openingAmount || column == c.relief)
            return leaveOpeningAmount(kind);
    }
    return std::nullopt;
}

void AssetCard::leaveInitialValue()
{
    Row& a = m_state.asset;
    const double value = a.num(QStringLiteral("WARTOSC_POCZ"));
    // A zero initial value leaves every other value as it is.
    if (value == 0)
        return;
    followInitialValue(Kind::Book);
    // Only columns still at 0 are filled. An initial value of 5000 with a tax initial value of
    // 4000 typed earlier sets WART_ZAKT to 5000, keeps 4000, and sets the tax current value to
    // 4000 if it was 0.
    for (const char* column : {"WART_ZAKT", "POD_WARTOSC_POCZ"})
        if (a.num(QString::fromLatin1(column)) == 0)
            a.set(QString::fromLatin1(column), value);
    // The tax current value is the tax initial value, typed before or just filled.
    if (a.num(QStringLiteral("POD_WARTOSC_ZAKT")) == 0)
        a.set(QStringLiteral("POD_WARTOSC_ZAKT"), a.value(QStringLiteral("POD_WARTOSC_POCZ")));
}

void AssetCard::followInitialValue(Kind kind)
{
    // Until the asset is accepted its current value is its initial value.
    const CardKindColumns& c = CardKindColumns::of(kind);
    Row& a = m_state.asset;
    // Once the asset is accepted, its current value is left alone.
    if (!m_access.accepted && a.num(c.initialValue) != 0)
        a.set(c.currentValue, a.value(c.initialValue));
}

void AssetCard::followAcceptance()
{
    Row& a = m_state.asset;
    const QDate accepted = a.date(QStringLiteral("DATA_PRZYJ"));
    // An invalid or empty acceptance date changes no start.
    if (!accepted.isValid())
        return;
    // Depreciation starts in the month after the asset is taken into use.
    const QDate nextMonth = MonthBounds(accepted).last.addDays(1);
    // Tax starts follow only while tax depreciation is on.
    QList<Kind> kinds{Kind::Book};
    if (m_state.taxOn)
        kinds << Kind::Tax;
    for (const Kind kind : kinds) {
        const CardKindColumns& c = CardKindColumns::of(kind);
        for (const QString& column : {c.realStart, c.start})
            if (m_followingStarts.contains(column))
                a.set(column, nextMonth);
    }
}

std::optional<QString> AssetCard::leaveOpeningAmount(Kind kind)
{
    const CardKindColumns& c = CardKindColumns::of(kind);
    Row& a = m_state.asset;
    // A refused amount clears both totals to null rather than leaving a stale sum.
    if (auto refusal = OpeningBalanceRefusal(a, kind)) {
        a.setNull(c.accumulated);
        a.setNull(c.revalued);
        return refusal;
    }
    // Opening amount 1200.50 plus relief 300.00 gives 1500.50 for both accumulated and revalued
    // depreciation.
    const double sum =
        RoundAmount(2, static_cast<long double>(a.num(c.openingAmount)) + a.num(c.relief));
    a.set(c.accumulated, sum);
    a.set(c.revalued, sum);
    return std::nullopt;
}

void AssetCard::setMethod(Kind kind, const QString& code)
{
    const CardKindColumns& c = CardKindColumns::of(kind);
    set(c.method, code);
    // set runs first, so a disabled method column throws before anything else changes; the one-off
    // defaults below are written directly, past the enabled check.
    if (code != QString(kMethodOneOff))
        return;
    Row& a = m_state.asset;
    a.set(c.rate, 100.0);
    a.set(c.coefficient, 1.0);
    a.set(c.oneOffAmount, 0.0);
    a.set(c.oneOffMode, 0);
    // With an opening balance, the whole current value counts as already depreciated under
    // one-off.
    if (a.str(c.openingFlag) == QLatin1String("T")) {
        const double value = a.num(c.currentValue);
        a.set(c.accumulated, value);
        a.set(c.revalued, value);
        a.set(c.openingAmount, value);
    }
}

void AssetCard::setFrequency(Kind kind, const QString& code)
{
    set(CardKindColumns::of(kind).frequency, code);
}

void AssetCard::setMonths(Kind kind, int mask)
{
    set(CardKindColumns::of(kind).months, mask & kAllMonths);
}

bool AssetCard::setOpeningBalance(Kind kind, bool on)
{
    const CardKindColumns& c = CardKindColumns::of(kind);
    Row& a = m_state.asset;
    // Switching on under one-off depreciates the whole current value, at rate 100 and coefficient
    // 1.
    if (on) {
        set(c.openingFlag, yesNo(true));
        if (a.chr(c.method) == kMethodOneOff) {
            const double value = a.num(c.currentValue);
            a.set(c.accumulated, value);
            a.set(c.revalued, value);
            a.set(c.openingAmount, value);
            a.set(c.rate, 100.0);
            a.set(c.coefficient, 1.0);
        }
        return true;
    }
    // Already off: there is nothing to drop and no question.
    if (a.str(c.openingFlag) != QLatin1String("T"))
        return true;
    // Declining the question, which defaults to No, keeps the balance and returns false.
    if (!m_workplace.messages.question(CardKindTexts::of(kind).dropOpeningQuestion,
                                       DefaultAnswer::No))
        return false;
    set(c.openingFlag, yesNo(false));
    for (const QString& column : {c.openingAmount, c.relief, c.accumulated, c.revalued})
        a.set(column, 0.0);
    return true;
}

void AssetCard::setOneOffMode(Kind kind, int mode)
{
    const CardKindColumns& c = CardKindColumns::of(kind);
    set(c.oneOffMode, mode);
    // Mode 0 means no one-off amount, so the amount is cleared.
    if (mode == 0)
        m_state.asset.set(c.oneOffAmount, 0.0);
}

std::optional<QString> AssetCard::recalculateOneOff(Kind kind)
{
    const CardKindColumns& c = CardKindColumns::of(kind);
    // A disabled amount is left as it is, with no refusal.
    if (!enabled(c.oneOffAmount))
        return std::nullopt;
    if (auto refusal = InitialWriteOffRefusal(m_state.asset, kind, m_facts.fiscalYears))
        return refusal;
    m_state.asset.set(c.oneOffAmount,
                      InitialWriteOffAmount(m_state.asset, kind, m_facts.fiscalYears));
    return std::nullopt;
}

void AssetCard::setTaxOn(bool on)
{
    // Needs the tax switch enabled, which decideAccess turns off for accepted editable cards.
    if (!m_access.taxSwitch || m_access.readOnly)
        throw ValidationError(
            QStringLiteral("Amortyzacji podatkowej nie można włączyć ani wyłączyć."));
    // Turning on copies every book column of the kind to its tax column; turning off only clears
    // the flag, and savedRow then nulls the tax columns.
    if (on && !m_state.taxOn) {
        Row& a = m_state.asset;
        const CardKindColumns& book = CardKindColumns::of(Kind::Book);
        const CardKindColumns& tax = CardKindColumns::of(Kind::Tax);
        const QList<QString CardKindColumns::*> copied{
            &CardKindColumns::realStart,    &CardKindColumns::start,
            &CardKindColumns::initialValue, &CardKindColumns::currentValue,
            &CardKindColumns::rate,         &CardKindColumns::coefficient,
            &CardKindColumns::accumulated,  &CardKindColumns::revalued,
            &CardKindColumns::openingFlag,  &CardKindColumns::openingAmount,
            &CardKindColumns::relief,       &CardKindColumns::writeDowns,
            &CardKindColumns::oneOffAmount, &CardKindColumns::oneOffMode,
            &CardKindColumns::method,       &CardKindColumns::frequency,
            &CardKindColumns::months};
        for (const auto member : copied)
            a.set(tax.*member, a.value(book.*member));
        // The tax starts copied are the user's when the book starts were.
        for (const auto member : {&CardKindColumns::realStart, &CardKindColumns::start}) {
            // The tax starts follow the acceptance date exactly when the book starts still do.
            if (m_followingStarts.contains(book.*member))
                m_followingStarts.insert(tax.*member);
            else
                m_followingStarts.remove(tax.*member);
        }
    }
    m_state.taxOn = on;
}

void AssetCard::choosePlace(qint64 place)
{
    // The place must exist in the places tree.
    if (!TreeNode(m_workplace.firm, TreeKind::Places, place))
        throw ValidationError(cardtext::kNoSuchPlace.arg(place));
    set(QStringLiteral("IDUZYT"), place);
}

void AssetCard::chooseKind(qint64 kind)
{
    const bool known =
        m_workplace.firm
            .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ID = :id").arg(tables::Kinds),
                    {{QStringLiteral("id"), kind}})
            .toInt() > 0;
    if (!known)
        throw ValidationError(cardtext::kNoSuchKind.arg(kind));
    set(QStringLiteral("IDRODZ"), kind);
    // RODZ is set only when the kind yields a class; otherwise it keeps its value.
    if (const auto rodz = KindClassOf(m_workplace.firm, kind))
        m_state.asset.set(QStringLiteral("RODZ"), *rodz);
}

namespace {

// Keeps what a look-up would tell the user, so that the card hands it back instead.
class KeptMessages : public UserMessages
{
public:
    // Each kind of message replaces told, so the last text shown wins.
    void error(const QString& text, const QString&) override { told = text; }
    void warning(const QString& text) override { told = text; }
    void information(const QString& text) override { told = text; }
    // Every question is answered no, so a look-up never goes ahead on a yes.
    bool question(const QString&, DefaultAnswer, QuestionIcon) override { return false; }
    void infoWindow(const InfoWindowRequest& request) override { told = request.text; }
    using UserMessages::error;
    QString told;
};

} // namespace

std::optional<QString> AssetCard::chooseSymbol(const QString& symbol)
{
    // Skipping set for an unchanged symbol lets leave("KRST") rerun the look-up without the
    // enabled check.
    if (symbol != m_state.asset.str(QStringLiteral("KRST")))
        set(QStringLiteral("KRST"), symbol);
    // Without the dictionaries no symbol can be looked up at all.
    if (!m_workplace.dictionaries)
        throw DataError(QStringLiteral("Brak dostępu do tabeli KŚT."));
    KeptMessages kept;
    // Success yields no refusal. On failure the last message the look-up gave is returned, which
    // is empty if it gave none.
    if (ApplyClassificationSymbol(*m_workplace.dictionaries, m_classification, m_workplace.firm,
                                  m_state.asset, m_state.taxOn, kept))
        return std::nullopt;
    return kept.told;
}

std::optional<QString> AssetCard::addDocument(const QString& number, const QString& remarks)
{
    // A read-only card ignores the request without telling the user.
    if (m_access.readOnly)
        return std::nullopt;
    // The documents take the card's current ID first, which may have been assigned since opening.
    m_documents.setAsset(id());
    return m_documents.add(m_workplace.firm, number, remarks);
}

std::optional<QString> AssetCard::editDocument(int i, const QString& number, const QString& remarks)
{
    if (m_access.readOnly)
        return std::nullopt;
    const QString old = m_documents.at(i).str(QStringLiteral("NUMER"));
    const qint64 docId = m_documents.at(i).integer(QStringLiteral("ID"));
    if (auto refusal = m_documents.edit(i, number, remarks))
        return refusal;
    // The card's number follows its document, or the save would rename the document back.
    Row& a = m_state.asset;
    // The rename carries over only for the card's own document, and only while the card's number
    // still names it.
    if (m_document == docId && a.str(QStringLiteral("DOWOD_NABYCIA")) == old)
        a.set(QStringLiteral("DOWOD_NABYCIA"), number);
    return std::nullopt;
}

bool AssetCard::removeDocument(int i)
{
    // Declining the question, which defaults to No, keeps the document.
    if (m_access.readOnly ||
        !m_workplace.messages.question(purchasetext::kDeleteQuestion, DefaultAnswer::No))
        return false;
    const Row doc = m_documents.at(i);
    Row& a = m_state.asset;
    // A card number naming the removed document is cleared, and so is the chosen document.
    if (a.str(QStringLiteral("DOWOD_NABYCIA")) == doc.str(QStringLiteral("NUMER")))
        a.set(QStringLiteral("DOWOD_NABYCIA"), QString());
    if (m_document == doc.integer(QStringLiteral("ID")))
        m_document.reset();
    m_documents.remove(i);
    return true;
}

void AssetCard::chooseDocument(int i)
{
    if (m_access.readOnly)
        return;
    m_state.asset.set(QStringLiteral("DOWOD_NABYCIA"),
                      m_documents.at(i).str(QStringLiteral("NUMER")));
    m_document = m_documents.at(i).integer(QStringLiteral("ID"));
}

std::optional<CardRefusal> AssetCard::check() const
{
    return CheckCard(m_state, m_access, m_facts);
}

Row AssetCard::savedRow() const
{
    Row a = m_state.asset;
    QList<Kind> kinds{Kind::Book};
    if (m_state.taxOn)
        kinds << Kind::Tax;
    for (const Kind kind : kinds) {
        const CardKindColumns& c = CardKindColumns::of(kind);
        // Any frequency other than monthly stores all months, whatever mask was set.
        if (a.chr(c.frequency) != kMonthly)
            a.set(c.months, kAllMonths);
        // A one-off amount that rounds to 0 is saved with mode 0.
        if (RoundAmount(2, a.num(c.oneOffAmount)) == 0)
            a.set(c.oneOffMode, 0);
        // Any flag text other than "T" is saved as "N".
        a.set(c.openingFlag, yesNo(a.str(c.openingFlag) == QLatin1String("T")));
    }
    // Without tax depreciation the tax columns are stored empty (null).
    if (!m_state.taxOn)
        for (const char* column : {"POD_POCZ_AMORT", "POD_WARTOSC_POCZ", "POD_WARTOSC_ZAKT",
                                   "POD_STAWKA", "POD_WSPOLCZYNNIK", "POD_METODA_AMORT",
                                   "POD_MIESIACE_UZYTK", "POD_DOT_UMORZ", "POD_ZAKTUAL_UMORZ"})
            a.setNull(QString::fromLatin1(column));
    RoundAssetBeforePost(a);
    return a;
}

void AssetCard::assignId(qint64 id)
{
    m_state.asset.set(QStringLiteral("ID"), id);
    m_documents.setAsset(id);
}

void AssetCard::syncDocument(PurchaseDocuments& documents, const Row& saved)
{
    const QString number = saved.str(QStringLiteral("DOWOD_NABYCIA"));
    // Cases: with no known document, a typed number appends a new document unless one already has
    // that number. A known document whose number matches needs nothing. A cleared number removes
    // the document, and a different number renames it.
    int i = m_document ? documents.indexOfId(*m_document) : -1;
    if (i < 0 && !number.isEmpty()) {
        // A number typed that names a document of the list is that document.
        if (documents.indexOfNumber(number) < 0)
            documents.append(m_workplace.firm, number);
        return;
    }
    if (i < 0 || documents.at(i).str(QStringLiteral("NUMER")) == number)
        return;
    if (number.isEmpty())
        documents.remove(i);
    else
        documents.setNumber(i, number);
}

CardSaveResult AssetCard::save()
{
    // A read-only card refuses on the registration tab, with its reason.
    if (m_access.readOnly)
        return {
            false,
            CardRefusal{m_readOnlyReason.isEmpty() ? cardtext::kUsedByAnother : m_readOnlyReason,
                        {},
                        CardTab::Registration},
            {}};
    if (auto refusal = check())
        return {false, refusal, {}};
    const Row taxChanges = taxFileChanges();
    // A missing tax file table matters only when tax file columns changed.
    if (!taxChanges.columns().isEmpty() && !m_workplace.firm.hasTable(tables::AssetTaxFileData))
        return {false, CardRefusal{kTaxFileTableMissing, {}, CardTab::Registration}, {}};
    const Row saved = savedRow();
    // A declined notice returns no refusal but the field to go back to, and nothing is written.
    if (const auto declined = confirmLawNotices(saved))
        return {false, std::nullopt, declined->field};
    RowSet assets(tables::Assets);
    if (m_mode == CardMode::New)
        assets.append(saved);
    else
        assets.update(assets.adopt(m_facts.stored), saved);
    RowSet members(tables::GroupMembers);
    // Only a new card opened from a group gets a membership row, with a freshly drawn ID.
    if (m_mode == CardMode::New && m_group)
        members.append(
            Row({{QStringLiteral("ID"), NextNumber(m_workplace.firm, Counter::GroupMembers)},
                 {QStringLiteral("ID_S"), id()},
                 {QStringLiteral("ID_G"), *m_group}}));
    // The save works on copies: a failed save cancels them and keeps what was typed here.
    PurchaseDocuments documents = m_documents;
    documents.setAsset(id());
    syncDocument(documents, saved);
    // A new document's identifier is settled by the save.
    const int current = m_document ? documents.indexOfId(*m_document) : -1;
    // The inventory number is checked again inside the write: of two cards saved at once
    // with one number, one keeps it and the other is refused as it would be a moment later.
    bool taken = false;
    const QString number = saved.str(QStringLiteral("NUMER_EWID"));
    assets.completeOnSave([this, number, &taken](Database& db, RowSet&) {
        // Locking the table before counting keeps the check and the write together; the throw
        // aborts the whole ApplyChanges.
        db.lockTable(tables::Assets);
        taken = m_facts.numberTaken && m_facts.numberTaken(number);
        if (taken)
            throw ConflictError(cardtext::kNumberNotUnique);
    });
    RowSet taxFile(tables::AssetTaxFileData);
    PutTaxFileColumns(taxFile, id(), m_taxFileStored, taxChanges);
    try {
        ApplyChanges(m_workplace.firm, {&assets, &members, &documents.rowSet(), &taxFile});
    } catch (const VornError& e) {
        // A number conflict becomes a refusal on NUMER_EWID rather than a save failure message.
        if (taken)
            return {false,
                    CardRefusal{cardtext::kNumberNotUnique, QStringLiteral("NUMER_EWID"),
                                CardTab::Registration},
                    {}};
        ShowSaveFailure(m_workplace.firm, m_workplace.messages, e);
        m_workplace.messages.error(cardtext::kSaveFailed);
        return {false, std::nullopt, {}};
    }
    // Only after success does the card adopt the copies, the stored tax row and the saved row as
    // its new opened state.
    if (current >= 0)
        m_document = documents.at(current).integer(QStringLiteral("ID"));
    m_documents = documents;
    if (!taxFile.isEmpty())
        m_taxFileStored = taxFile.at(0);
    m_taxFileOpened = m_taxFile;
    m_state.asset = saved;
    m_facts.stored = saved;
    m_opened = m_state;
    // The edit lock is given back after a successful save.
    releaseLock();
    return {true, std::nullopt, {}};
}

std::optional<double> AssetCard::maxRateOf(const Row& asset) const
{
    // No dictionaries or no symbol means no limit.
    const QString symbol = asset.str(QStringLiteral("KRST")).trimmed();
    if (!m_workplace.dictionaries || symbol.isEmpty())
        return std::nullopt;
    // The symbol is looked up in the table it was taken from.
    ClassificationTable table = m_classification;
    // A KST_VER that names a version chooses that version's table over the card's classification.
    if (const auto version =
            VersionOfKstVer(static_cast<int>(asset.integer(QStringLiteral("KST_VER")))))
        table = version->id;
    return SymbolMaxRate(*m_workplace.dictionaries, table, symbol);
}

std::optional<LawNotice> AssetCard::confirmLawNotices(const Row& saved) const
{
    const QList<LawNotice> now = LawNotices(saved, m_state.taxOn, maxRateOf(saved));
    // What the asset was saved with before has been confirmed then.
    QList<LawNotice> before;
    // A new asset passes an empty list of earlier notices.
    if (m_mode != CardMode::New) {
        const Row& stored = m_facts.stored;
        before = LawNotices(stored, !stored.str(QStringLiteral("POD_METODA_AMORT")).isEmpty(),
                            maxRateOf(stored));
    }
    return ConfirmLawNotices(m_workplace.messages, now, before);
}

bool AssetCard::cancel()
{
    // Only an editable card with changes asks. Declining, which defaults to No, keeps the card
    // open and returns false.
    if (!m_access.readOnly && changed() &&
        !m_workplace.messages.question(kUnsavedDataQuestion, DefaultAnswer::No))
        return false;
    close();
    return true;
}

void AssetCard::close()
{
    // Throws away unsaved edits by restoring the opened snapshot.
    m_state = m_opened;
    m_taxFile = m_taxFileOpened;
    releaseLock();
}

void AssetCard::releaseLock()
{
    if (!m_locked)
        return;
    // The flag is cleared before releasing, so close, save and the destructor together release at
    // most once.
    m_locked = false;
    OperationLocks(m_workplace.firm, m_workplace.user)
        .ReleaseLocks(id(), kEditLock.at(0), m_workplace.messages);
}

} // namespace vorn
