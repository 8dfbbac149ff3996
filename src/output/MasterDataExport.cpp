/*
 * Exports the master-data grid to one file: a save dialog picks the file, the overwrite check and
 * a Yes/No/Cancel question follow, and the file's suffix chooses HTML, text or spreadsheet output
 * through GridExport. Every refusal or cancel returns false without a message. A failed or
 * throwing write goes to the numbered error report.
 */
#include "output/MasterDataExport.h"

#include "common/ErrorReport.h"
#include "common/UserInterface.h"
#include "output/GridExport.h"

#include <QFileInfo>

#include <exception>

namespace kelvane {

MasterDataExport::MasterDataExport(UserInterface &ui) : m_ui(ui) {}

bool MasterDataExport::run(const MasterExportSource &source)
{
    FileDialogOptions options;
    options.title = QStringLiteral("Segler-Stammdaten exportieren als Text-, Excel- oder HTML-Datei ... ");
    options.filter = QStringLiteral("Text-Dateien (*.txt)|*.txt|Excel-Tabellen (*.xls)|*.xls|HTML-Dateien (*.htm)|*.htm");
    options.defaultExt = QStringLiteral("txt");
    options.initialDir = dialogDir;
    // A dialog closed without a choice and an empty name are both treated as a cancel.
    const std::optional<QString> picked = m_ui.saveFile(options);
    if (!picked || picked->isEmpty())
        return false;
    const QString file = *picked;

    if (!mayOverwrite(m_ui, file))
        return false;

    const Answer rows = m_ui.message(MsgKind::Confirmation,
                                     QStringLiteral("Sie können wählen:\rNur die  m a r k i e r t e n  oder  a l l e  "
                                                    "Zeilen des Datengitters speichern!\r\rMöchten Sie  a l l e  Zeilen "
                                                    "speichern?"),
                                     Buttons::YesNoCancel);
    // Yes writes all rows and No only the marked rows; Cancel, or any other answer, ends here.
    if (rows != Answer::Yes && rows != Answer::No)
        return false;

    const QFileInfo info(file);
    // The folder is taken over before the suffix is checked, so even a file that is then left
    // unwritten moves the next dialog to its folder.
    dialogDir = info.absolutePath();

    // Only the first letter counts, so ".html" is HTML and ".text" text; what no format claims
    // is left unwritten without a word, as the dialog offers only the three.
    enum class Format { Html, Text, Spreadsheet };
    Format format;
    const QString suffix = info.suffix().toLower();
    switch (suffix.isEmpty() ? char16_t(0) : suffix.front().unicode()) {
    case u'h': format = Format::Html; break;
    case u't': format = Format::Text; break;
    case u'x': format = Format::Spreadsheet; break;
    default: return false;
    }

    // The step number stays set when the write fails, because the early return below skips the
    // reset to 0; on success it is cleared.
    setStepNumber(ErrorNumber);
    bool written = false;
    try {
        BusyCursor busy(m_ui);
        GridTable table;
        table.captions = source.captions();
        table.rows = rows == Answer::Yes ? source.allRows() : source.selectedRows();
        switch (format) {
        case Format::Html: written = GridExport::writeHtml(file, table, QStringLiteral("Segler-Stammdaten")); break;
        case Format::Text: written = GridExport::writeText(file, table); break;
        case Format::Spreadsheet: written = GridExport::writeSpreadsheet(file, table, QStringLiteral("Stammdaten")); break;
        }
    } catch (const std::exception &) {
        written = false;
    }
    if (!written) {
        showNumberedError(m_ui);
        return false;
    }
    setStepNumber(0);
    return true;
}

} // namespace kelvane
