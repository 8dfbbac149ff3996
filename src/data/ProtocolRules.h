#pragma once

#include "data/TableView.h"

#include <QSet>
#include <QString>

namespace kelvane {

class RulesContext;
class TDataModule2;
class UserInterface;

/// The rules of the race protocol: the protocol key built from class, race and status, one
/// valid protocol per race, times of day checked as they are typed, and the speed of the
/// first boat worked out from start, finish and course length.
class ProtocolRules {
public:
    explicit ProtocolRules(RulesContext &context);
    void install();

    /// The protocol keys of the open group.
    QSet<QString> protocolKeys();

private:
    void beforePost(TableView &v);
    void afterScroll(TableView &v);
    void fieldChange(TableView &v, const QString &field);

    RulesContext &m_ctx;
    TDataModule2 &m_dm;
    UserInterface &m_ui;
    QString m_oldProtocolKey;
    bool m_inFieldChange = false;
    TableView m_protocolScan{QStringLiteral("WfScan")};
};

} // namespace kelvane
