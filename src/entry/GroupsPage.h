#pragma once

#include "entry/GroupBuilding.h"
#include "entry/TDlgGrup.h"

#include <QObject>
#include <QStringList>

#include <vector>

namespace kelvane {

/// The `Gruppen` tab without widgets: the grid of the group boats (qualifying rank, overall
/// rank, letter, primary and secondary class) and its six commands. The dialog `TDlgGrup` it
/// opens and the group building it drives are its own.
class GroupsPage : public QObject {
    Q_OBJECT
public:
    enum Column { SailNumber, Name, Quali, Rank, Letter, Primary, Secondary, ColumnCount };

    GroupsPage(TDataModule2 &dm, FileGroup &group, RecordRules &rules, UserInterface &ui, QObject *parent = nullptr);

    static QString columnCaption(int column);
    static QString buttonCaption(const QString &button);
    /// The six buttons in their order on the tab.
    static const QStringList &buttonNames();

    /// The tab is shown: the group record and the boats are read again.
    void enter();
    void groupClosed();

    int rowCount() const { return static_cast<int>(m_rows.size()); }
    QString cell(int row, int column) const;
    /// "Quali" always, `Gruppe` in kinds 2 and 5, `PKl` in kinds 1, 3 and 4.
    bool cellEditable(int column) const;
    /// A typed cell: the letter or class is checked and written, the grid read again.
    void cellEdited(int row, int column, const QString &text);
    bool buttonEnabled(const QString &button) const;
    /// What the tab says about the group record (kind, groups, pairing, gold and silver).
    QString status() const;

    void BtnAnfangClick();
    void BtnGrNeuClick();
    void BtnFinalClick();
    void BtnManualDoneClick();
    void BtnRandomizeQualiClick();
    void BtnResetClick();

    TDlgGrup &dialog() { return m_dialog; }
    GroupBuilding &building() { return m_building; }

signals:
    void changed();

private:
    void refresh();

    TDataModule2 &m_dm;
    UserInterface &m_ui;
    GroupBuilding m_building;
    TDlgGrup m_dialog;
    std::vector<GroupEntry> m_rows;
    bool m_open = false;
};

} // namespace kelvane
