#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

namespace kelvane {

class TableFile;

/// A text constant for a filter: in single quotes, a quote inside doubled.
QString filterLiteral(const QString &text);

/// A view filter, parsed once: comparisons (=, <>, >=, <=, <, >) of field names with numeric
/// or text constants ('…' or "…"), joined by "and" / "or", with parentheses and "not".
class FilterExpr {
public:
    /// Throws EngineError (without a file) on a syntax error.
    static std::shared_ptr<FilterExpr> parse(const QString &text);

    /// The condition as SQL over the file's columns; constants are appended to params and
    /// referenced as numbered parameters starting at firstParam. Unknown fields throw.
    QString toSql(const TableFile &file, bool noCase, std::vector<QVariant> &params, int firstParam) const;

    /// Names of the fields the expression reads, as written in it.
    void collectFields(QStringList &out) const;

    enum class Kind { Or, And, Not, Compare };
    enum class Op { Eq, Ne, Ge, Le, Lt, Gt };
    struct Operand {
        bool isField = false;
        QString field;
        QVariant constant;
    };

    Kind kind = Kind::Compare;
    std::vector<std::shared_ptr<FilterExpr>> children;
    Op op = Op::Eq;
    Operand left, right;
};

} // namespace kelvane
