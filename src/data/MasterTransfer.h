#pragma once

#include <QList>

namespace kelvane {

class RecordRules;
class TDataModule2;
class UserInterface;

/// Copies sailors between the entries of the open regatta (`SeSta`) and the master database
/// (`Stamm`). Rows are positions in the views' own order, as the grids of the master-data tab
/// mark them.
class MasterTransfer {
public:
    /// rules keeps results and crew records in step when an entry gets a new key; may be null
    /// (nothing follows then). All must outlive the object.
    MasterTransfer(TDataModule2 &dm, UserInterface &ui, RecordRules *rules);

    /// Each marked entry goes into the master database: a master record of the same search
    /// name (family and first name) is overwritten, otherwise one is added. Needs both the
    /// master database and the entries open. Returns how many records were written.
    int CopyEntriesToMaster(const QList<int> &entryRows);

    /// Each marked master record becomes an entry without class under a key made of its sail
    /// number and nationality. An entry of the same helmsman (family and first name, without
    /// regard to case) is overwritten and loses its class assignments; its results and crew
    /// record follow it to the new key. Returns how many entries were written.
    int CopyMasterToEntries(const QList<int> &masterRows);

private:
    TDataModule2 &m_dm;
    UserInterface &m_ui;
    RecordRules *m_rules;
};

} // namespace kelvane
