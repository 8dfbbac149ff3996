/*
 * Parses the text of a record filter into a tree of FilterExpr nodes and turns that tree into an
 * SQL condition for one TableFile. A hand-written tokenizer feeds a recursive-descent Parser that
 * holds one token of lookahead. The Parser builds Or, And, Not and Compare nodes from that token
 * stream. FilterExpr::toSql then walks the tree: each constant becomes a positional parameter, and
 * each comparison becomes a call to the SQL function kv_cmp. Any syntax error, and any field the
 * table does not have, ends in an EngineError that quotes the whole filter text.
 */
#include "data/Filter.h"
#include "data/TableFile.h"

namespace kelvane {

namespace {

enum class Tok { End, Ident, Number, String, Op, LParen, RParen };

struct Token {
    Tok type = Tok::End;
    QString text;
};

// The constructor reads the first token, so m_tok always holds the token not yet consumed and
// every parse step starts from it.
class Parser {
public:
    explicit Parser(const QString &text) : m_text(text) { advance(); }

    std::shared_ptr<FilterExpr> parseAll()
    {
        auto e = parseOr();
        // Whatever follows a complete expression is an error, e.g. "a=1 )" fails on the stray ')'.
        if (m_tok.type != Tok::End)
            fail(QStringLiteral("unerwartetes '%1'").arg(m_tok.text));
        return e;
    }

private:
    [[noreturn]] void fail(const QString &what) const
    {
        throw EngineError(QString(), QStringLiteral("Filter \"%1\": %2").arg(m_text, what));
    }

    // Keywords are Ident tokens matched without case, so AND, And and and all work.
    bool isKeyword(const char *word) const
    {
        return m_tok.type == Tok::Ident && m_tok.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }

    void advance()
    {
        const int n = static_cast<int>(m_text.size());
        while (m_pos < n && m_text[m_pos].isSpace())
            ++m_pos;
        // At the end of the text the token stays End with empty text; parseAll relies on that.
        m_tok = Token{};
        if (m_pos >= n)
            return;
        const QChar c = m_text[m_pos];
        if (c == QLatin1Char('(') || c == QLatin1Char(')')) {
            m_tok = {c == QLatin1Char('(') ? Tok::LParen : Tok::RParen, QString(c)};
            ++m_pos;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            QString s;
            ++m_pos;
            for (;;) {
                if (m_pos >= n)
                    fail(QStringLiteral("Text ohne Ende"));
                if (m_text[m_pos] == c) {
                    // Inside a string a doubled quote character stands for one, and the other
                    // quote character is plain text: 'O''Neil' gives O'Neil.
                    if (m_pos + 1 < n && m_text[m_pos + 1] == c) {
                        s += c;
                        m_pos += 2;
                        continue;
                    }
                    ++m_pos;
                    break;
                }
                s += m_text[m_pos++];
            }
            m_tok = {Tok::String, s};
        } else if (c == QLatin1Char('[')) {
            // A bracketed name runs to the first ']', spaces included, and cannot itself contain
            // ']'.
            const int end = static_cast<int>(m_text.indexOf(QLatin1Char(']'), m_pos));
            if (end < 0)
                fail(QStringLiteral("']' fehlt"));
            m_tok = {Tok::Ident, m_text.mid(m_pos + 1, end - m_pos - 1)};
            m_pos = end + 1;
        } else if (c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('=')) {
            QString op(c);
            ++m_pos;
            // Two-character operators are <=, >=, <> and ==; "==" is read as one token here and
            // then rejected as an unknown comparison.
            if (m_pos < n && (m_text[m_pos] == QLatin1Char('=') || (c == QLatin1Char('<') && m_text[m_pos] == QLatin1Char('>'))))
                op += m_text[m_pos++];
            m_tok = {Tok::Op, op};
        } else if (c.isDigit() || ((c == QLatin1Char('-') || c == QLatin1Char('+')) && m_pos + 1 < n && m_text[m_pos + 1].isDigit())) {
            const int start = m_pos++;
            while (m_pos < n && (m_text[m_pos].isDigit() || m_text[m_pos] == QLatin1Char('.')))
                ++m_pos;
            m_tok = {Tok::Number, m_text.mid(start, m_pos - start)};
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            const int start = m_pos++;
            // A name may contain '-', so "Boot-Nr" is one field name rather than a subtraction.
            while (m_pos < n && (m_text[m_pos].isLetterOrNumber() || m_text[m_pos] == QLatin1Char('_') || m_text[m_pos] == QLatin1Char('-')))
                ++m_pos;
            m_tok = {Tok::Ident, m_text.mid(start, m_pos - start)};
        } else {
            fail(QStringLiteral("unerwartetes Zeichen '%1'").arg(c));
        }
    }

    // 'or' binds loosest, then 'and', then 'not'. A chain is flattened into one node, so "a=1 or
    // b=2 or c=3" gives one Or with three children. A single operand is returned unwrapped.
    std::shared_ptr<FilterExpr> parseOr()
    {
        auto left = parseAnd();
        if (!isKeyword("or"))
            return left;
        auto node = std::make_shared<FilterExpr>();
        node->kind = FilterExpr::Kind::Or;
        node->children.push_back(left);
        while (isKeyword("or")) {
            advance();
            node->children.push_back(parseAnd());
        }
        return node;
    }

    std::shared_ptr<FilterExpr> parseAnd()
    {
        auto left = parseUnary();
        if (!isKeyword("and"))
            return left;
        auto node = std::make_shared<FilterExpr>();
        node->kind = FilterExpr::Kind::And;
        node->children.push_back(left);
        while (isKeyword("and")) {
            advance();
            node->children.push_back(parseUnary());
        }
        return node;
    }

