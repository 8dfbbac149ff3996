#pragma once

// A made-up regatta open as a new group, for the benchmarks and the tests of large lists.
#include "BenchRegattas.h"
#include "common/TextFile.h"
#include "data/FileGroup.h"
#include "data/RecordRules.h"
#include "data/TDataModule2.h"
#include "exchange/RegattaCsvImport.h"

#include <QTemporaryDir>

#include <memory>

namespace kelvane::bench {

/// A regatta imported from an exchange file, open as a new group, with the record rules on.
/// It is closed without saving when it goes.
struct OpenRegatta {
    QTemporaryDir dir;
    SilentUi ui;
    TDataModule2 dm;
    FileGroup group{dm, ui};
    std::unique_ptr<RecordRules> rules;
    bool imported = false; ///< false: ui.last says why

    explicit OpenRegatta(const QString &exchangeText)
    {
        group.setDataFolder(dir.path());
        group.NewFileGroup();
        const QString file = dir.filePath(QStringLiteral("Bench_V4.7.csv"));
        TextFile::writeText(file, exchangeText);
        imported = RegattaCsvImport(dm, group, ui).importFile(file);
        if (!imported)
            ui.last = QStringLiteral("import failed: ") + ui.last;
        rules = std::make_unique<RecordRules>(dm, group, ui);
        rules->reloadClassCache();
    }
    ~OpenRegatta()
    {
        rules.reset();
        group.MarkSaved();
        group.CloseFileGroup();
    }
    OpenRegatta(const OpenRegatta &) = delete;
    OpenRegatta &operator=(const OpenRegatta &) = delete;
};

} // namespace kelvane::bench
