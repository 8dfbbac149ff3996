#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

namespace kelvane {

class IniFile;

/// Which columns a grid shows, in which order and width, and what it is sorted by. The grid's
/// model holds every column; the layout decides what the view makes of them. Fixed columns are
/// always shown; the optional ones are switched in the column chooser, whose items are theirs.
class GridColumnLayout : public QObject {
    Q_OBJECT
public:
    struct Column {
        QString field;
        QString caption;
        QString item; ///< the chooser's item; empty for a fixed column
        bool fixed() const { return item.isEmpty(); }
    };
    struct State {
        QVector<int> order;    ///< model columns from left to right
        QVector<bool> visible; ///< by model column
        QVector<int> widths;   ///< by model column; 0 lets the view choose
        QString sortField;
        bool descending = false;
        bool operator==(const State &other) const = default;
    };

    /// name: the section of the layout file ("tvGridStamm"); standardName: the section of the
    /// layout saved as standard. defaultVisible: the optional fields shown by default. keyField:
    /// the hidden field the grid can also be sorted by; sortedAtStart: the default layout sorts
    /// by it, ascending (otherwise the table's own order).
    GridColumnLayout(const QString &name, const QString &standardName, QVector<Column> columns,
                     const QStringList &defaultVisible, const QString &keyField, bool sortedAtStart,
                     QObject *parent = nullptr);

    const QString &name() const { return m_name; }
    const QString &standardName() const { return m_standardName; }
    const QVector<Column> &columns() const { return m_columns; }
    int columnOf(const QString &field) const;

    const State &state() const { return m_state; }
    State defaultState() const { return m_default; }
    void setState(const State &state);
    void resetToDefault() { setState(m_default); }

    bool isVisible(int column) const { return m_state.visible.value(column); }
    void setVisible(int column, bool visible);
    int width(int column) const { return m_state.widths.value(column); }
    /// From the view when the person widens a column; no changed() signal, the view shows it.
    void setWidth(int column, int width);
    /// From the view when the person moves a column; ignored unless it is a permutation.
    void setOrder(const QVector<int> &order);
    void setSort(const QString &field, bool descending);

    /// The chooser: its items (the optional columns in table order) and their ticks.
    QStringList chooserItems() const;
    bool itemTicked(int item) const;
    /// A tick changed: the optional columns are shown as their items are ticked.
    void setItemTicked(int item, bool ticked);
    /// The chooser window's title and its list's hint.
    void setChooserTexts(const QString &title, const QString &hint)
    {
        m_chooserTitle = title;
        m_chooserHint = hint;
    }
    const QString &chooserTitle() const { return m_chooserTitle; }
    const QString &chooserHint() const { return m_chooserHint; }
    /// Asks the view to open the chooser (modal).
    void showChooser() { emit showRequested(); }

    /// Writes the layout as section `section`.
    void write(IniFile &file, const QString &section) const;
    /// Takes the layout of section `section`; a missing or damaged section gives the default
    /// layout and false.
    bool read(const IniFile &file, const QString &section);

signals:
    /// Visibility, order or sorting changed: the view applies the layout again.
    void changed();
    void showRequested();

private:
    QVector<int> optionalColumns() const;

    QString m_name, m_standardName, m_chooserTitle, m_chooserHint, m_keyField;
    QVector<Column> m_columns;
    State m_default;
    State m_state;
};

} // namespace kelvane