    std::shared_ptr<FilterExpr> parseUnary()
    {
        // 'not' takes only the next unary term: "not a=1 and b=2" means (not a=1) and b=2.
        if (isKeyword("not")) {
            advance();
            auto node = std::make_shared<FilterExpr>();
            node->kind = FilterExpr::Kind::Not;
            node->children.push_back(parseUnary());
            return node;
        }
        if (m_tok.type == Tok::LParen) {
            advance();
            auto inner = parseOr();
            if (m_tok.type != Tok::RParen)
                fail(QStringLiteral("')' fehlt"));
            advance();
            return inner;
        }
        // A comparison is always operand, operator, operand; a bare field such as "a" fails with
        // "Vergleich erwartet".
        auto node = std::make_shared<FilterExpr>();
        node->kind = FilterExpr::Kind::Compare;
        node->left = parseOperand();
        if (m_tok.type != Tok::Op)
            fail(QStringLiteral("Vergleich erwartet"));
        const QString op = m_tok.text;
        if (op == QLatin1String("=")) node->op = FilterExpr::Op::Eq;
        else if (op == QLatin1String("<>")) node->op = FilterExpr::Op::Ne;
        else if (op == QLatin1String(">=")) node->op = FilterExpr::Op::Ge;
        else if (op == QLatin1String("<=")) node->op = FilterExpr::Op::Le;
        else if (op == QLatin1String("<")) node->op = FilterExpr::Op::Lt;
        else if (op == QLatin1String(">")) node->op = FilterExpr::Op::Gt;
        else fail(QStringLiteral("unbekannter Vergleich '%1'").arg(op));
        advance();
        node->right = parseOperand();
        return node;
    }

    FilterExpr::Operand parseOperand()
    {
        FilterExpr::Operand o;
        switch (m_tok.type) {
        case Tok::Ident:
            if (isKeyword("and") || isKeyword("or") || isKeyword("not"))
                fail(QStringLiteral("Feldname erwartet"));
            o.isField = true;
            o.field = m_tok.text;
            break;
        case Tok::Number: {
            bool ok = false;
            // Whole numbers become integers; "2.5" fails the integer conversion and is kept as a
            // double.
            const qlonglong i = m_tok.text.toLongLong(&ok);
            o.constant = ok ? QVariant(i) : QVariant(m_tok.text.toDouble());
            break;
        }
        case Tok::String:
            o.constant = m_tok.text;
            break;
        default:
            fail(QStringLiteral("Feldname oder Wert erwartet"));
        }
        advance();
        return o;
    }

    QString m_text;
    int m_pos = 0;
    Token m_tok;
};

const char *sqlOp(FilterExpr::Op op)
{
    switch (op) {
    case FilterExpr::Op::Eq: return "=";
    case FilterExpr::Op::Ne: return "<>";
    case FilterExpr::Op::Ge: return ">=";
    case FilterExpr::Op::Le: return "<=";
    case FilterExpr::Op::Lt: return "<";
    case FilterExpr::Op::Gt: return ">";
    }
    return "=";
}

} // namespace

// Produces a literal the tokenizer reads back unchanged: O'Neil becomes 'O''Neil'.
QString filterLiteral(const QString &text)
{
    QString t = text;
    t.replace(u'\'', QLatin1String("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

std::shared_ptr<FilterExpr> FilterExpr::parse(const QString &text)
{
    return Parser(text).parseAll();
}

// Field names are gathered depth first with duplicates kept; constants are skipped.
void FilterExpr::collectFields(QStringList &out) const
{
    for (const auto &c : children)
        c->collectFields(out);
    if (kind != Kind::Compare)
        return;
    for (const Operand *o : {&left, &right})
        if (o->isField)
            out << o->field;
}

// Parameters are appended to params, and their placeholders are numbered from firstParam plus the
// count already in params.
QString FilterExpr::toSql(const TableFile &file, bool noCase, std::vector<QVariant> &params, int firstParam) const
{
    switch (kind) {
    case Kind::Or:
    case Kind::And: {
        QStringList parts;
        for (const auto &c : children)
            parts << QLatin1Char('(') + c->toSql(file, noCase, params, firstParam) + QLatin1Char(')');
        return parts.join(kind == Kind::Or ? QLatin1String(" OR ") : QLatin1String(" AND "));
    }
    case Kind::Not:
        return QStringLiteral("NOT (") + children.front()->toSql(file, noCase, params, firstParam) + QLatin1Char(')');
    case Kind::Compare:
        break;
    }
    // flags is a bit set: 1 means compare without case, 2 means the left operand is a non-text
    // field, and 4 means the right operand is.
    int flags = noCase ? 1 : 0;
    auto operand = [&](const Operand &o, int numericFlag) {
        if (o.isField) {
            const int pos = file.fieldIndex(o.field);
            if (pos < 0)
                file.fail(QStringLiteral("Feld %1 im Filter nicht gefunden").arg(o.field));
            if (file.fields()[pos].type != FieldType::Text)
                flags |= numericFlag;
            return TableFile::quote(file.fields()[pos].name);
        }
        params.push_back(o.constant);
        // With firstParam 1 and params empty, the first constant pushed gets ?1 and the next gets
        // ?2.
        return QStringLiteral("?%1").arg(firstParam + static_cast<int>(params.size()) - 1);
    };
    const QString a = operand(left, 2);
    const QString b = operand(right, 4);
    // For example, a numeric field compared with >= 10 under noCase gives kv_cmp(<quoted
    // field>,?1,3) >= 0, and the operator is applied to kv_cmp's result against 0.
    return QStringLiteral("kv_cmp(%1,%2,%3) %4 0").arg(a, b).arg(flags).arg(QLatin1String(sqlOp(op)));
}

} // namespace kelvane
