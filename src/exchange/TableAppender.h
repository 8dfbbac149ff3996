#pragma once

#include "data/TableView.h"

namespace kelvane {

/// Adds records to a table file. Posting through a view reads its rows again, which would make
/// a long run of inserts quadratic; this view shows no row at all (it is the detail of a view
/// that is never opened), so each post costs the same however full the table is.
class TableAppender {
public:
    explicit TableAppender(const TableView &like, const QString &name = QStringLiteral("ImportAppend")) : m_view(name)
    {
        m_view.setFilePath(like.filePath());
        m_view.open();
        const QString first = m_view.fieldDef(0).name;
        m_view.setMaster(&m_nothing, first, first);
    }
    TableView &view() { return m_view; }
    void close() { m_view.close(); }

private:
    TableView m_nothing;
    TableView m_view;
};

} // namespace kelvane
