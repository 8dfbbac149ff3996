#pragma once

#include <QString>

namespace kelvane {

/// The help file beside the program: the user guide written as one HTML page.
namespace HelpFile {

/// The user guide's Markdown as a self-contained HTML page: headings, paragraphs, lists, tables,
/// code blocks, and inline bold, code and links. title goes into the page's head.
QString htmlFromMarkdown(const QString &markdown, const QString &title);

} // namespace HelpFile
} // namespace kelvane
