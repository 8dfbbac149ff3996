/*
 * Catches exceptions that escape event delivery and turns them into a message, so the program
 * keeps running. notify wraps the base dispatch, escapedErrorText builds the German text, and
 * report either shows that text through the user interface or writes it to the error output.
 */
#include "ui/GuardedApplication.h"

#include "common/UserInterface.h"
#include "data/TableEngine.h"

#include <cstdio>

namespace kelvane {

GuardedApplication::GuardedApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        report(error);
    } catch (const Abort &) {
        // A refusal that was meant to be silent.
    }
    // After a caught error the event counts as not handled.
    return false;
}

QString GuardedApplication::escapedErrorText(const std::exception &error)
{
    // A table-engine error names its file and detail; any other exception shows its what() text.
    if (const auto *engine = dynamic_cast<const EngineError *>(&error))
        return QStringLiteral("Beim Zugriff auf die Datei \"%1\"\rist ein Fehler aufgetreten:\r%2\r\r"
                              "Der letzte Arbeitsschritt wurde nicht beendet.")
            .arg(engine->file(), engine->detail());
    return QStringLiteral("Es ist ein unerwarteter Fehler aufgetreten:\r%1\r\rDer letzte Arbeitsschritt wurde nicht beendet.")
        .arg(QString::fromLocal8Bit(error.what()));
}

void GuardedApplication::report(const std::exception &error)
{
    const QString text = escapedErrorText(error);
    // A failure while the message is up (a repaint reading the same file) is not shown twice.
    if (!m_ui || m_reporting) {
        // The text's \r line breaks become \n for the console.
        std::fprintf(stderr, "%s\n", qPrintable(QString(text).replace(u'\r', u'\n')));
        return;
    }
    m_reporting = true;
    m_ui->message(MsgKind::Error, text, Buttons::Ok);
    m_reporting = false;
}

} // namespace kelvane
