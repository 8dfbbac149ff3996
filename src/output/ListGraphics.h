#pragma once

#include "output/ListSource.h"
#include "output/Report.h"

#include <QSizeF>
#include <QStringList>

namespace kelvane {

/// The logo and the advertising banner of the printed lists, read from the graphics folder of
/// the program settings under the names the regatta keeps (`GrafikName`).
struct ListGraphics {
    Report::Graphic logo;   ///< top left of a results list's first page; null for none
    Report::Graphic banner; ///< at the foot of every page; null for none
    /// Information texts for files that are missing or cannot be read: the list is printed
    /// without them.
    QStringList notices;

    /// The box the logo is fitted into on paper, by `GrafikForm`: 1 square, 2 horizontal,
    /// 3 vertical (in proportion to the options' preview).
    static QSizeF logoBoxMm(int shape);
    /// The banner's box: the width of the printable area, at most this tall.
    static constexpr double BannerHeightMm = 18.0;

    static QString logoMissingText(const QString &path);
    static QString bannerMissingText(const QString &path);
    static QString unreadableText(const QString &path);
};

/// The full path of a bitmap name in the graphics folder ("" when the name is empty).
QString graphicPath(const QString &folder, const QString &name);

/// Reads the graphics the regatta asks for: the banner when `WerbeGraf` is set, the logo when
/// `Grafik` is set and `withLogo` (results lists only). A file that is missing or no image is
/// left out with its notice; nothing here can fail harder than that.
ListGraphics loadListGraphics(const ListRegatta &regatta, const QString &folder, bool withLogo);

} // namespace kelvane
