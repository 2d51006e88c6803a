#pragma once

#include "depreciation/KindParameters.h"
#include "reports/ChangeStatementLines.h"

#include <QList>
#include <QString>

namespace vorn {

class ProgressSink;
struct Workplace;

inline const QString kNoAssetsInGroupsText =
    QStringLiteral("Brak środków trwałych we wskazanych grupach.");

// One line of "ZESTAWIENIE ZMIAN WARTOŚCI ŚRODKÓW TRWAŁYCH": the gross value at the start of
// the working fiscal year, its increases and decreases in the year by kind of operation, and
// the value at its end.
struct ValueChangeRow
{
    QString NAZWA;
    double WART_NA_POCZ = 0;
    double NOWE_SRODKI = 0;  // acceptances
    double ULEPSZENIE = 0;   // changes of the initial value
    double AKTUALIZACJA = 0; // revaluations
    double STORNO = 0;       // reversals of impairment write-downs
    double ZWIEKSZENIE_RAZEM = 0;
    double ODPISY_AKT = 0; // impairment write-downs
    double SPRZEDAZ = 0;
    double LIKWIDACJA = 0;
    double ZMNIEJSZENIE_RAZEM = 0;
    double WART_NA_KONIEC = 0;
};

// One line of "ZESTAWIENIE ZMIAN UMORZENIA ŚRODKÓW TRWAŁYCH".
struct DepreciationChangeRow
{
    QString NAZWA;
    double UMORZ_NA_POCZ = 0;
    double ZWIEKSZENIE = 0;
    double ZMNIEJSZENIE = 0;
    double UMORZ_NA_KONIEC = 0;
};

// What the statements are made for: the node and the kind, in the working fiscal year `rok`.
struct ChangeStatementHeading
{
    ChangeStatementNode node;
    Kind kind = Kind::Book;
    int rok = 0;
};

struct ValueChangesData
{
    ChangeStatementHeading heading;
    QList<ValueChangeRow> rows;
};

struct DepreciationChangesData
{
    ChangeStatementHeading heading;
    QList<DepreciationChangeRow> rows;
};

// The value statement of the node's lines in the working fiscal year. Every amount is rounded
// to the grosz; the totals are made of the rounded columns. No rows when the node has no line
// (then kNoAssetsInGroupsText is shown instead). Throws DataError when the register cannot be
// read.
ValueChangesData BuildValueStatement(Workplace& workplace, const ChangeStatementNode& node,
                                     Kind kind, ProgressSink* progress = nullptr);

// The depreciation statement of the node's lines in the working fiscal year, likewise.
DepreciationChangesData BuildDepreciationStatement(Workplace& workplace,
                                                   const ChangeStatementNode& node, Kind kind,
                                                   ProgressSink* progress = nullptr);

} // namespace vorn
