#pragma once

#include "output/ListChoice.h"
#include "output/ListGraphics.h"
#include "output/ListSource.h"
#include "output/Report.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace kelvane {

class Clock;
class FileGroup;
class TDataModule2;
class UserInterface;

/// Text file, HTML page, or the printed pages (preview, printer, PDF file).
enum class ListFormat { Text, Html, Pdf };

/// One list, ready to be written.
struct BuiltList {
    QString proposedName; ///< "Erg_Opti B.txt", the nine forbidden characters as blanks
    QStringList lines; ///< text and HTML
    /// Prize-giving and press lists: the boats of the class, when "Die ersten … Boote" asked
    /// for more; 0 otherwise.
    int firstBoatsLoweredTo = 0;
    Report::PageModel pages{}; ///< the printed pages
};

/// What a list takes from the program options.
struct ListSettings {
    QString organiserClub;  ///< the organiser's club name (HTML page heads)
    QString organiserShort; ///< the organiser's club abbreviation (the page header of the check lists)
    QString racingArea;     ///< the organiser's racing area (HTML page heads)
    QString graphicsFolder; ///< the folder of the logo and banner bitmaps
    double currentFactor = 1.0;
};

/// Produces the text and HTML lists of the print page and the command line: per class the
/// silent scoring run where the list needs one, the capacity question, the list's lines, the
/// file. Messages go through the user interface with the program's texts.
class ListWriter {
public:
    ListWriter(TDataModule2 &dm, UserInterface &ui, FileGroup *group, const Clock &clock);

    /// Everything a list takes from the program options at once.
    void setSettings(const ListSettings &settings);
    /// Organiser club name and racing area of the program settings (HTML page heads).
    void setOrganiser(const QString &club, const QString &racingArea);
    /// The organiser's club abbreviation (the page header of the check lists).
    void setOrganiserShort(const QString &abbreviation) { m_organiserShort = abbreviation; }
    /// The folder of the logo and banner bitmaps (`GrafikDir` of the program settings). Printed
    /// lists carry the regatta's graphics only once it is set; each missing or unreadable file
    /// is reported once per setting, however many classes are printed.
    void setGraphicsFolder(const QString &folder);
    void setCurrentFactor(double factor) { m_currentFactor = factor; }
    /// The decimal separator of numbers; the system's by default.
    void setSeparator(QChar separator) { m_separator = separator; }
    /// The locale of the list time stamp; the system's by default.
    void setLocale(const QLocale &locale) { m_locale = locale; }

    /// The proposed file name of a list of a class; the finish order list names its race.
    /// The lists of the whole regatta have names of their own.
    static QString proposedName(int listType, const QString &className, ListFormat format, int race = 0);
    /// The class's name as its list files carry it: its own name, or, where another class of
    /// the regatta would give the same file name (names alike, or differing only in case, in
    /// blanks at the ends or in the nine characters a file name cannot hold), the name followed
    /// by "_Kl" and the class number ("Pirat_Kl3"), for every class of such a pair alike. It
    /// depends on the class names only, so a class keeps its file name whichever classes are
    /// written together.
    QString fileClassName(int classNumber, const QString &className) const;
    /// The PDF name of a check list for the classes: "Check21_Kl1_3.pdf".
    static QString checkListName(int listType, QList<int> classes);
    /// The check before any list is produced; the refusal text, empty when fine.
    static QString choiceRefusal(const ListChoice &choice);

    /// The list of one class, or nothing when the class is skipped (no results, an aborted
    /// run, the capacity question answered No); the reason was shown.
    std::optional<BuiltList> build(int classNumber, const ListChoice &choice, ListFormat format);
    /// A list of the whole regatta (ListType::isRegattaWide()), printed pages only; nothing
    /// when it is refused (the clubs list while federation numbers are suppressed), after the
    /// message.
    std::optional<BuiltList> buildRegattaList(const ListChoice &choice);

    /// A check list (11, 21 to 24, 26) printed once for all the classes together, their boats
    /// mixed on the same sheets.
    BuiltList buildForClasses(const QList<int> &classes, const ListChoice &choice);

    /// Writes the list of each class, in ascending order (a list of the whole regatta once, a
    /// check list once for all the classes). With a folder every file goes there under its
    /// proposed name; without one the save dialog asks per class. Returns the files written;
    /// failed() tells whether any class could not be written. Into a folder, a file the
    /// overwrite question kept is a class not written (notWritten() names it); in the dialog
    /// the person chose so, and the class is simply skipped.
    QStringList write(QList<int> classes, const ListChoice &choice, ListFormat format, const QString &folder = {});
    bool failed() const { return m_failed; }
    /// The files of the last write() into a folder that were not written because they existed
    /// and the overwrite question was answered No.
    const QStringList &notWritten() const { return m_notWritten; }
    /// The classes of the last write() that gave no list at all (no results, a run refused,
    /// the capacity question answered No); each reason was shown.
    const QList<int> &skippedClasses() const { return m_skippedClasses; }
    /// The smallest class of the last write() whose boats were fewer than "Die ersten … Boote"
    /// asked for, as the number of its boats; 0 when none.
    int firstBoatsLoweredTo() const { return m_firstBoatsLoweredTo; }
    /// Where the save dialog opens next.
    QString dialogFolder;

    /// "Nur mit/ohne Check-In" chosen while the regatta keeps no check-in marks.
    static QString sailorChoiceWarning();
    static QString openFailure(ListFormat format);
    /// The message of a list file that could not be written: openFailure() and the cause,
    /// naming the file.
    static QString writeFailure(ListFormat format, const QString &cause);

private:
    /// Lays out a race-office list with the regatta's page settings (margins, banner).
    Report::PageModel laidOut(Report::Definition definition);
    /// "Nur mit/ohne Check-In" without check-in marks: the program's warning, and all boats.
    void checkSailorChoice(ListChoice &choice, bool checkInUsed);
    bool writeOne(const BuiltList &list, ListFormat format, const QString &folder, QStringList &written);
    ListGraphics graphicsFor(const ListRegatta &regatta, bool withLogo);

    TDataModule2 &m_dm;
    UserInterface &m_ui;
    FileGroup *m_group;
    const Clock &m_clock;
    QString m_organiserClub, m_racingArea, m_organiserShort;
    std::optional<QString> m_graphicsFolder;
    QSet<QString> m_reportedGraphics;
    double m_currentFactor = 1.0;
    QChar m_separator;
    QLocale m_locale = QLocale::system();
    bool m_failed = false;
    QStringList m_notWritten;
    QList<int> m_skippedClasses;
    QSet<QString> m_writtenNow; ///< the files of the running write(), to catch a second class aiming at one
    int m_firstBoatsLoweredTo = 0;
};

} // namespace kelvane
