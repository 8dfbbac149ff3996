#pragma once

// Field lists, key fields and index names of every table the program creates. The field order is
// the column order of the file: files written by one installation must open in another, so names,
// types and order never change except by adding a new file version. A text field may be widened:
// a regatta group written with the narrower width is widened when it is opened (FileGroup). A
// field may be added at the end of a table: a group written without it gets it, empty, when it is
// opened (FileGroup), so an empty value must mean what the program did before the field existed.

#include "data/TableEngine.h"

#include <QChar>
#include <QPair>
#include <QString>
#include <QVector>

namespace kelvane::TableDefs {

/// Fields of a regatta table, by the letter of its file: 'R' Regatta, 'K' Klassen, 'S' Segler,
/// 'E' Ergeb, 'W' Wf, 'C' Crew. Any other letter gives an empty list.
const QVector<FieldDef> &fields(QChar letter);

/// The master database of sailors (no index).
const QVector<FieldDef> &stammFields();
/// The clubs database; primary index clubsPrimaryIndex().
const QVector<FieldDef> &clubsFields();
/// The boat-type database; primary index bootsPrimaryIndex().
const QVector<FieldDef> &bootsFields();

/// Fields of the primary index of a regatta table, separated by ';' as Engine::addPrimaryIndex
/// takes them; "" for the regatta table (and for unknown letters), which has none.
QString primaryIndex(QChar letter);

/// (index name, field) of the secondary indexes of a regatta table, in creation order.
QVector<QPair<QString, QString>> secondaryIndexes(QChar letter);

QString clubsPrimaryIndex();
QString bootsPrimaryIndex();

/// Name of a regatta table as the program speaks of it ("Regatta", "Klassen", …); "" for an
/// unknown letter.
QString tableName(QChar letter);

} // namespace kelvane::TableDefs
