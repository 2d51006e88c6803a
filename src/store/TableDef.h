#pragma once

#include "store/Scope.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace vorn {

// Logical column types; the dialect maps them to the engine's own.
enum class ColumnType
{
    Integer,  // 32-bit signed
    Text,     // at most `length` characters
    Float,    // IEEE double; money in zloty
    Date,     // a day
    DateTime, // day and time
    Memo      // text of any length
};

struct ColumnDef
{
    QString name;
    ColumnType type = ColumnType::Integer;
    int length = 0; // Text only
    QString key;    // the name in upper case, as rows key their values
};

struct IndexDef
{
    QString name;
    QStringList columns;
    bool caseInsensitive = false; // on the one text column of the index
    bool unique = false;          // no two rows with the same values
};

struct TableDef
{
    QString name;
    Scope scope = Scope::Firm;
    QList<ColumnDef> columns;
    QStringList primaryKey;
    QList<IndexDef> indexes;
    // The position of each column by its name as written, made once the layout is complete:
    // every value read or written looks its column up.
    QHash<QString, qsizetype> columnPositions;
    // Each column's name in upper case, as rows key their values, with its position; sorted
    // as a row sorts its keys, so a row's values can be matched to their columns in one walk.
    QList<std::pair<QString, qsizetype>> upperNamesSorted;

    void indexColumns();
    const ColumnDef* column(const QString& name) const;
    QStringList columnNames() const;
};

// The layout that schema version 1 creates. Frozen: a later change is a numbered upgrade
// step (Schema.cpp), never an edit here.
const QList<TableDef>& BaseTables();

// Tables that later schema steps add (Schema.cpp), in the order of their steps.
const QList<TableDef>& AddedTables();

// A table of the base layout or added by a later step, by name, case-insensitively; nullptr
// when unknown.
const TableDef* FindTable(const QString& name);

// The tables of the base layout of a scope: every database of the scope has them.
QList<const TableDef*> ScopeTables(Scope scope);

// Whether any table keeps a column of this name as a date or a date-time: values of such
// columns read by free queries are turned back into dates.
bool IsDateColumnName(const QString& column);

QString ColumnTypeName(ColumnType type);

} // namespace vorn
