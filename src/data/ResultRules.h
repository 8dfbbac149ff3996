#pragma once

#include <QString>

namespace kelvane {

class RulesContext;
class TableView;
class TDataModule2;
class UserInterface;

/// A result of one entry in one race on its way from the working copy in the entries table
/// into the results table.
struct ResultBuffer {
    QString key;
    int race = 0;
    QString rank, startTime, finishTime, sailedTime, redress, code;
    int zfpCount = 0;
    QString groupClass;
    /// Rank, times, redress points and code all empty: the stored result goes away.
    bool isEmpty() const;
};

/// Writes the result into the results record being edited or inserted; an inserted record
/// first gets the entry's key, the race, and nationality and sail number from the key.
void writeResultRecord(TableView &results, const ResultBuffer &result, bool inserted);

/// The rules of the result views of the entries and of the results table: no entry made
/// where results are entered, the results page's field checks before a post, a posted line
/// written through into the results table when asked, and every stored result putting its
/// class's scores out of date.
class ResultRules {
public:
    explicit ResultRules(RulesContext &context);
    void install();

    /// Stores a result in the results table: updated, inserted, or deleted when empty.
    /// entryKey and race are those of the posted line; a mismatch with the buffer is reported.
    void writeThrough(const ResultBuffer &buffer, const QString &entryKey, int race);
    /// The buffer of the current record of a results view for a race.
    ResultBuffer resultOf(const TableView &view, int race, bool withStartTime) const;
    /// Rank shown when the results line's edit began.
    const QString &rankAtEditStart() const { return m_segRank; }

private:
    void afterPost(TableView &v, bool &request, bool alwaysStartTime, bool needsResultsEntry);

    RulesContext &m_ctx;
    TDataModule2 &m_dm;
    UserInterface &m_ui;
    QString m_segRank;
};

} // namespace kelvane
