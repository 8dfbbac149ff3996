#pragma once

#include "data/RulesEdition.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <optional>

namespace kelvane {

/// The arguments of `kelvane-cli score GROUP.r47 --class N [--races LIST] [--discards K]
/// [--rules 2025|2021|bisher]`.
struct ScoreOptions {
    QString groupPath;
    int classNumber = 0;
    bool racesGiven = false;
    QList<int> races;   ///< "1,2,5" or "1-3,5"
    int discards = -1;  ///< -1: the class's own number
    /// `--rules`: the regatta's racing-rules edition from now on (stored with the scored
    /// points, so that lists and later runs agree with them); none: the regatta's own.
    std::optional<RulesEdition> rules;
    QString iniFolder;  ///< `--ini-folder`: where the program settings are read; empty: found as the program finds it
    QString error;      ///< why the arguments were refused; empty when fine
};

ScoreOptions parseScoreOptions(const QStringList &args);

/// Opens the group, scores the class through the same run as the `Wertung` tab (record rules
/// installed), saves the group and prints the result grid tab-separated to `out`. Exit code as
/// CliApp::run().
int runScoreCommand(const ScoreOptions &options, bool yes, QTextStream &out, QTextStream &err);

} // namespace kelvane
