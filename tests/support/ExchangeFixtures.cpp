#include "support/ExchangeFixtures.h"

#include "exchange/RegattaCsvImport.h"
#include "support/ScriptedUserInterface.h"

namespace kelvane {

QString fixturePath(const QString &name)
{
    return QStringLiteral(KELVANE_FIXTURES "/") + name;
}

bool importFixture(TDataModule2 &dm, FileGroup &group, const QString &name)
{
    ScriptedUserInterface quiet;
    return RegattaCsvImport(dm, group, quiet).importFile(fixturePath(name));
}

} // namespace kelvane
