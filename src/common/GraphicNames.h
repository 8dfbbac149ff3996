#pragma once

#include <QString>

namespace kelvane {

/// The bitmap names of the printed lists as the regatta's `GrafikName` keeps them:
/// "," + logo + ";" + banner, each without its ".bmp" extension.
struct GraphicNames {
    QString logo, banner;

    /// An empty field counts as ",;" (neither set); a value without ";" names the logo only.
    static GraphicNames fromStored(const QString &stored);
    /// The file name of a bitmap name ("Logo" → "Logo.bmp"), "" for none.
    static QString fileName(const QString &name);
};

} // namespace kelvane
