#pragma once

#include "scoring/ScoringParameters.h"
#include "scoring/ScoringWorkspace.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace kelvane {

/// Bits of `WeDetails`: the optional details of the result grid.
enum ResultDetail : int {
    DetailClub = 1,
    DetailBoat = 2,
    DetailSailedTime = 4,
    DetailCorrectedTime = 8,
};

/// What the result grid shows besides the workspace.
struct ResultGridOptions {
    bool nationality = false;  ///< regatta option `Land`
    bool yachtNames = false;   ///< program option: yacht names shown
    bool kangaroo = false;     ///< the class starts as a kangaroo class
    int details = 0;           ///< `WeDetails`, already reduced to the enabled boxes
    QChar decimalSeparator;    ///< numbers are written with it; null: the system's separator
};

/// Which detail boxes can be ticked for a class: club always, sailed time for time results,
/// the boat box for handicap and kangaroo classes, corrected time for handicap classes that
/// are not kangaroo classes. Returns the bits of the enabled boxes.
int enabledResultDetails(const ScoringParameters &params, bool kangaroo);

/// The result grid of a scoring run as text: two header rows, then one row per entry in final
/// order. The table model of the tab and the command line both show these cells.
class ResultGrid {
public:
    struct Column {
        QString caption;  ///< second header row
        int width = 0;    ///< pixels; 0 lets the view size the column
    };

    void fill(const ScoringWorkspace &workspace, const ScoringParameters &params, const ResultGridOptions &options);
    void clear();

    int columnCount() const { return static_cast<int>(m_columns.size()); }
    /// Header rows included.
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    const QString &cell(int row, int column) const { return m_rows[static_cast<size_t>(row)][column]; }
    const QStringList &row(int row) const { return m_rows[static_cast<size_t>(row)]; }
    const Column &column(int column) const { return m_columns[static_cast<size_t>(column)]; }
    /// Columns up to the yacht name stay in place when the grid scrolls sideways.
    int fixedColumns() const { return m_fixedColumns; }
    static constexpr int HeaderRows = 2;

private:
    std::vector<Column> m_columns;
    std::vector<QStringList> m_rows;
    int m_fixedColumns = 0;
};

/// Race points as the grid writes them: leading blanks by size, one decimal, the score
/// marker; a discarded value in parentheses.
QString gridPointsText(const RaceScore &score, QChar separator);

} // namespace kelvane
