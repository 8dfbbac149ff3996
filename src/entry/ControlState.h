#pragma once

#include <QString>
#include <QStringList>

namespace kelvane {

/// What a page model keeps of one control: what it shows and whether the person may use it.
/// Views mirror it; handlers change it.
struct ControlState {
    QString text;         ///< edit fields, and the value of spin fields
    bool modified = false; ///< changed since it was last checked or written
    bool enabled = true;
    bool visible = true;
    bool checked = false; ///< check boxes
    int index = -1;       ///< combo boxes: the chosen item, -1 none
    QString caption;      ///< the label beside the control, where the page changes it
};

} // namespace kelvane
