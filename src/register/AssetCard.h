#pragma once

#include "register/AssetCardRules.h"
#include "register/CardLawNotices.h"
#include "register/ClassificationSymbol.h"
#include "register/PurchaseDocuments.h"

#include <QDate>
#include <QSet>
#include <memory>
#include <optional>

namespace vorn {

struct Workplace;

enum class CardMode
{
    New,  // entry of a new asset
    Edit, // the asset under the browser's cursor, locked "E" while the card is open
    View  // shown only: nothing is locked or saved
};

// How the card is opened, as the asset browser (or a command) asks for it.
struct CardOpening
{
    CardMode mode = CardMode::New;
    qint64 assetId = 0; // Edit and View
    // New: the asset under the browser's cursor, copied from; none when its list is empty.
    std::optional<Row> copyFrom;
    // New with an empty list: the place selected in the browser's tree of places.
    std::optional<qint64> place;
    // New: the group selected in the browser's tree of groups; the saved asset joins it.
    std::optional<qint64> group;
    ClassificationTable classification = ClassificationTable::Kst2000;
    QDate today; // null: the system's date
    // New: the identifier is drawn when the card opens. The import of a register draws one
    // block for all its assets instead (assignId).
    bool drawId = true;
};

// The outcome of "&Zapisz".
struct CardSaveResult
{
    bool saved = false;
    std::optional<CardRefusal> refusal; // the save check refused; the card stays open
    // A notice of the tax law the user did not confirm: the field it concerns; the card stays
    // open without a further word.
    QString declined;
};

// The asset card: one asset of the register with its purchase documents and, for a new
// asset, its group, edited as the user does it on TfrmPrzyjecieSrodka. It decides what can
// be edited from the asset's state when it opens, reacts to each field as the user leaves it,
// runs the whole check of "&Zapisz" and saves the asset, its group membership, its purchase
// documents and its data for the control file in one SaveOperation. The window, the command line
// and the import of a register all edit assets through it, so every rule of the card is written
// here once.
class AssetCard
{
public:
    // Opens the card. Without the right to enter (1) or edit (2) assets the user is told
    // "Brak uprawnień" and nothing opens. An asset locked by another user, sold or liquidated
    // opens read-only after telling why. Throws VornError when the asset is missing or its
    // lock cannot be checked.
    static std::unique_ptr<AssetCard> Open(Workplace& workplace, const CardOpening& opening);
    ~AssetCard();
    AssetCard(const AssetCard&) = delete;
    AssetCard& operator=(const AssetCard&) = delete;

    CardMode mode() const { return m_mode; }
    bool readOnly() const { return m_access.readOnly; }
    // "WPROWADZANIE", or the asset's name with " - [EDYCJA]" / " - [PRZEGLĄD]".
    QString caption() const;
    qint64 id() const { return m_state.asset.integer(QStringLiteral("ID")); }
    const Row& asset() const { return m_state.asset; }
    const Row& stored() const { return m_facts.stored; }
    const CardState& state() const { return m_state; }
    const CardAccess& access() const { return m_access; }
    const CardFacts& facts() const { return m_facts; }
    bool taxOn() const { return m_state.taxOn; }
    bool enabled(const QString& column) const;
    // The lists of methods offer "Jednorazowa" unless the initial value was ever changed.
    QStringList methodCodes() const;
    // "Wartość po odpisach :": the kind's current value less its write-downs.
    double valueAfterWriteDowns(Kind kind) const;
    ClassificationTable classification() const { return m_classification; }
    bool changed() const;
    // The whole-life plan of a kind is computed for a method other than one-off, the tax kind
    // only while tax depreciation is on. Its tab is shown when one kind is, and never for a
    // sold or liquidated asset.
    bool globalPlanOf(Kind kind) const;
    bool globalPlanTab() const;
    // The check before the kind's whole-life plan is computed from the card's entries: its
    // message, or none.
    std::optional<QString> globalPlanRefusal(Kind kind) const;

    // Typing into a field, without the field's reaction. A start date typed is the user's:
    // the acceptance date no longer moves it.
    void set(const QString& column, const QVariant& value);
    // Leaving a field: its reaction. The refusal when the field refuses its value (the
    // front end shows it and keeps the focus in the field). On a new asset the start dates
    // the user has not set follow the acceptance date: the first day of the next month.
    std::optional<QString> leave(const QString& column);

