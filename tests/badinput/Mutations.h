#pragma once

#include <QByteArray>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

namespace vorn::test {

// What a typed value stands for; each kind has its own ways of being wrong.
enum class FieldKind
{
    Date,       // dd-mm-yyyy on the command line
    Amount,     // a sum of money typed as text
    Rate,       // a percentage typed as text
    Id,         // an identifier of a stored row
    Year,       // a fiscal year's number
    Count,      // a small whole number (firm number, start number)
    KindLetter, // B or P
    Symbol,     // a classification symbol
    LookupName, // a name looked up among stored ones (scheme, user)
    Mask,       // a numbering mask
    Rights,     // a list of right numbers
    OutputPath, // a file to write that cannot be written
    Name,       // a one-line name or description typed by the user
};

// Values a user might type that the field must refuse: hand-picked ones first (wrong order
// and separators, impossible days, amounts with more than two decimals, text that means
// something to SQL), then, drawn by the generator, random compositions of the same faults.
// Every value is wrong for its field whatever the stored data; none is empty unless the
// field refuses an empty value too.
class Mutator
{
public:
    explicit Mutator(quint64 seed) : m_random(seed) {}

    QString value(FieldKind kind);
    // The hand-picked values of a kind, for tables run in one go.
    static QStringList fixed(FieldKind kind);

    // A JSON object text made wrong in one way, with the column or word that must be named.
    struct Damaged
    {
        QByteArray text;
        QString names; // a word the refusal must contain
    };
    Damaged json(const QByteArray& valid, const QStringList& numberColumns,
                 const QStringList& textColumns, const QStringList& dateColumns);
    Damaged csv(const QByteArray& header, const QByteArray& row, bool rateColumns);

    int below(int n) { return int(m_random.bounded(n)); }
    template <typename T> const T& pick(const QList<T>& list)
    {
        return list.at(below(int(list.size())));
    }

private:
    QString randomDate();
    QString randomAmount();
    QString randomJunk(int length);
    QRandomGenerator m_random;
};

} // namespace vorn::test
