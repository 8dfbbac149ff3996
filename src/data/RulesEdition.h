#pragma once

// The racing-rules edition in the regatta record's field `Regelwerk`.

#include "common/RulesEdition.h"

namespace kelvane {

class TableView;

/// The edition stored in the regatta record of the view's file (whatever record the view
/// stands on); wie bisher when the view is closed or empty, or the file lacks the field.
RulesEdition rulesEditionOf(const TableView &regatta);
/// Writes the edition into the record being edited.
void setRulesEdition(TableView &regatta, RulesEdition edition);

} // namespace kelvane
