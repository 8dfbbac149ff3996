/*
 * Helpers for exchange-format tests: fixture paths, importing a fixture CSV into a data module,
 * and a stable order for "#Seg;" lines.
 */
#include "support/ExchangeFixtures.h"

#include "exchange/RegattaCsvImport.h"
#include "support/ScriptedUserInterface.h"

#include <algorithm>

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

QByteArray entriesInKeyOrder(const QByteArray &file)
{
    QList<QByteArray> lines = file.split('\n');
    qsizetype first = -1, end = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].startsWith("#Seg;")) {
            if (first < 0)
                first = i;
            end = i + 1;
        }
    }
    if (first < 0)
        return file;
    // The key is the 22 characters after the "#Seg;" prefix. The span from the first to the last
    // such line, including any other line inside it, is sorted stably without case, and a file
    // without such a line returns unchanged.
    const auto key = [](const QByteArray &line) { return QString::fromLatin1(line.mid(5, 22)); };
    std::stable_sort(lines.begin() + first, lines.begin() + end,
                     [&](const QByteArray &a, const QByteArray &b) { return key(a).compare(key(b), Qt::CaseInsensitive) < 0; });
    return lines.join('\n');
}

} // namespace kelvane
