/*
 * Enforces the class table's record rules by hooking the events of the class view Klassen, and
 * keeps the data module's class cache in step with each insert, edit, post, cancel and delete. Two
 * numbers carry state across the events of one record: m_oldClassNr is the number the record had
 * when its edit began, and m_currentClassNr is the number the cache currently holds for it. Both
 * return to NoClass after every post, cancel and delete. validateClassNumber moves the cache's
 * exists flag as soon as a new number passes, before the post. A cancel therefore reloads the
 * cache, and beforePost repeats the move for the posted number.
 */
#include "data/ClassRules.h"

#include "common/Numbers.h"
#include "common/UserInterface.h"
#include "data/RulesContext.h"
#include "data/TDataModule2.h"

namespace kelvane {

using rules::KlNr;

ClassRules::ClassRules(RulesContext &context) : m_ctx(context), m_dm(context.dm), m_ui(context.ui) {}

// Each handler on Klassen passes through m_ctx.whenActive. The handlers on the second class view
// Klass only mark the group through markAlways.
void ClassRules::install()
{
    auto &k = m_dm.Klassen.events;
    k.beforeInsert = m_ctx.whenActive([this](TableView &v) { beforeInsert(v); });
    k.beforeEdit = m_ctx.whenActive([this](TableView &v) { beforeEdit(v); });
    k.beforePost = m_ctx.whenActive([this](TableView &v) { beforePost(v); });
    k.afterPost = m_ctx.whenActive([this](TableView &v) { afterPost(v); });
    k.beforeDelete = m_ctx.whenActive([this](TableView &v) { beforeDelete(v); });
    k.afterDelete = m_ctx.whenActive([this](TableView &v) { afterDelete(v); });
    // validateClassNumber may already have moved exists flags in the cache for a number that is
    // now never posted, so the whole cache is reloaded from the table to undo that.
    k.afterCancel = m_ctx.whenActive([this](TableView &) {
        m_oldClassNr = m_currentClassNr = NoClass;
        m_ctx.reloadClassCache();
    });
    k.afterClose = m_ctx.whenActive([this](TableView &) {
        if (m_ctx.classForm)
            m_ctx.classForm->classesClosed();
    });
    // What is posted or deleted through the second class view changes the group too.
    m_dm.Klass.events.afterPost = m_ctx.markAlways();
    m_dm.Klass.events.afterDelete = m_ctx.markAlways();
}

void ClassRules::beforeInsert(TableView &)
{
    // A new record frees no old number: NoClass lies outside 1..MaxClasses, so the range checks in
    // validateClassNumber and afterDelete skip it, and any number typed counts as a change.
    m_oldClassNr = m_currentClassNr = NoClass;
    if (m_ctx.classForm) {
        m_ctx.classForm->focusClassNumber();
        m_ctx.classForm->setClassNumberModified(false);
    }
}

void ClassRules::beforeEdit(TableView &v)
{
    // A record without a number starts as NoClass, so validation treats whatever is typed as a new
    // number.
    m_oldClassNr = v.isNull(KlNr) ? NoClass : v.integer(KlNr);
    m_currentClassNr = m_oldClassNr;
    if (m_ctx.classForm)
        m_ctx.classForm->setClassNumberModified(false);
}

bool ClassRules::validateClassNumber(const QString &text)
{
    TableView &v = m_dm.Klassen;
    // An empty or unparsable text fails here, before any cache lookup.
    const auto parsed = parseClassNumber(text);
    if (!parsed) {
        m_ui.message(MsgKind::Error, QStringLiteral("Eine ungültige Klassen-Nr. wurde eingegeben! \rGültige Klassennummern sind 1 bis 15"),
                     Buttons::Ok);
        return false;
    }
    const int n = *parsed;
    // Re-checking the number the record already holds is skipped, so a record is never reported as
    // a duplicate of itself.
    if (n != m_currentClassNr) {
        if (m_dm.classCache.exists(n)) {
            m_ui.message(MsgKind::Error, QStringLiteral("Klassen-Nr %1 ist schon vorhanden!").arg(n), Buttons::Ok);
            return false;
        }
        // Leaving a number is refused while entries still point at it; a new record (NoClass)
        // fails the range test and is never refused here.
        if (m_currentClassNr >= 1 && m_currentClassNr <= MaxClasses && m_dm.ClassHasEntries(m_currentClassNr)) {
            m_ui.message(MsgKind::Error,
                         QStringLiteral("Der bisherigen Klassenummer sind noch Segler zugeordnet!\rBitte ordnen Sie die Segler anderen "
                                        "Klassen zu, oder löschen Sie die Segler!\rDanach können Sie die Nummer der leeren Klasse ändern!"),
                         Buttons::Ok);
            return false;
        }
        // The flags move now, before the post. m_currentClassNr follows, so a second validation of
        // the same text within this edit passes the uniqueness test.
        m_dm.classCache[n].exists = true;
        if (m_currentClassNr >= 1 && m_currentClassNr <= MaxClasses)
            m_dm.classCache[m_currentClassNr].exists = false;
        m_currentClassNr = n;
    }
    if (v.state() == ViewState::Edit || v.state() == ViewState::Insert) {
        if (v.isNull(KlNr) || v.integer(KlNr) != n)
            v.setInteger(KlNr, n);
        // A record whose per-race fields are shorter than writeDefaults makes them counts as not
        // set up and gets all defaults. With MaxRaces = 10, for example, StartZeit must reach 80
        // characters and Gewert_Wf 10.
        if (v.text(QStringLiteral("StartZeit")).size() < 8 * MaxRaces || v.text(QStringLiteral("Gewert_Wf")).size() < MaxRaces)
            writeDefaults(v);
    }
    return true;
}

// Overwrites every setting of the record with the defaults of a new class. The lengths it writes
// (8 characters of StartZeit and 1 of Gewert_Wf per race) are exactly those validateClassNumber
// tests, so a record that has them is not reset again.
void ClassRules::writeDefaults(TableView &v)
{
    v.setText(QStringLiteral("Wert_Art"), QStringLiteral("K"));
    v.setText(QStringLiteral("W_Art"), QStringLiteral("Klassen-Wertung"));
    v.setText(QStringLiteral("Erg_Art"), QStringLiteral("R"));
    v.setText(QStringLiteral("E_Art"), QStringLiteral("Rangplatz"));
    v.setText(QStringLiteral("Pkt_System"), QStringLiteral("LPS"));
    v.setLogical(QStringLiteral("RL_Wert"), false);
    v.setText(QStringLiteral("Msch_St"), QStringLiteral("2"));
    v.setLogical(QStringLiteral("Jahrgang"), false);
    v.setText(QStringLiteral("Kl_Art"), QStringLiteral("P"));
    v.setLogical(QStringLiteral("Gr_Wert"), false);
    v.setLogical(QStringLiteral("MO-F"), false);
    v.setInteger(QStringLiteral("Anz_Segler"), 0);
    v.setText(QStringLiteral("ZtVersatz"), QString(24, u'0'));
    v.setText(QStringLiteral("Gewert_Wf"), QString(MaxRaces, u'0'));
    v.setText(QStringLiteral("StartZeit"), QStringLiteral("00:00:00").repeated(MaxRaces));
    v.setInteger(QStringLiteral("Anz_Strei"), 0);
    v.setLogical(QStringLiteral("PrimWert"), true);
    v.setInteger(QStringLiteral("Erg_Status"), 0);
    v.setInteger(QStringLiteral("DrProtokoll"), 1);
    v.setInteger(QStringLiteral("WeDetails"), 0);
}

void ClassRules::beforePost(TableView &v)
{
    const QString text = m_ctx.classForm ? m_ctx.classForm->classNumberText()
                                     : (v.isNull(KlNr) ? QString() : QString::number(v.integer(KlNr)));
    // Without a class form, the number counts as modified for every insert, for a record with no
    // number, and when the view's number differs from the one the cache holds.
    const bool modified = m_ctx.classForm ? m_ctx.classForm->classNumberModified()
                                      : (v.state() == ViewState::Insert || v.isNull(KlNr) || v.integer(KlNr) != m_currentClassNr);
    // An empty text is always validated, so a post can never leave the number blank; a refusal
    // throws Abort and the post does not happen.
    if (text.isEmpty() || modified) {
        if (!validateClassNumber(text)) {
            if (m_ctx.classForm)
                m_ctx.classForm->focusClassNumber();
            throw Abort{};
        }
        if (m_ctx.classForm)
            m_ctx.classForm->setClassNumberModified(false);
    }
    const int n = v.integer(KlNr);
    // The number is taken from the view after validation has written it. An edit that renamed the
    // class moves the exists flag from the old number to the new one.
    if (v.state() == ViewState::Edit && n != m_oldClassNr) {
        m_dm.classCache[n].exists = true;
        if (m_oldClassNr >= 1 && m_oldClassNr <= MaxClasses)
            m_dm.classCache[m_oldClassNr].exists = false;
    } else if (v.state() == ViewState::Insert) {
        // Time offsets and start times are reset for every new record, whatever the defaults or a
        // copy put there.
        m_dm.classCache[n].exists = true;
        v.setText(QStringLiteral("ZtVersatz"), QString(24, u'0'));
        v.setText(QStringLiteral("StartZeit"), QStringLiteral("00:00:00").repeated(MaxRaces));
    }
    // The comparison below runs only for an edit of a class in range, outside a scoring run;
    // inserts and the run's own write-back are skipped.
    if (m_dm.ruleFlags.scoringRunning || v.state() != ViewState::Edit || n < 1 || n > MaxClasses)
        return;
    // A changed way of scoring puts the last run out of date; the record keeps what the cache
    // knows, whatever the view read before.
    ClassCacheEntry posted;
    fillClassCacheEntry(v, posted);
    const ClassCacheEntry &was = m_dm.classCache[n];
    // Only a class already scored under the same number is compared, and only on the listed
    // scoring settings; names or crew sizes alone leave the flag alone.
    if (n == m_oldClassNr && was.scored
        && (posted.scoringKind != was.scoringKind || posted.resultKind != was.resultKind || posted.pointsSystem != was.pointsSystem
            || posted.discards != was.discards || posted.rankingList != was.rankingList
            || posted.rankingFactor != was.rankingFactor || posted.groupScoring != was.groupScoring
            || posted.finalSeries != was.finalSeries || posted.kangaroo != was.kangaroo))
        m_dm.classCache[n].changedSinceScored = true;
    // The flag is sticky: once set, every later edit post writes Gewert_Ok = "N" until a scoring
    // run's afterPost recomputes it.
    if (m_dm.classCache[n].changedSinceScored)
        v.setText(QStringLiteral("Gewert_Ok"), QStringLiteral("N"));
}

// Resets both tracked numbers first, so the next insert or edit starts from NoClass.
void ClassRules::afterPost(TableView &v)
{
    m_oldClassNr = m_currentClassNr = NoClass;
    const int n = v.integer(KlNr);
    // The whole entry follows the record, not only kind and kangaroo flag: the entries tab
    // reads names and crew sizes from the cache before the classes tab is left.
    if (n >= 1 && n <= MaxClasses) {
        fillClassCacheEntry(v, m_dm.classCache[n]);
        // A run's write-back says which classes it left up to date and which it touched.
        if (m_dm.ruleFlags.scoringRunning)
            m_dm.classCache[n].changedSinceScored =
                m_dm.classCache[n].scored && v.text(QStringLiteral("Gewert_Ok")) == QLatin1String("N");
    }
    // Outside a scoring run every post marks the group as changed.
    if (!m_dm.ruleFlags.scoringRunning)
        m_ctx.markChanged();
}

bool ClassRules::classDeletable(int classNr)
{
    // Numbers outside 1..MaxClasses, NoClass included, are always deletable.
    if (classNr < 1 || classNr > MaxClasses || !m_dm.ClassHasEntries(classNr))
        return true;
    m_ui.message(MsgKind::Error,
                 QStringLiteral("Der zu löschenden Klasse sind noch Segler zugeordnet!\rBitte ordnen Sie die Segler anderen Klassen "
                                "zu, oder löschen Sie die Segler!\rDanach können Sie die leere Klasse löschen!"),
                 Buttons::Ok);
    return false;
}

void ClassRules::beforeDelete(TableView &v)
{
    // During an edit the number from beforeEdit is used, because the view may hold an unposted new
    // number; otherwise the record's own number is taken.
    if (v.state() != ViewState::Edit)
        m_oldClassNr = v.integer(KlNr);
    if (!classDeletable(m_oldClassNr))
        throw Abort{};
}

void ClassRules::afterDelete(TableView &)
{
    // After a successful delete the number becomes free in the cache again, and the group is
    // marked as changed.
    if (m_oldClassNr >= 1 && m_oldClassNr <= MaxClasses)
        m_dm.classCache[m_oldClassNr].exists = false;
    m_oldClassNr = m_currentClassNr = NoClass;
    m_ctx.markChanged();
}

} // namespace kelvane
