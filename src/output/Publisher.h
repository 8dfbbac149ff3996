#pragma once

#include "output/ListChoice.h"
#include "output/ListWriter.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kelvane {

class Clock;
class FileGroup;
class TDataModule2;
class UserInterface;

/// One results list on the index page: the class, its HTML page and, with PDF pages, its
/// printed pages.
struct PublishedList {
    QString className, page, pdf;
};

/// Publishing the results: the HTML results list of every scored class and an `index.htm`
/// linking them (with the regatta's name, date and the time of writing), optionally the printed
/// pages of each list as a PDF file beside its page. Used by `kelvane-cli publish` and by
/// "Datei > Ergebnisse veröffentlichen …".
///
/// Every list is built before the first file is written, so a class that cannot be listed
/// leaves the folder as it was. Files that exist already are replaced only after one overwrite
/// question for all of them. Each file is written whole or not at all; the index page is
/// written last, so it never links a page that failed.
class Publisher {
public:
    Publisher(TDataModule2 &dm, UserInterface &ui, FileGroup *group, const Clock &clock);

    /// The list writer, for the organiser, graphics folder and current factor of the lists.
    ListWriter &writer() { return m_writer; }
    /// The list language; the regatta's when not set.
    void setLanguage(std::optional<ListLanguage> language) { m_language = language; }

    struct Outcome {
        bool ok = false;        ///< every scored class and the index page were written
        int classes = 0;        ///< the classes published
        QStringList written;    ///< the files written, in the order they were written
        QStringList notWritten; ///< existing files kept because the overwrite question said No
    };
    /// Publishes into `folder`; every refusal and failure has been shown when it returns.
    Outcome publish(const QString &folder, bool withPdf);

    /// The window's command: posts what is being typed, asks for the folder (starting at
    /// `folder`, the first time at the regatta's folder; `folder` then remembers the choice) and whether PDF pages go with the pages,
    /// publishes under the busy cursor and says at the end where and how many classes.
    void publishFromWindow(QString &folder);

    /// A folder the lists can be written into; the refusal text, empty when fine.
    static QString folderRefusal(const QString &folder);
    /// The page that links the results lists, in class order.
    static QStringList indexPage(const QString &regattaName, const QString &regattaDate, const QString &stamp,
                                 const QList<PublishedList> &lists, bool english);
    static QString nothingScoredMessage();
    static QString doneMessage(int classes, const QString &folder);
    static QString pdfQuestion();
    static QString folderDialogTitle();

private:
    TDataModule2 &m_dm;
    UserInterface &m_ui;
    FileGroup *m_group;
    const Clock &m_clock;
    ListWriter m_writer;
    std::optional<ListLanguage> m_language;
};

} // namespace kelvane
