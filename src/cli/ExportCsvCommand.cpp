/*
 * Writes a group to a CSV exchange file at a target path that parse makes absolute.
 */
#include "cli/ExportCsvCommand.h"

#include "exchange/RegattaCsvExport.h"

#include <QFileInfo>

namespace kelvane {

ExitCode ExportCsvCommand::parse(CommandCall &call, const QStringList &words)
{
    if (words.size() != 2 || !isGroupFile(words[0]))
        return call.wrongCall(QStringLiteral("export-csv erwartet eine Datei GRUPPE.r47 und eine Zieldatei"));
    m_groupPath = words[0];
    m_target = QFileInfo(words[1]).absoluteFilePath();
    return ExitCode::Done;
}

ExitCode ExportCsvCommand::work(CommandCall &, OpenRegatta &regatta)
{
    // The target is queued on the ui before the export runs; folder is not read afterwards.
    regatta.ui.queueFile(m_target);
    QString folder;
    const bool written = RegattaCsvExport(regatta.dm, regatta.group, regatta.ui).run(folder);
    return written ? ExitCode::Done : ExitCode::Refused;
}

} // namespace kelvane
