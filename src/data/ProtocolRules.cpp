/*
 * Hooks the event handlers of the race-protocol view Wf that check and complete a protocol record
 * before it is posted. install() must run before the view is used. Most handlers are wrapped in
 * whenActive, and onFieldChange checks active() itself. beforeInsert, beforeEdit and beforeDelete
 * set m_oldProtocolKey, and beforePost reads it so that a record never collides with its own key.
 * beforePost takes the class from the form or the record and builds the KlWf key from class, race
 * and status. It then checks that key against all keys gathered by protocolKeys, derives the
 * average speed, and refuses bad input by throwing Abort. fieldChange checks the start and end
 * clock fields as they are typed.
 */
#include "data/ProtocolRules.h"

#include "common/DecimalText.h"
#include "common/TimeText.h"
#include "common/UserInterface.h"
#include "common/ValueChecks.h"
#include "data/Keys.h"
#include "data/ProtocolSpeed.h"
#include "data/RulesContext.h"
#include "data/TDataModule2.h"

namespace kelvane {

using rules::KlNr;
using rules::openScan;
using rules::ScanGuard;

ProtocolRules::ProtocolRules(RulesContext &context) : m_ctx(context), m_dm(context.dm), m_ui(context.ui) {}

void ProtocolRules::install()
{
    auto &w = m_dm.Wf.events;
    // A new record has no key of its own, so nothing existing may count as "its own" in
    // beforePost.
    w.beforeInsert = m_ctx.whenActive([this](TableView &) { m_oldProtocolKey.clear(); });
    auto rememberProtocolKey = m_ctx.whenActive([this](TableView &v) {
        if (v.isOpen() && !v.isEmpty())
            m_oldProtocolKey = v.text(QStringLiteral("KlWf"));
    });
    w.beforeEdit = rememberProtocolKey;
    w.beforeDelete = rememberProtocolKey;
    w.afterDelete = m_ctx.markAlways();
    w.beforePost = m_ctx.whenActive([this](TableView &v) { beforePost(v); });
    w.afterPost = m_ctx.whenActive([this](TableView &) {
        // Posts made while scoring is running do not mark the regatta as changed.
        if (!m_dm.ruleFlags.scoringRunning)
            m_ctx.markChanged();
    });
    w.beforeScroll = m_ctx.whenActive([this](TableView &) {
        if (m_ctx.protocolForm && !m_ctx.protocolForm->classFieldHasFocus())
            m_ctx.protocolForm->focusField(QStringLiteral("StartDatum"));
    });
    w.afterScroll = m_ctx.whenActive([this](TableView &v) { afterScroll(v); });
    w.onFieldChange = [this](TableView &v, const QString &field) {
        if (m_ctx.active())
            fieldChange(v, field);
    };
    w.afterClose = m_ctx.whenActive([this](TableView &) {
        if (m_ctx.protocolForm)
            m_ctx.protocolForm->protocolClosed();
    });
}

// Reads every KlWf through the separate scan view so the record being posted keeps its position.
// The result is an empty set while Wf is closed.
QSet<QString> ProtocolRules::protocolKeys()
{
    QSet<QString> keys;
    if (!m_dm.Wf.isOpen())
        return keys;
    ScanGuard guard(m_protocolScan);
    openScan(m_protocolScan, m_dm.Wf);
    for (m_protocolScan.first(); !m_protocolScan.eof(); m_protocolScan.next()) {
        keys.insert(m_protocolScan.text(QStringLiteral("KlWf")));
        if (m_protocolScan.recNo() >= m_protocolScan.recordCount() - 1)
            break;
    }
    return keys;
}

void ProtocolRules::beforePost(TableView &v)
{
    RuleFlags &flags = m_dm.ruleFlags;
    // This flag skips the checks for exactly one post. It is cleared here and again at the end, so
    // it never lasts longer than that.
    if (flags.protocolWrite) {
        flags.protocolWrite = false;
        return;
    }
    if (flags.exchangeImport)
        return;
    // Shows the error, puts focus on the offending field and throws Abort, so nothing after the
    // call runs and the post does not complete.
    auto refuse = [&](const QString &text, const QString &field) {
        m_ui.message(MsgKind::Error, text, Buttons::Ok);
        if (m_ctx.protocolForm)
            m_ctx.protocolForm->focusField(field);
        throw Abort{};
    };

    // A class chosen in the form wins and is written into the record. Without one, the record's
    // own KlNr is used, and a blank KlNr gives 0.
    int classNr = m_ctx.protocolForm ? m_ctx.protocolForm->selectedClass() : 0;
    if (classNr <= 0)
        classNr = v.text(KlNr).trimmed().toInt();
    else
        v.setText(KlNr, QString::number(classNr));
    const QString race = v.text(QStringLiteral("WfNr")).trimmed();
    if (race.isEmpty())
        refuse(QStringLiteral("Es wurde keine Wettfahrtnummer eingegeben!\rDies Feld darf nicht leer bleiben!"), QStringLiteral("WfNr"));
    const QString prefix = Keys::klWfPrefix(classNr, race);
    const QString status = v.text(QStringLiteral("WfArt"));
    if (status.trimmed().isEmpty())
        refuse(QStringLiteral("Der Wettfahrt-Status wurde nicht eingegeben!\rBitte \"Gültige Wf\" oder \"Abgebrochen\" eingeben, \r"
                              "wenn die Wettfahrt abgebrochen wurde!"),
               QStringLiteral("WfArt"));

    const QSet<QString> keys = protocolKeys();
    const bool editing = v.state() == ViewState::Edit;
    // Safe to index because the trimmed status was checked to be non-empty just above.
    const QChar letter = status.at(0);
    QString key;
    bool changed = true;
    // Abandoned races may repeat: the digits 1 to 9 already used after prefix plus 'A' are
    // collected, and klWfSequence picks the number. An edit that keeps its own A key under the
    // same prefix is treated as unchanged.
    if (letter == u'A') {
        QSet<int> used;
        for (int d = 1; d <= 9; ++d)
            if (keys.contains(prefix + QLatin1Char('A') + QString::number(d)))
                used.insert(d);
        key = Keys::makeKlWf(classNr, race, status, Keys::klWfSequence(status, used));
        if (editing && v.text(QStringLiteral("KlWf")) == m_oldProtocolKey && m_oldProtocolKey.left(5) == prefix + QLatin1Char('A'))
            changed = false;
    } else {
        // Valid and other statuses allow one protocol per race. A record whose old key was any of
        // V1, K1 or G1 under this prefix may switch among them without being refused as a
        // duplicate.
        key = prefix + letter + QLatin1Char('1');
        static const QString valid = QStringLiteral("VKG");
        bool own = false;
        for (QChar c : valid)
            own = own || m_oldProtocolKey == prefix + c + QLatin1Char('1');
        if (!own)
            for (QChar c : valid)
                if (keys.contains(prefix + c + QLatin1Char('1')))
                    refuse(QStringLiteral("Für die Wettfahrt  %1  ist bereits ein Protokoll vorhanden!").arg(race), QStringLiteral("WfNr"));
    }
    // When an edited record becomes an abandoned-race record, its scoring fields are emptied.
    if (changed || v.state() == ViewState::Insert) {
        if (editing && letter == u'A')
            for (const char *f : {"SegGezeitet", "PkDnf", "PkDna"})
                v.clearField(QLatin1String(f));
        v.setText(QStringLiteral("KlWf"), key);
    }

    const QString length = v.text(QStringLiteral("BahnLaenge"));
    // There is no result when the start, finish or length is missing, and the speed is then
    // cleared. A finish less than one minute after the start is refused.
    if (const auto minutes = ProtocolSpeed::firstBoatMinutes(v.text(QStringLiteral("WfStart")), v.text(QStringLiteral("ZielErster")), length)) {
        if (*minutes < 1) {
            v.clearField(QStringLiteral("MGeschw"));
            refuse(QStringLiteral("Die eingegebene Zielzeit des ersten Seglers ist kleiner als die Startzeit der Wettfahrt!"),
                   QStringLiteral("ZielErster"));
        }
        // The stored length may come from a file written with either decimal mark; only a
        // text that is no number at all is refused.
        const std::optional<double> stored = readDecimalText(length);
        // parseDecimal is reached only for texts that readDecimalText cannot read. A negative
        // result clears the speed instead of refusing the post.
        const double nm = stored ? *stored : ValueChecks::parseDecimal(length, ValueChecks::DecimalKind::Length, m_ui);
        if (nm < 0)
            v.clearField(QStringLiteral("MGeschw"));
        else
            v.setText(QStringLiteral("MGeschw"), ProtocolSpeed::averageSpeedText(nm, *minutes));
    } else {
        v.clearField(QStringLiteral("MGeschw"));
    }
    flags.protocolWrite = false;
}

void ProtocolRules::afterScroll(TableView &v)
{
    if (!m_ctx.protocolForm)
        return;
    // The form learns whether the race was abandoned, its remark, and whether a new record is
    // being entered. On a new record the race number field gets the focus.
    m_ctx.protocolForm->recordShown(v.text(QStringLiteral("WfArt")) == QLatin1String("Abgebrochen"), v.text(QStringLiteral("WfBemerkung")),
                                v.state() == ViewState::Insert);
    if (v.state() == ViewState::Insert)
        m_ctx.protocolForm->focusField(QStringLiteral("WfNr"));
}

void ProtocolRules::fieldChange(TableView &v, const QString &field)
{
    // clearField below fires this handler again, and the flag stops that nested call.
    if (m_inFieldChange)
        return;
    if (field.compare(QLatin1String("WfStart"), Qt::CaseInsensitive) != 0
        && field.compare(QLatin1String("WfEnde"), Qt::CaseInsensitive) != 0)
        return;
    m_inFieldChange = true;
    const QString value = v.text(field);
    // A blank clock text that is not truly empty is emptied. A filled one that fails the check is
    // reported and cleared.
    if (TimeText::isEmptyClock(value)) {
        if (!value.isEmpty())
            v.clearField(field);
    } else if (!ValueChecks::checkClockReported(value, m_ui)) {
        v.clearField(field);
    }
    m_inFieldChange = false;
}

} // namespace kelvane
