#pragma once

namespace kelvane {

class RulesContext;

/// The rules of the regatta record: another racing-rules edition puts the scores of every
/// scored class out of date, and posted program options change the group.
class RegattaRules {
public:
    explicit RegattaRules(RulesContext &context) : m_ctx(context) {}
    void install();

private:
    RulesContext &m_ctx;
    bool m_rulesEditionChanged = false;
};

} // namespace kelvane