    void setMethod(Kind kind, const QString& code);
    void setFrequency(Kind kind, const QString& code);
    void setMonths(Kind kind, int mask);
    // "Bilans Otwarcia": unchecking asks first; false when the user keeps it.
    bool setOpeningBalance(Kind kind, bool on);
    void setOneOffMode(Kind kind, int mode);
    // "Przelicz"; the refusal, or none.
    std::optional<QString> recalculateOneOff(Kind kind);
    // "Amortyzacja Podatkowa": switching it on copies the book column into the tax column.
    void setTaxOn(bool on);
    // A live place of use; throws ValidationError for a place that is not there.
    void choosePlace(qint64 place);
    // A kind chosen: IDRODZ, and RODZ from the kind's top node. Throws ValidationError for a
    // kind that is not there.
    void chooseKind(qint64 kind);
    // A symbol chosen or typed: KRST with its rates; the refusal when it is not in the table.
    std::optional<QString> chooseSymbol(const QString& symbol);
    // Who else uses an inventory number, for a caller that enters many assets at once.
    void setNumberTaken(std::function<bool(const QString&)> taken)
    {
        m_facts.numberTaken = std::move(taken);
    }

    // The asset's data for the tax office's control file (AssetTaxFileColumns), kept beside the
    // register row and saved with it: as stored, with what was set since.
    const Row& taxFile() const { return m_taxFile; }
    // Sets one of them; throws ValidationError for a value out of its list, a column that is
    // not one of them, or a card that cannot be edited.
    void setTaxFile(const QString& column, const QVariant& value);
    // Sets those of `given` (checked together).
    void setTaxFileColumns(const Row& given);

    // "WYBÓR NUMERU DOWODU ZAKUPU".
    const PurchaseDocuments& documents() const { return m_documents; }
    std::optional<QString> addDocument(const QString& number, const QString& remarks);
    std::optional<QString> editDocument(int i, const QString& number, const QString& remarks);
    // "&Usuń": asks; true when removed.
    bool removeDocument(int i);
    // "Wy&bierz".
    void chooseDocument(int i);

    // The save check alone.
    std::optional<CardRefusal> check() const;
    // "&Zapisz": the check, then the notices of the tax law the asset calls for anew (asked,
    // each may be confirmed), then the save. A refusal is returned, not told; a failed save is
    // told, keeps what was typed and leaves the card open. The lock is released once saved.
    CardSaveResult save();
    // "&Anuluj": with unsaved changes asks first; false when the user stays.
    bool cancel();
    // Closes without asking and releases the lock (the card's end, whatever its outcome).
    void close();

    // The register row as the save writes it: months, modes and flags settled, the tax
    // column cleared when switched off, amounts rounded.
    Row savedRow() const;
    void assignId(qint64 id);

private:
    AssetCard(Workplace& workplace, CardMode mode);
    void openNew(const CardOpening& opening);
    void openExisting(const CardOpening& opening);
    void decideAccess();
    void leaveInitialValue();
    void followInitialValue(Kind kind);
    void followAcceptance();
    std::optional<QString> leaveOpeningAmount(Kind kind);
    void releaseLock();
    std::optional<double> maxRateOf(const Row& asset) const;
    std::optional<LawNotice> confirmLawNotices(const Row& saved) const;
    void syncDocument(PurchaseDocuments& documents, const Row& saved);
    Row taxFileChanges() const;

    Workplace& m_workplace;
    CardMode m_mode;
    CardState m_state;
    CardState m_opened; // as the card opened, for the question of unsaved changes
    CardAccess m_access;
    CardFacts m_facts;
    PurchaseDocuments m_documents;
    std::optional<qint64> m_document; // the document matching DOWOD_NABYCIA
    std::optional<qint64> m_group;
    std::optional<Row> m_taxFileStored; // none for a new asset or one without data
    Row m_taxFile;
    Row m_taxFileOpened;
    ClassificationTable m_classification = ClassificationTable::Kst2000;
    QString m_readOnlyReason;
    bool m_locked = false;
    bool m_valueChanged = false; // the asset has a change of initial value
    // The start dates of a new asset that the user has not set: they follow DATA_PRZYJ.
    QSet<QString> m_followingStarts;
};

} // namespace vorn
