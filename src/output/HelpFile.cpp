/*
 * Converts a small Markdown subset to a standalone HTML page: headings, paragraphs, bullet and
 * numbered lists, fenced code blocks and pipe tables, plus bold, inline code and links inside a
 * line. htmlFromMarkdown walks the lines once, keeping an open paragraph and an open list kind,
 * and closes them before a block of another kind starts. inlineHtml escapes the text and applies
 * the inline markup. tableCells and isRule recognise table rows and the separator line under a
 * table header.
 */
#include "output/HelpFile.h"

#include <QRegularExpression>
#include <QStringList>

namespace kelvane::HelpFile {

namespace {

/// Bold, code and links inside a line; everything else escaped.
QString inlineHtml(const QString &text)
{
    QString out;
    // Parts at odd positions lie between backticks: "a `b` c" splits into ["a ", "b", " c"], and
    // "b" becomes code. In "a `b" the odd part is last, so it has no closing backtick and is
    // treated as plain text.
    const QStringList codeParts = text.split(u'`');
    for (int i = 0; i < codeParts.size(); ++i) {
        // Each part is escaped before the bold and link patterns run, so the tags they insert stay
        // markup; code parts get no bold or links.
        QString part = codeParts[i].toHtmlEscaped();
        if (i % 2 == 1 && i < codeParts.size() - 1) {
            out += QStringLiteral("<code>") + part + QStringLiteral("</code>");
            continue;
        }
        if (i % 2 == 1) // an unpaired backtick stays as it was
            part.prepend(u'`');
        // The lazy match makes "**a** and **b**" two bold spans rather than one.
        static const QRegularExpression bold(QStringLiteral("\\*\\*(.+?)\\*\\*"));
        // Link text cannot contain "]" and the target cannot contain ")".
        static const QRegularExpression link(QStringLiteral("\\[([^\\]]+)\\]\\(([^)]+)\\)"));
        part.replace(bold, QStringLiteral("<b>\\1</b>"));
        part.replace(link, QStringLiteral("<a href=\"\\2\">\\1</a>"));
        out += part;
    }
    return out;
}

QStringList tableCells(const QString &line)
{
    // Only one outer pipe is removed on each side, so "| a | b |" gives ["a", "b"] while an empty
    // cell in between stays as an empty string.
    QString t = line.trimmed();
    if (t.startsWith(u'|'))
        t.remove(0, 1);
    if (t.endsWith(u'|'))
        t.chop(1);
    QStringList cells = t.split(u'|');
    for (QString &c : cells)
        c = c.trimmed();
    return cells;
}

bool isRule(const QString &line)
{
    // Matches lines such as "|---|:--:|" or "--- | ---". Each cell needs at least one dash, with
    // optional colons at either end, and a lone "---" matches too.
    static const QRegularExpression rule(QStringLiteral("^\\|?\\s*:?-+:?\\s*(\\|\\s*:?-+:?\\s*)*\\|?$"));
    return rule.match(line.trimmed()).hasMatch();
}

} // namespace

QString htmlFromMarkdown(const QString &markdown, const QString &title)
{
    QString body;
    QStringList paragraph;
    QString listKind; // "ul", "ol" or empty
    bool inCode = false;
    auto closeParagraph = [&] {
        if (!paragraph.isEmpty())
            body += QStringLiteral("<p>") + inlineHtml(paragraph.join(u' ')) + QStringLiteral("</p>\n");
        paragraph.clear();
    };
    auto closeList = [&] {
        if (!listKind.isEmpty())
            body += QStringLiteral("</li></%1>\n").arg(listKind);
        listKind.clear();
    };

    // Removing CR first makes CR LF text split into the same lines as LF text.
    const QStringList lines = QString(markdown).remove(u'\r').split(u'\n');
    static const QRegularExpression heading(QStringLiteral("^(#{1,6})\\s+(.*)$"));
    static const QRegularExpression bullet(QStringLiteral("^[-*]\\s+(.*)$"));
    static const QRegularExpression numbered(QStringLiteral("^\\d+\\.\\s+(.*)$"));
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        // A line starting with three backticks opens or closes a code block, and anything after
        // the backticks is ignored. The first code line follows the opening tag directly.
        if (line.trimmed().startsWith(QLatin1String("```"))) {
            closeParagraph();
            closeList();
            body += inCode ? QStringLiteral("</pre>\n") : QStringLiteral("<pre>");
            inCode = !inCode;
            continue;
        }
        // Inside a code block, lines keep their indentation and are only escaped, with no inline
        // markup.
        if (inCode) {
            body += line.toHtmlEscaped() + u'\n';
            continue;
        }
        const QString t = line.trimmed();
        if (t.isEmpty()) {
            closeParagraph();
            closeList();
            continue;
        }
        if (const auto m = heading.match(t); m.hasMatch()) {
            closeParagraph();
            closeList();
            // The level is the number of hashes. Seven hashes do not match the pattern, so such a
            // line becomes paragraph text.
            const int level = static_cast<int>(m.captured(1).size());
            body += QStringLiteral("<h%1>%2</h%1>\n").arg(level).arg(inlineHtml(m.captured(2)));
            continue;
        }
        // A table needs a line starting with a pipe directly followed by a rule line; without the
        // rule the line is ordinary paragraph text.
        if (t.startsWith(u'|') && i + 1 < lines.size() && isRule(lines[i + 1])) {
            closeParagraph();
            closeList();
            body += QStringLiteral("<table>\n<tr>");
            for (const QString &c : tableCells(t))
                body += QStringLiteral("<th>") + inlineHtml(c) + QStringLiteral("</th>");
            body += QStringLiteral("</tr>\n");
            // Adding 2 skips the header and the rule, and the loop stops at the first line not
            // starting with a pipe.
            for (i += 2; i < lines.size() && lines[i].trimmed().startsWith(u'|'); ++i) {
                body += QStringLiteral("<tr>");
                for (const QString &c : tableCells(lines[i]))
                    body += QStringLiteral("<td>") + inlineHtml(c) + QStringLiteral("</td>");
                body += QStringLiteral("</tr>\n");
            }
            // Steps back so the outer loop's increment lands on the line that ended the table
            // instead of skipping it.
            --i;
            body += QStringLiteral("</table>\n");
            continue;
        }
        const auto b = bullet.match(t);
        const auto n = numbered.match(t);
        if (b.hasMatch() || n.hasMatch()) {
            closeParagraph();
            const QString kind = b.hasMatch() ? QStringLiteral("ul") : QStringLiteral("ol");
            // Switching between bullet and numbered items closes the old list and opens a new one.
            // An item of the same kind only closes the previous item, and indented items join the
            // same flat list because the line was trimmed.
            if (listKind != kind) {
                closeList();
                body += QStringLiteral("<%1>\n<li>").arg(kind);
                listKind = kind;
            } else {
                body += QStringLiteral("</li>\n<li>");
            }
            body += inlineHtml((b.hasMatch() ? b : n).captured(1));
            continue;
        }
        // A line continues the open item only if it begins with two spaces before trimming.
        if (!listKind.isEmpty() && line.startsWith(QLatin1String("  "))) {
            body += u' ' + inlineHtml(t); // a list item's continuation line
            continue;
        }
        paragraph << t;
    }
    closeParagraph();
    closeList();
    // A code fence left open at the end is closed so the pre element is complete.
    if (inCode)
        body += QStringLiteral("</pre>\n");

    return QStringLiteral("<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n"
                          "<style>body{font-family:sans-serif;max-width:60em;margin:1em auto;padding:0 1em;line-height:1.4}"
                          "table{border-collapse:collapse}th,td{border:1px solid #aaa;padding:2px 6px;text-align:left;vertical-align:top}"
                          "code,pre{background:#f2f2f2}pre{padding:6px}</style>\n</head>\n<body>\n")
               .arg(title.toHtmlEscaped())
        + body + QStringLiteral("</body>\n</html>\n");
}

} // namespace kelvane::HelpFile
