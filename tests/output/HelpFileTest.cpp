/*
 * Tests the conversion of Markdown into one HTML help page. A small sample checks headings, bold,
 * code spans, escaping, joined lines, both list kinds, a table and a fenced block. The project's
 * user guide is then converted to check that no heading or table goes missing.
 */
#include "output/HelpFile.h"

#include <QFile>

#include <gtest/gtest.h>

namespace kelvane {
namespace {

TEST(HelpFileTest, TheGuidesMarkdownBecomesOnePage)
{
    const QString markdown = QStringLiteral(
        "# Guide\n\nA paragraph with **Datei → Neu** and `Kiel.r47`\ncontinued <here>.\n\n"
        "- first item\n  goes on\n- second\n\n1. one\n2. two\n\n"
        "| file | what |\n|---|---|\n| `a.ini` | a & b |\n\n```\nkelvane-cli --help\n```\n");
    // Lines of a paragraph or list item are joined with a space, and '<', '>' and '&' in text are
    // escaped, while inside a fenced block the line break is kept.
    const QString html = HelpFile::htmlFromMarkdown(markdown, QStringLiteral("Kelvane-Hilfe"));
    for (const char *part : {"<title>Kelvane-Hilfe</title>", "<h1>Guide</h1>",
                             "<p>A paragraph with <b>Datei → Neu</b> and <code>Kiel.r47</code> continued &lt;here&gt;.</p>",
                             "<ul>\n<li>first item goes on</li>\n<li>second</li></ul>", "<ol>\n<li>one</li>\n<li>two</li></ol>",
                             "<tr><th>file</th><th>what</th></tr>\n<tr><td><code>a.ini</code></td><td>a &amp; b</td></tr>",
                             "<pre>kelvane-cli --help\n</pre>"})
        EXPECT_TRUE(html.contains(QString::fromUtf8(part))) << part << "\n" << html.toStdString();

    // The real guide: every heading arrives, and no Markdown table syntax is left over.
    QFile guide(QStringLiteral(KELVANE_FIXTURES "/../../docs/user-guide.md"));
    // The guide is found relative to the build-time KELVANE_FIXTURES path.
    ASSERT_TRUE(guide.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(guide.readAll());
    const QString page = HelpFile::htmlFromMarkdown(text, QStringLiteral("Kelvane-Hilfe"));
    // The counts match only when every second-level heading becomes an h2 and nothing else does.
    EXPECT_EQ(page.count(QStringLiteral("<h2>")), text.count(QStringLiteral("\n## ")));
    // A leftover separator row would mean a table was passed through as text.
    EXPECT_FALSE(page.contains(QStringLiteral("|---")));
}

} // namespace
} // namespace kelvane
