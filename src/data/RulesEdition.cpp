#include "data/RulesEdition.h"

#include "data/TableBulk.h"
#include "data/TableView.h"

namespace kelvane {

namespace {

const QString Field = QStringLiteral("Regelwerk");

} // namespace

RulesEdition rulesEditionOf(const TableView &regatta)
{
    if (!regatta.isOpen() || !regatta.hasField(Field))
        return RulesEdition::Legacy;
    // Read from the file, so the view's cursor and state do not matter.
    TableScan scan(regatta.filePath(), {Field}, QString(), TableScan::StoredOrder);
    return scan.next() ? rulesEditionFromStored(scan.text(0)) : RulesEdition::Legacy;
}

void setRulesEdition(TableView &regatta, RulesEdition edition)
{
    regatta.setText(Field, rulesEditionStored(edition));
}

} // namespace kelvane
