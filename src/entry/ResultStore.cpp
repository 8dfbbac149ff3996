/*
 * Writes one race's result buffers to the results table through the store's cursor, which is
 * reopened on the shared view's file and filtered to that race. Afterwards the shared view reads
 * the table again, but only while it is browsing.
 */
#include "entry/ResultStore.h"

#include "data/RecordRules.h"
#include "data/RulesContext.h"
#include "data/TDataModule2.h"

namespace kelvane {

void ResultStore::write(int race, const std::vector<ResultBuffer> &results)
{
    TableView &shared = m_dm.Ergeb;
    if (results.empty() || !shared.isOpen())
        return;
    {
        const rules::ScanGuard closeWhenDone(m_cursor);
        m_cursor.close();
        m_cursor.setFilePath(shared.filePath());
        m_cursor.setIndexAndFilter(QString(), QStringLiteral("Wf = %1").arg(race), true);
        m_cursor.open();
        for (const ResultBuffer &b : results) {
            const bool found = m_cursor.locate(rules::SSNr, b.key);
            if (found && b.isEmpty()) {
                if (m_cursor.remove())
                    m_rules.resultStored(b.key);
            } else if (found ? m_cursor.edit() : !b.isEmpty() && m_cursor.insert()) {
                writeResultRecord(m_cursor, b, !found);
                if (m_cursor.post())
                    m_rules.resultStored(b.key);
            }
        }
    }
    if (shared.state() == ViewState::Browse)
        shared.refresh();
}

} // namespace kelvane
