#pragma once

#include <QString>

class QBoxLayout;
class QPushButton;
class QWidget;

namespace kelvane {

/// The buttons under the club and boat-type lists: "Ü&bernehmen", the list's own "new" button
/// and "&Schließen". None of them is a default button: Enter in the table chooses the row.
struct LookupListButtons {
    QPushButton *take = nullptr;
    QPushButton *newItem = nullptr;
    QPushButton *close = nullptr;

    static LookupListButtons add(QBoxLayout &layout, const QString &newCaption, const QString &newObjectName, QWidget *parent);
};

} // namespace kelvane
