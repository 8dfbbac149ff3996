#pragma once

// The table engine: one SQLite database file per table file. Each file holds one data table whose
// columns are named as the table's fields in field order, plus a small table of field definitions
// (name, type, width, position) so that format checks can read widths back. Files use the
// rollback journal, never WAL, so a closed table is exactly one file that can be copied alone.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>
#include <stdexcept>

namespace kelvane {

enum class FieldType { Text, SmallInt, Float, Logical };

struct FieldDef {
    QString name;
    FieldType type = FieldType::Text;
    int width = 0; // characters, text fields only
};

/// An index as the table carries it. The primary index has an empty name.
struct IndexDef {
    QString name;
    QStringList fields;
    bool primary() const { return name.isEmpty(); }
};

/// A table file could not be created, opened, read or written. Carries the file's path; callers
/// turn it into their own message.
class EngineError : public std::runtime_error {
public:
    EngineError(const QString &file, const QString &what);
    const QString &file() const { return m_file; }
    const QString &detail() const { return m_detail; }

private:
    QString m_file;
    QString m_detail;
};

/// Thrown by a before-event to stop the operation silently (no further message).
struct Abort {};

class TableFile;

/// Operations on a table file as a whole (no view needed).
namespace Engine {
/// Creates the table, replacing any file of that name. Throws EngineError.
void createTable(const QString &path, const QVector<FieldDef> &fields,
                 const QString &tableName = QStringLiteral("Daten"));
QVector<FieldDef> fieldDefs(const QString &path);
QVector<IndexDef> indexDefs(const QString &path);
/// fields separated by ';' ("SSNr;Wfx"). The primary index is unique.
void addPrimaryIndex(const QString &path, const QString &fields);
/// A maintained, case-sensitive index on one field, under its own name.
void addSecondaryIndex(const QString &path, const QString &name, const QString &field);
/// Drops the primary index and every secondary index with it.
void dropPrimaryIndex(const QString &path);
/// True while a view holds the file open.
bool isInUse(const QString &path);
} // namespace Engine

} // namespace kelvane
