/*
 * Fills a new group file from a CSV exchange file. parse takes the source, made absolute, then the
 * group path. prepare refuses a source that belongs to the target group itself. work runs the
 * import.
 */
#include "cli/ImportCsvCommand.h"

#include "exchange/RegattaCsvImport.h"

#include <QFileInfo>

namespace kelvane {

ExitCode ImportCsvCommand::parse(CommandCall &call, const QStringList &words)
{
    // The source comes first and the group second; only the second is checked as a group file.
    if (words.size() != 2 || !isGroupFile(words[1]))
        return call.wrongCall(QStringLiteral("import-csv erwartet eine CSV-Datei und eine Datei GRUPPE.r47"));
    m_source = QFileInfo(words[0]).absoluteFilePath();
    m_groupPath = words[1];
    return ExitCode::Done;
}

ExitCode ImportCsvCommand::prepare(CommandCall &call)
{
    const QString target = QFileInfo(m_groupPath).absoluteFilePath();
    // Saving the import would replace the file it is read from.
    if (QFileInfo::exists(m_source) && RegattaCsvImport::isFileOfGroup(m_source, target))
        return call.refuse(RegattaCsvImport::sameGroupText(m_source, target));
    return ExitCode::Done;
}

ExitCode ImportCsvCommand::work(CommandCall &, OpenRegatta &regatta)
{
    const bool imported = RegattaCsvImport(regatta.dm, regatta.group, regatta.ui).importFile(m_source);
    return imported ? ExitCode::Done : ExitCode::Refused;
}

} // namespace kelvane
