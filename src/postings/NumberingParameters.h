#pragma once

#include "postings/DocumentNumbering.h"
#include "postings/OrderOffer.h"

#include <QList>
#include <QStringList>
#include <memory>

namespace vorn {

class ProgressSink;
class RowSet;
struct Workplace;

constexpr int kRightNumberingParameters = 51;
inline const QString kDataSaveError = QStringLiteral("Błąd podczas zapisu danych.");
inline const QString kRenumberingDone =
    QStringLiteral("Przenumerowanie dokumentów zostało zakończone.");
inline const QString kPostedDocumentsExist =
    QStringLiteral("Istnieją już zaksięgowane dokumenty tego typu.");

// The field of a numbering row that a refusal puts the user back into.
enum class NumberingField
{
    None,
    StartNumber,
    Mask
};

struct NumberingRefusal
{
    QString kind; // the tab to show: "PK", "OT" or "LT"
    NumberingField field = NumberingField::None;
    QString message; // empty when the user chose to stay (answered No)
};

// The question asked before a kind's documents are renumbered.
QString RenumberQuestion(const QString& kind);

// The checks of the numbering rows before they are saved, in the order "PK", "LT", "OT": a
// first number and a mask, and "@@" in the mask of automatic monthly numbering. The first
// refusal; none when all pass.
std::optional<NumberingRefusal> CheckNumbering(const QList<NumberingRecord>& edited);

// "PARAMETRY NUMERACJI DOKUMENTÓW": the three numbering rows of the firm, and their save.
// A change of a kind's first number, mask or numbering mode renumbers the kind's documents
// of the fiscal year, after asking, in the same transaction that saves the rows: either
// both are kept or neither.
class NumberingParameters
{
public:
    explicit NumberingParameters(Workplace& workplace);
    ~NumberingParameters();

    // Reads the rows "PK", "OT" and "LT" (by NAZWA) in that order, those that exist, as they
    // are now; the save compares with these.
    QList<NumberingRecord> load();
    const QList<NumberingRecord>& shown() const { return m_shown; }

    struct Outcome
    {
        bool saved = false;
        std::optional<NumberingRefusal> refusal;
        QStringList renumbered;
        OrderOfferFlags flags; // of the saved "PK" row
    };
    // The confirm of the dialog with the rows as edited: right 51, the checks, then for each
    // kind whose numbering changed, in the order "PK", "OT", "LT", the refusal when its
    // documents are already posted and the question; then renumbering and rows in one save.
    // Every refusal and failure is told to the user; a failed save ("Błąd podczas zapisu
    // danych.") keeps nothing, and the rows must be loaded again.
    Outcome save(const QList<NumberingRecord>& edited, ProgressSink* progress = nullptr);

private:
    bool postedDocumentsExist(const QString& kind);

    Workplace& m_workplace;
    std::unique_ptr<RowSet> m_rows;
    QList<NumberingRecord> m_shown;
};

} // namespace vorn
