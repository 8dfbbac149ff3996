#pragma once

#include <QString>

namespace kelvane {

/// The pair of entry fields a club or boat-type lookup fills: club abbreviation and federation
/// number, or boat type and yardstick. The lists and dialogs write into it; the entry takes
/// the values over when they close.
struct LookupTarget {
    QString name;
    QString number;
    void clear()
    {
        name.clear();
        number.clear();
    }
};

} // namespace kelvane
