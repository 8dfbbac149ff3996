/*
 * Installs the regatta record's two rules. A field change to a different racing-rules edition sets
 * a flag, and the next post turns that flag into marking classes out of date; a post from the
 * options dialog marks the group changed.
 */
#include "data/RegattaRules.h"

#include "common/Numbers.h"
#include "data/RulesContext.h"
#include "data/RulesEdition.h"
#include "data/TDataModule2.h"

namespace kelvane {

void RegattaRules::install()
{
    auto &g = m_ctx.dm.Regatta.events;
    // Another racing-rules edition changes the points of every scored class.
    g.onFieldChange = [this](TableView &v, const QString &field) {
        // Only a switch to another edition counts: retyping the current edition sets nothing.
        if (m_ctx.active() && field == QLatin1String("Regelwerk") && rulesEditionFromStored(v.text(field)) != rulesEditionOf(v))
            m_rulesEditionChanged = true;
    };
    g.afterPost = m_ctx.whenActive([this](TableView &) {
        if (m_rulesEditionChanged) {
            // Cleared first, so a later post without a new edition change marks nothing.
            m_rulesEditionChanged = false;
            // Every class number is tried; markClassChangedSinceScored skips classes that do not
            // exist or are not scored.
            for (int n = 1; n <= MaxClasses; ++n)
                m_ctx.markClassChangedSinceScored(n);
        }
        if (m_ctx.dm.ruleFlags.optionsPosted) {
            m_ctx.markChanged();
            m_ctx.dm.ruleFlags.optionsPosted = false;
        }
    });
}

} // namespace kelvane
