#pragma once

// Regattas made up for the benchmarks, as exchange files, and a user interface that answers
// every question without a person.
#include "common/UserInterface.h"

#include <QMap>
#include <QString>
#include <QStringList>

namespace kelvane::bench {

class SilentUi : public UserInterface {
public:
    /// Questions are answered No (Yes where that is all there is); the last text is kept.
    Answer message(MsgKind, const QString &text, Buttons buttons) override
    {
        last = text;
        return buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel ? Answer::No
               : buttons == Buttons::YesCancel                                ? Answer::Yes
                                                                              : Answer::Ok;
    }
    std::optional<QString> openFile(const FileDialogOptions &) override { return std::nullopt; }
    std::optional<QString> saveFile(const FileDialogOptions &) override { return std::nullopt; }
    std::optional<QString> chooseFolder(const QString &, const QString &) override { return std::nullopt; }
    QString last;
};

/// An exchange file made of field values, record by record; a field a record does not name
/// is empty, 0 or "N". The sections come out in the file's order whatever order they were
/// added in.
class ExchangeText {
public:
    using Fields = QMap<QString, QString>;
    ExchangeText &regatta(const Fields &fields);
    ExchangeText &addClass(const Fields &fields);
    ExchangeText &entry(const Fields &fields);
    ExchangeText &result(const Fields &fields);
    QString text() const;

private:
    QStringList m_regatta, m_classes, m_entries, m_results;
};

/// The entry key of sail number `sailNumber`, nationality GER, in class `classNumber`.
QString entryKey(int sailNumber, int classNumber);

/// Group racing in its qualifying phase: `boats` boats dealt over `groups` primary group
/// classes 1 … groups by the meander, the overall class groups + 1 (a secondary class), and
/// `races` races. Each group changed its boats every three races: the group classes have the
/// races of the earlier splits fixed ("2", with the points stored) and the last split's races
/// to score ("1"); the overall class has every race fixed.
QString groupRegatta(int boats, int groups, int races);

/// `boats` boats spread over `classes` classes with crews of four, each boat with a place in
/// each of `races` races.
QString championship(int boats, int classes, int races);
/// One class of `boats` boats over 15 races scored by places, one result in twenty with a code.
QString largeRegatta(int boats);
/// A registration file of `boats` lines, every one of the 54 items filled: classes 1 to 5,
/// every tenth federation number wrong, every value of its kind.
QString registrationFile(int boats);
/// The field map of registrationFile(): every item numbered in list order from column 1.
QString registrationMap();

} // namespace kelvane::bench
