#pragma once

// Regattas made up for the benchmarks, as exchange files, and a user interface that answers
// every question without a person.
#include "common/UserInterface.h"

#include <QString>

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
