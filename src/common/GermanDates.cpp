#include "common/GermanDates.h"

#include <QByteArray>
#include <QtGlobal>

namespace kelvane {

void useGermanDates()
{
    QByteArray all = qgetenv("LC_ALL");
    if (all.startsWith("de"))
        return;
    if (!all.isEmpty()) {
        // LC_ALL overrides every category: hand its value to each one but the dates.
        for (const char *category : {"LANG", "LC_CTYPE", "LC_NUMERIC", "LC_MONETARY", "LC_MESSAGES", "LC_COLLATE"})
            if (qEnvironmentVariableIsEmpty(category))
                qputenv(category, all);
        qunsetenv("LC_ALL");
    }
    qputenv("LC_TIME", "de_DE.UTF-8");
}

} // namespace kelvane
