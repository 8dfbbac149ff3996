/*
 * Copies sailors in either direction between the entries view SeSta and the master view Stamm.
 * Both directions sort and deduplicate the marked rows, hold the grids' controls off, and work
 * inside a TransactionScope on the view being written. Each row is edited or inserted, filled
 * through copyFields and posted on its own. A failed post skips only that row, while an exception
 * reports once and stops the loop. Entries found by helmsman name are overwritten rather than
 * duplicated. CopyMasterToEntries also keeps its key and name tables current after every row, so
 * later rows of the same call see the keys just written.
 */
#include "data/MasterTransfer.h"

#include "common/ErrorReport.h"
#include "common/Numbers.h"
#include "data/Keys.h"
#include "data/RecordRules.h"
#include "data/TDataModule2.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace kelvane {

namespace {

const QString SSNr = QStringLiteral("SSNr");
const QString StmName = QStringLiteral("StmName");
const QString StmVName = QStringLiteral("StmVName");

/// Fields both tables hold under the same name and that are copied as they stand.
const QStringList &sharedFields()
{
    // Built once on first call. It holds 28 names: 7 fixed ones, 12 made by the loops below, and 9
    // more after them.
    static const QStringList list = [] {
        QStringList l{QStringLiteral("Nat"), QStringLiteral("SNr"), QStringLiteral("YachtName"), QStringLiteral("StmJG"),
                      QStringLiteral("StmJGL"), QStringLiteral("StmClub"), QStringLiteral("StmDSV")};
        // Gives names such as VschName, VschDSV, Vsch2VName and Vsch2DSV.
        for (const char *person : {"Vsch", "Vsch2"})
            for (const char *item : {"Name", "VName", "JG", "JGL", "Club", "DSV"})
                l << QLatin1String(person) + QLatin1String(item);
        l << QStringLiteral("Boot") << QStringLiteral("Ystck") << QStringLiteral("YstckK") << QStringLiteral("YKGrund")
          << QStringLiteral("StmStrasse") << QStringLiteral("StmPLZOrt") << QStringLiteral("StmTel") << QStringLiteral("StmEMail")
          << QStringLiteral("Sonstiges");
        return l;
    }();
    return list;
}

void copyFields(const TableView &from, TableView &to)
{
    for (const QString &f : sharedFields())
        to.setText(f, from.text(f));
    // ORC values of 0 are no values: they never wipe out what the target already has.
    for (const char *f : {"ILC", "GPH"}) {
        const QString field = QLatin1String(f);
        if (from.real(field) != 0.0)
            to.setReal(field, from.real(field));
    }
}

// Strips only space characters, and only at the front, so "  Meyer " becomes "Meyer ".
QString withoutLeadingBlanks(const QString &s)
{
    qsizetype i = 0;
    while (i < s.size() && s.at(i) == u' ')
        ++i;
    return s.mid(i);
}

// The tab keeps name pairs apart that would otherwise join to the same text: "Ann"/"aB" gives
// "ann\tab", while "Anna"/"B" gives "anna\tb".
QString nameKey(const TableView &v)
{
    return v.text(StmName).toLower() + QLatin1Char('\t') + v.text(StmVName).toLower();
}

// Each marked row is visited once, in ascending order, however often or in whatever order the grid
// lists it.
QList<int> sortedRows(QList<int> rows)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

} // namespace

MasterTransfer::MasterTransfer(TDataModule2 &dm, UserInterface &ui, RecordRules *rules) : m_dm(dm), m_ui(ui), m_rules(rules) {}

int MasterTransfer::CopyEntriesToMaster(const QList<int> &entryRows)
{
    TableView &stamm = m_dm.Stamm, &seSta = m_dm.SeSta;
    if (!stamm.isOpen() || !seSta.isOpen())
        return 0;
    // A pending edit on the master record is posted before the transaction and the per-row edits
    // begin.
    stamm.postIfEditing();
    seSta.refresh();
    const bool regattaOpen = m_dm.Regatta.isOpen();
    const QString regName = regattaOpen ? m_dm.Regatta.text(QStringLiteral("RegName")) : QString();
    const QString regDate = regattaOpen ? m_dm.Regatta.text(QStringLiteral("RegDatum")) : QString();
    int written = 0;
    // The grids read their tables once at the end, not after every step.
    stamm.disableControls();
    seSta.disableControls();
    TransactionScope tx{&stamm};
    for (int row : sortedRows(entryRows)) {
        seSta.moveTo(row);
        // A row past the end, or one that no longer exists after the refresh, leaves the view
        // elsewhere and is skipped.
        if (seSta.isEmpty() || seSta.recNo() != row)
            continue;
        // The search name is the family and first name joined without a separator: "  Meyer" and
        // "Anna" give "MeyerAnna". It is both the lookup value and the stored IndName.
        const QString search = withoutLeadingBlanks(seSta.text(StmName)) + withoutLeadingBlanks(seSta.text(StmVName));
        setStepNumber(757);
        try {
            if (stamm.locate(QStringLiteral("IndName"), search)) {
                stamm.edit();
            } else {
                stamm.insert();
                stamm.setText(QStringLiteral("IndName"), search);
                stamm.setText(StmName, seSta.text(StmName));
                stamm.setText(StmVName, seSta.text(StmVName));
            }
            setStepNumber(758);
            copyFields(seSta, stamm);
            // Pads on the left to 10 characters and cuts longer texts: "123" becomes seven blanks
            // followed by "123".
            stamm.setText(SSNr, seSta.text(QStringLiteral("SNr")).rightJustified(10, u' ', true));
            stamm.setText(QStringLiteral("RegName"), regName);
            stamm.setText(QStringLiteral("RegDatum"), regDate);
            // Blanks are removed before parsing, and an unreadable class gives 0. In that case
            // KlName is not written, so an overwritten master record keeps its old class name.
            const int pkl = parseClassNumber(QString(seSta.text(QStringLiteral("PKl"))).remove(u' ')).value_or(0);
            if (pkl > 0)
                stamm.setText(QStringLiteral("KlName"), m_dm.classCache[pkl].name);
            stamm.setText(QStringLiteral("Reserve"), QString());
            stamm.setLogical(QStringLiteral("ReserveB"), false);
            setStepNumber(759);
            // A refused post drops only this sailor. The row is not counted and the loop goes on.
            if (!stamm.post()) {
                stamm.cancel();
                setStepNumber(0);
                continue;
            }
            setStepNumber(0);
            ++written;
        } catch (const std::exception &) {
            showNumberedError(m_ui);
            stamm.cancel();
            // What failed for one sailor fails for the next as well: one report is enough.
            break;
        }
    }
    // This runs after a break as well, so the grids are always switched back on.
    seSta.enableControls();
    stamm.enableControls();
    return written;
}

