#pragma once

#include "store/SchemaContents.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace vorn {
class Database;
}

namespace vorn::admin {

// One node of the classification of fixed assets with its rates in percent; a rate the
// law does not give is absent.
struct ClassificationEntry
{
    QString symbol;
    QString name;
    std::optional<double> minRate;
    std::optional<double> maxRate;
};

struct ClassificationFile
{
    QList<ClassificationEntry> entries;
    QStringList errors; // one line per refused line: "wiersz 7: ..."
};

// Reads "Symbol;Nazwa;StopOd;StopDo" lines (UTF-8; an optional header line; empty lines
// skipped; rates with a decimal point or comma, empty for none). Every line is checked the
// way the classification editor checks a node; a file with any error is to be refused whole.
ClassificationFile ParseClassificationCsv(const QByteArray& data);

struct ClassificationMerge
{
    int added = 0;
    int updated = 0;
};

// Merges the entries into the table of one version of the classification in one transaction: a
// symbol already there keeps its ID and takes the new name and rates, a new one is appended,
// nothing is removed. Every node then hangs under its nearest ancestor present in the table (a
// symbol is its parent's symbol and one more character); nodes without one are top nodes (-1).
ClassificationMerge MergeClassification(Database& global, const QString& table,
                                        const QList<ClassificationEntry>& entries);

// What the steps of the shared dictionaries bring into an installation laid out before them
// (UpgradeScopeSchema): step 3 adds to "Tabela 2016" the symbols of the shipped
// classification it lacks (the rate list's symbols and their parents), under their
// ancestors; the rows there, as the users left them, stay. A line per table is added to
// `done`.
StepContents ShippedClassificationSteps(QStringList& done);

// The classification shipped with the program.
QByteArray ShippedClassification();

// Fills every classification table of the dictionaries that is still empty (a new
// installation, or the 2016 table an upgrade has just added) with the shipped
// classification; a line per table filled.
QStringList FillShippedClassification(Database& global);

// Puts the shipped description files of the versions ("KST16Info.txt") into the shared
// data folder, where "Tabele KŚT" opens them; a file already there is kept.
QStringList InstallClassificationDescriptions(const QString& globalFolder);

} // namespace vorn::admin
