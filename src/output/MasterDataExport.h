#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace kelvane {

class UserInterface;

/// What the master-data tab hands to the export: its grid's visible column captions in their
/// order and the cell texts of its rows as the grid shows them.
class MasterExportSource {
public:
    virtual ~MasterExportSource() = default;
    virtual QStringList captions() const = 0;
    virtual QList<QStringList> allRows() const = 0;
    /// The marked rows, in grid order.
    virtual QList<QStringList> selectedRows() const = 0;
};

/// "Stammdaten exportieren": the master grid to a text, spreadsheet or HTML file chosen in a
/// save dialog, all rows or only the marked ones. A failure is reported with the numbered
/// error report.
class MasterDataExport {
public:
    static constexpr int ErrorNumber = 770;

    /// ui must outlive the object.
    explicit MasterDataExport(UserInterface &ui);

    /// The save dialog's starting folder; after an export it is the chosen file's folder.
    QString dialogDir;

    /// Returns whether a file was written. Afterwards the caller brings the page's commands up
    /// to date (whatever happened, the grid may have changed meanwhile).
    bool run(const MasterExportSource &source);

private:
    UserInterface &m_ui;
};

} // namespace kelvane