int MasterTransfer::CopyMasterToEntries(const QList<int> &masterRows)
{
    TableView &stamm = m_dm.Stamm, &seSta = m_dm.SeSta;
    if (!stamm.isOpen() || !seSta.isOpen())
        return 0;
    m_dm.Segler.postIfEditing();
    stamm.postIfEditing();
    seSta.postIfEditing();
    seSta.refresh();
    // The grids read their tables once at the end, not after every step.
    stamm.disableControls();
    seSta.disableControls();

    // Keys and helmsmen of the entries, looked up once instead of a walk per sailor.
    QSet<QString> keys;
    QHash<QString, QString> keyOfName;
    // Only the first entry of each helmsman name is kept in keyOfName, so a later duplicate name
    // never replaces the key found first.
    for (seSta.first(); !seSta.eof(); seSta.next()) {
        keys.insert(seSta.text(SSNr).toLower());
        if (!keyOfName.contains(nameKey(seSta)))
            keyOfName.insert(nameKey(seSta), seSta.text(SSNr));
        if (seSta.recNo() >= seSta.recordCount() - 1)
            break;
    }

    int written = 0;
    {
        TransactionScope tx{&seSta};
        for (int row : sortedRows(masterRows)) {
            stamm.moveTo(row);
            if (stamm.isEmpty() || stamm.recNo() != row)
                continue;
            const QString name = nameKey(stamm);
            const QString oldKey = keyOfName.value(name);
            // The overwritten entry's own key is no obstacle: it keeps it when nothing else
            // claims the same sail number and nationality.
            const QString base = Keys::makeSSNr(stamm.text(QStringLiteral("SNr")), stamm.text(QStringLiteral("Nat")), 0, 0);
            // Counters are tried while the candidate is held by some entry other than the one
            // being overwritten. If the base key is taken by another boat, withCounter(base, 1) is
            // tried next, and so on up to counter 99.
            QString newKey = base;
            for (int counter = 1; counter < 100 && keys.contains(newKey.toLower()) && newKey.compare(oldKey, Qt::CaseInsensitive) != 0;
                 ++counter)
                newKey = Keys::withCounter(base, counter);
            setStepNumber(765);
            try {
                // When the helmsman already has an entry, that entry is reused and its class and
                // scoring fields are cleared. Otherwise a new entry is started with the master
                // record's names.
                if (!oldKey.isEmpty() && seSta.findKey({oldKey})) {
                    seSta.edit();
                    for (const char *f : {"PKl", "SK1", "SK2", "SK3", "SK4", "SK5"})
                        seSta.setText(QLatin1String(f), QString());
                } else {
                    seSta.insert();
                    seSta.setText(StmName, stamm.text(StmName));
                    seSta.setText(StmVName, stamm.text(StmVName));
                }
                setStepNumber(766);
                seSta.setText(SSNr, newKey);
                copyFields(stamm, seSta);
                // A copied sailor starts unchecked: check-in, sailing instructions and entry form
                // are all reset.
                for (const char *f : {"CheckIn", "SegelAnw", "MeldeKarte"})
                    seSta.setLogical(QLatin1String(f), false);
                setStepNumber(767);
                if (!seSta.post()) {
                    seSta.cancel();
                    setStepNumber(0);
                    continue;
                }
                setStepNumber(0);
            } catch (const std::exception &) {
                showNumberedError(m_ui);
                seSta.cancel();
                break;
            }
            // The tables are updated so a later master row in this call sees this key as taken and
            // finds this helmsman's entry. Two master records with the same sail number and
            // nationality therefore get the base key and then a counter key.
            ++written;
            keys.remove(oldKey.toLower());
            keys.insert(newKey.toLower());
            keyOfName.insert(name, newKey);
            if (m_rules) {
                // Results and crew members belong to the boat, not to the key it had.
                if (oldKey.isEmpty()) {
                    m_rules->CrewFollowKey(newKey, QString());
                } else if (oldKey.compare(newKey, Qt::CaseInsensitive) != 0) {
                    m_rules->rekeyResults(newKey, oldKey);
                    m_rules->CrewFollowKey(newKey, oldKey);
                }
            }
        }
    }
    seSta.enableControls();
    stamm.enableControls();
    // Other open views from viewsOf for the same letter are re-read only while browsing, so a
    // record someone is editing is not disturbed.
    for (TableView *v : m_dm.viewsOf(QLatin1Char('S')))
        if (v != &seSta && v->isOpen() && v->state() == ViewState::Browse)
            v->refresh();
    return written;
}

} // namespace kelvane
