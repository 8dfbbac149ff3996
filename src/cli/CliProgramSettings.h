#pragma once

#include "output/ListWriter.h"

#include <QString>

namespace kelvane {

/// The program settings a command reads from the program ini: from the ini folder given
/// (`--ini-folder`), else from the one the program's pointer files name. Nothing is written.
struct CliProgramSettings {
    double currentFactor = 1.0; ///< `StromFaktor`
    QString organiserClub;      ///< the organiser's club name
    QString organiserShort;     ///< the organiser's club abbreviation
    QString racingArea;         ///< the organiser's racing area
    QString clubsDatabase;      ///< `ClubLesen`, or the default one: the club database the program opens at start
    QString graphicsFolder;     ///< `GrafikDir`: the logo and banner bitmaps; the program folder when unset

    static CliProgramSettings read(const QString &iniFolder);
    /// What the lists take of these settings.
    ListSettings listSettings() const;
};

} // namespace kelvane
