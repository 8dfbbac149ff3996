#pragma once

// The results table as result entry writes it: one race's results written through a cursor of
// the store's own, so the shared results view keeps its order and filter and nothing comes
// back through that view's events.

#include "data/ResultRules.h"
#include "data/TableView.h"

#include <vector>

namespace kelvane {

class RecordRules;
class TDataModule2;

class ResultStore {
public:
    ResultStore(TDataModule2 &dm, RecordRules &rules) : m_dm(dm), m_rules(rules) {}
    ResultStore(const ResultStore &) = delete;
    ResultStore &operator=(const ResultStore &) = delete;

    /// Stores the results of one race: each is updated, inserted, or deleted when it is empty.
    /// A stored result puts its class's scores out of date through the record rules. The
    /// shared results view reads the table again afterwards. Run it inside a transaction on
    /// the results view to make the batch one write.
    void write(int race, const std::vector<ResultBuffer> &results);

private:
    TDataModule2 &m_dm;
    RecordRules &m_rules;
    TableView m_cursor{QStringLiteral("ErgebStore")};
};

} // namespace kelvane
