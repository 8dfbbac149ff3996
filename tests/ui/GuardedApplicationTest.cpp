/*
 * Checks the text GuardedApplication::escapedErrorText builds for an escaped exception: an
 * EngineError names the file and its message, any other std::exception gives its what() text, and
 * both end with the note that the last step was not finished, using \r as the line break.
 */
#include "data/TableEngine.h"
#include "ui/GuardedApplication.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace kelvane {
namespace {

TEST(GuardedApplication, AnEscapedErrorNamesTheFileOrWhatHappened)
{
    EXPECT_EQ(GuardedApplication::escapedErrorText(EngineError(QStringLiteral("/tmp/KielE.db"), QStringLiteral("disk I/O error"))),
              QStringLiteral("Beim Zugriff auf die Datei \"/tmp/KielE.db\"\rist ein Fehler aufgetreten:\rdisk I/O error\r\r"
                             "Der letzte Arbeitsschritt wurde nicht beendet."));
    EXPECT_EQ(GuardedApplication::escapedErrorText(std::runtime_error("kaputt")),
              QStringLiteral("Es ist ein unerwarteter Fehler aufgetreten:\rkaputt\r\rDer letzte Arbeitsschritt wurde nicht beendet."));
}

} // namespace
} // namespace kelvane
