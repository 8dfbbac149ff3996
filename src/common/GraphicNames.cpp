/*
 * Splits the stored logo and banner field into its two names and turns a name into its bitmap file
 * name.
 */
#include "common/GraphicNames.h"

namespace kelvane {

GraphicNames GraphicNames::fromStored(const QString &stored)
{
    const QString names = stored.isEmpty() ? QStringLiteral(",;") : stored;
    const qsizetype comma = names.indexOf(QLatin1Char(','));
    const qsizetype semicolon = names.indexOf(QLatin1Char(';'));
    // Without a comma the logo starts at 0: "Logo;Banner" gives logo "Logo" and banner "Banner".
    const qsizetype logoStart = comma < 0 ? 0 : comma + 1;
    GraphicNames g;
    g.logo = (semicolon < 0 ? names.mid(logoStart) : names.mid(logoStart, semicolon - logoStart)).trimmed();
    g.banner = (semicolon < 0 ? QString() : names.mid(semicolon + 1)).trimmed();
    return g;
}

QString GraphicNames::fileName(const QString &name)
{
    return name.isEmpty() ? QString() : name + QStringLiteral(".bmp");
}

} // namespace kelvane
