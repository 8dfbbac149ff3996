/*
 * Provides one class-selection model shared by three uses, each with its own flag per class in the
 * class cache. Show copies the chosen use's flags into the fifteen boxes, together with their
 * captions and whether they are enabled. setTicked changes only the boxes. OKClick writes every
 * box back into that use's flags and builds the list of ticked numbers, while Abbrechen leaves the
 * cache untouched. flagOf picks the flag by m_use, so Show must set the use before any box is read
 * or written.
 */
#include "entry/TDlgMehrKl.h"

#include "data/ClassCache.h"

namespace kelvane {

namespace {

/// Lists that only make sense for primary classes.
bool listOfPrimaryClasses(int listType)
{
    // List types 11 and 21 to 26 are limited to primary classes.
    return listType == 11 || (listType >= 21 && listType <= 26);
}

} // namespace

TDlgMehrKl::TDlgMehrKl(ClassCache &cache, QObject *parent) : ModalDialogModel(parent), m_cache(cache) {}

QString TDlgMehrKl::heading() const
{
    switch (m_use) {
    case ClassSelectionUse::ResultEntry:
        return QStringLiteral("Ergebnisse für Klassen . .");
    case ClassSelectionUse::Lists:
        return QStringLiteral("Drucklisten / Dateiausgaben für Klassen . .");
    case ClassSelectionUse::Protocol:
        return QStringLiteral("Wf-Protokoll für Klassen . .");
    }
    return {};
}

QString TDlgMehrKl::hint(int classNr) const
{
    // Boxes 1 to 3 all get the same hint for the use.
    if (classNr < 1 || classNr > 3)
        return {};
    switch (m_use) {
    case ClassSelectionUse::ResultEntry:
        return QStringLiteral("Klassen auswählen, für die in dieser Wettfahrt Ergebnisse eingegeben werden sollen.");
    case ClassSelectionUse::Lists:
        return QStringLiteral("Klassen auswählen, die gedruckt oder die in Dateien gespeichert werden sollen.");
    case ClassSelectionUse::Protocol:
        return QStringLiteral("Klassen auswählen, für die ein Wf-Protokoll eingegeben werden sollen.");
    }
    return {};
}

bool &TDlgMehrKl::flagOf(int classNr)
{
    // A reference into the cache entry, so OKClick can write through it; the protocol use falls
    // through to protocolSelected.
    ClassCacheEntry &e = m_cache[classNr];
    switch (m_use) {
    case ClassSelectionUse::ResultEntry:
        return e.resultSelected;
    case ClassSelectionUse::Lists:
        return e.printSelected;
    case ClassSelectionUse::Protocol:
        break;
    }
    return e.protocolSelected;
}

bool TDlgMehrKl::enabledFor(int classNr, int listType) const
{
    const ClassCacheEntry &e = m_cache[classNr];
    // A class that does not exist is never enabled. Result entry allows only primary classes, the
    // lists allow any class unless the list is limited to primary classes, and protocols allow any
    // existing class.
    if (!e.exists)
        return false;
    const bool primary = e.kind == ClassKind::Primary;
    switch (m_use) {
    case ClassSelectionUse::ResultEntry:
        return primary;
    case ClassSelectionUse::Lists:
        return !listOfPrimaryClasses(listType) || primary;
    case ClassSelectionUse::Protocol:
        break;
    }
    return true;
}

TDlgMehrKl::Outcome TDlgMehrKl::Show(ClassSelectionUse use, int listType)
{
    m_use = use;
    if (use == ClassSelectionUse::Protocol)
        m_currentProtocolClass = 0;
    for (int n = 1; n <= Boxes; ++n) {
        Box &b = m_boxes[static_cast<size_t>(n - 1)];
        b.ticked = flagOf(n);
        b.caption = QStringLiteral("%1  %2").arg(n).arg(m_cache[n].name);
        b.enabled = enabledFor(n, listType);
    }
    // Cleared so that a close without a button click reports ok as false.
    m_outcome = {};
    emit changed();
    runModal();
    return m_outcome;
}

void TDlgMehrKl::setTicked(int classNr, bool ticked)
{
    if (classNr < 1 || classNr > Boxes)
        return;
    Box &b = m_boxes[static_cast<size_t>(classNr - 1)];
    if (!b.enabled || b.ticked == ticked)
        return;
    b.ticked = ticked;
    emit changed();
}

void TDlgMehrKl::OKClick()
{
    QStringList chosen;
    for (int n = 1; n <= Boxes; ++n) {
        const bool ticked = m_boxes[static_cast<size_t>(n - 1)].ticked;
        flagOf(n) = ticked;
        if (!ticked)
            continue;
        // The loop runs upwards, so ticking 12, 1 and 3 gives "1, 3, 12"; with nothing ticked, OK
        // still returns ok with an empty choice.
        chosen << QString::number(n);
        if (m_use == ClassSelectionUse::ResultEntry && m_cache[n].groupScoring)
            m_groupChosen = true;
        if (m_use == ClassSelectionUse::Protocol && m_currentProtocolClass == 0)
            m_currentProtocolClass = n;
    }
    m_outcome = {true, chosen.join(QStringLiteral(", "))};
    close();
}

void TDlgMehrKl::AbbrechenClick()
{
    m_outcome = {};
    close();
}

} // namespace kelvane
