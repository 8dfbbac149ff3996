#pragma once

#include "common/ProgramData.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace kelvane {

/// A program run from a temporary folder finds what an installation brings along there: the
/// default database lists and the field-map template, copied from where the tests' own binary
/// finds them.
inline void placeDeliveredFiles(const QString &programFolder)
{
    for (const char *name : {"Clubs-4_2013.csv", "Boote-4_2013.csv", "MeldeDatenRaceOfficeBU.ini"}) {
        const QString file = QString::fromLatin1(name);
        QFile::copy(ProgramData::find(QCoreApplication::applicationDirPath(), file), QDir(programFolder).filePath(file));
    }
}

} // namespace kelvane
