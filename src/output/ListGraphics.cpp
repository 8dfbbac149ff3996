/*
 * Reads the regatta's logo and banner image files from the graphics folder into report graphics.
 * Any file that is absent or cannot be decoded adds a notice text instead of failing.
 * loadListGraphics builds each path with graphicPath and picks the paper box: the logo box by
 * shape, or the full-width banner box of fixed height. It then hands readGraphic the matching
 * missing-file text, and readGraphic appends either that text or the unreadable text to the shared
 * notice list.
 */
#include "output/ListGraphics.h"

#include "common/GraphicNames.h"

#include <QFileInfo>
#include <QImageReader>

namespace kelvane {

namespace {

// The tail appended after the path in both missing-file texts; carriage returns act as the line
// breaks of the message.
const QString ChooseAnother = QStringLiteral("\rwurde nicht gefunden!\rBitte wählen Sie unter \"Optionen > Listendruck\" eine Grafikdatei.");

/// The image of a file, or a null graphic and the notice why not.
Report::Graphic readGraphic(const QString &path, QSizeF boxMm, const QString &missingText, QStringList &notices)
{
    // A directory or an absent path gets the caller's missing text, not the unreadable one.
    if (!QFileInfo(path).isFile()) {
        notices << missingText;
        return {};
    }
    // A damaged or foreign file, or one too large to decode, gives a null image, never more.
    QImageReader reader(path);
    // Applies the orientation stored in the file (such as EXIF rotation) so the picture is placed
    // upright.
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) {
        notices << ListGraphics::unreadableText(path);
        return {};
    }
    return Report::Graphic{std::move(image), boxMm, path};
}

} // namespace

// Any shape other than 1 or 3, including 2, gets the horizontal 24 by 15 mm box.
QSizeF ListGraphics::logoBoxMm(int shape)
{
    switch (shape) {
    case 1: return {20.0, 20.0};
    case 3: return {20.0, 24.0};
    default: return {24.0, 15.0};
    }
}

QString ListGraphics::logoMissingText(const QString &path)
{
    return QStringLiteral("Die Grafik für das Logo oben links\r") + path + ChooseAnother;
}

QString ListGraphics::bannerMissingText(const QString &path)
{
    return QStringLiteral("Die Werbegrafik für den unteren Seitenrand\r") + path + ChooseAnother;
}

QString ListGraphics::unreadableText(const QString &path)
{
    return QStringLiteral("Beim Laden der Grafik \"%1\"\rist ein Fehler aufgetreten!").arg(path);
}

// An empty folder leaves just the file name, a relative path; a folder already ending in either
// slash gets no second one.
QString graphicPath(const QString &folder, const QString &name)
{
    if (name.isEmpty())
        return {};
    QString path = folder;
    if (!path.isEmpty() && !path.endsWith(u'/') && !path.endsWith(u'\\'))
        path += u'/';
    return path + GraphicNames::fileName(name);
}

ListGraphics loadListGraphics(const ListRegatta &r, const QString &folder, bool withLogo)
{
    ListGraphics g;
    // Without a regatta record nothing is read and no notice arises.
    if (!r.open)
        return g;
    if (withLogo && r.logo && !r.logoName.isEmpty()) {
        const QString path = graphicPath(folder, r.logoName);
        g.logo = readGraphic(path, ListGraphics::logoBoxMm(r.logoShape), ListGraphics::logoMissingText(path), g.notices);
    }
    if (r.banner && !r.bannerName.isEmpty()) {
        const QString path = graphicPath(folder, r.bannerName);
        // The box width stays 0; the header gives the banner the printable width, at most
        // BannerHeightMm (18 mm) tall.
        g.banner = readGraphic(path, QSizeF(0, ListGraphics::BannerHeightMm), ListGraphics::bannerMissingText(path), g.notices);
    }
    return g;
}

} // namespace kelvane
