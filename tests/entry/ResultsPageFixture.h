#pragma once

#include "entry/ResultsPage.h"
#include "support/ImportedRegatta.h"

#include <memory>

namespace kelvane {

/// The `Ergebnisse` tab's model on the result-entry fixture: class 1 by places (boats 11 to
/// 16), class 3 by stopwatch (31 to 33).
class ResultsPageFixture : public ImportedRegatta {
protected:
    ResultsPageFixture() : ImportedRegatta("Ergebniseingabe_V4.7.csv") {}
    void SetUp() override
    {
        ImportedRegatta::SetUp();
        page = std::make_unique<ResultsPage>(dm, group, *rules, ui);
    }
    void TearDown() override
    {
        page.reset();
        ImportedRegatta::TearDown();
    }
    ResultEntry &entry() { return page->entry(); }

    std::unique_ptr<ResultsPage> page;
};

} // namespace kelvane
