#include "scoringrun/ScoringTables.h"

#include "common/DecimalText.h"
#include "common/Numbers.h"
#include "common/TextBuffer.h"
#include "common/ValueChecks.h"
#include "data/ClassCacheLoader.h"
#include "data/GroupRecord.h"
#include "data/ProtocolSpeed.h"
#include "data/RulesEdition.h"
#include "data/TDataModule2.h"
#include "data/TableBulk.h"
#include "scoring/RaceTimes.h"
#include "scoring/ScoreText.h"
#include "scoringrun/GroupScoring.h"

#include <QHash>

#include <cstring>
#include <memory>
#include <optional>

namespace kelvane {

namespace {

const QString SSNr = QStringLiteral("SSNr");

/// A stored number: empty is 0 (nothing entered); a text that is no number stops the load.
template <typename Place>
double storedNumber(QStringView text, const QString &file, const QString &field, Place place)
{
    if (text.trimmed().isEmpty())
        return 0.0;
    if (const std::optional<double> value = readDecimalText(text))
        return *value;
    throw StoredNumberError(file, field, text.toString(), place());
}

/// storedInteger(), quick for plain digits.
int storedWholeNumber(QStringView text)
{
    if (const std::optional<int> value = plainDigits(text.trimmed()))
        return *value;
    return storedInteger(text);
}

/// A reading view on the same file as one of the data module's views: loading must not move
/// the cursors, filters and indexes the tabs rely on.
std::unique_ptr<TableView> readerFor(const TableView &view)
{
    auto reader = std::make_unique<TableView>(view.name() + QStringLiteral("Wertung"));
    reader->setFilePath(view.filePath());
    reader->open();
    return reader;
}

/// Saves what write-back changes on a data-module view and puts it back afterwards.
class ViewStateGuard {
public:
    explicit ViewStateGuard(TableView &view)
        : m_view(view), m_index(view.indexName()), m_filter(view.filter()), m_filtered(view.filtered()),
          m_position(view.recNo())
    {
        m_view.disableControls();
    }
    ~ViewStateGuard()
    {
        try {
            if (m_view.state() != ViewState::Browse)
                m_view.cancel();
            m_view.setIndexAndFilter(m_index, m_filter, m_filtered);
            if (m_position >= 0)
                m_view.moveTo(m_position);
        } catch (...) {
        }
        m_view.enableControls();
    }
    ViewStateGuard(const ViewStateGuard &) = delete;
    ViewStateGuard &operator=(const ViewStateGuard &) = delete;

private:
    TableView &m_view;
    QString m_index, m_filter;
    bool m_filtered;
    int m_position;
};

/// Writes the statistics of the scored races into the class's valid race protocols: every
/// valid protocol ends with the statistics of its race when the run scored it, and without any
/// otherwise; a scored race without a protocol gets one, and a full or short race becomes
/// valid. The protocols are read straight from the file, and the view writes only those that
/// change: a run that changes nothing leaves the file (and its indexes) as they were.
void writeProtocolStatistics(TDataModule2 &dm, int classNumber, const ScoringParameters &params,
                             const ScoringWorkspace &workspace, QChar separator)
{
    RuleFlags &flags = dm.ruleFlags;
    const QString valid = QStringLiteral("Gültige Wf");
    const QStringList statisticsFields{QStringLiteral("SegGemeldet"), QStringLiteral("SegGestartet"),
                                       QStringLiteral("SegGezeitet"), QStringLiteral("PkDnf"), QStringLiteral("PkDna")};
    struct Protocol {
        QString key, art;
        QStringList statistics;
    };
    auto readProtocols = [&] {
        std::vector<Protocol> protocols;
        TableScan scan(dm.Wf.filePath(), QStringList{QStringLiteral("KlWf"), QStringLiteral("WfArt")} + statisticsFields,
                       QStringLiteral("KlNr = %1").arg(classNumber));
        while (scan.next()) {
            Protocol p{scan.text(0), scan.text(1).trimmed(), {}};
            for (int i = 0; i < statisticsFields.size(); ++i)
                p.statistics << scan.text(2 + i);
            protocols.push_back(std::move(p));
        }
        return protocols;
    };
    std::vector<Protocol> protocols = readProtocols();

    TableView &wf = dm.Wf;
    std::optional<ViewStateGuard> guard;
    auto writing = [&] {
        if (!guard) {
            guard.emplace(wf);
            wf.setIndexAndFilter(QString(), QStringLiteral("KlNr = %1").arg(classNumber), true);
        }
    };
    auto post = [&] {
        flags.protocolWrite = true;
        wf.post();
        flags.protocolWrite = false;
    };

    bool rekeyed = false;
    for (const Protocol &p : protocols) {
        if (p.art != QLatin1String("Voll-Wf") && p.art != QLatin1String("Kurz-Wf"))
            continue;
        writing();
        if (!wf.findKey({p.key}))
            continue;
        wf.edit();
        wf.setText(QStringLiteral("KlWf"), p.key.left(p.key.size() - 2) + QStringLiteral("G1"));
        wf.setText(QStringLiteral("WfArt"), valid);
        post();
        rekeyed = true;
    }
    if (rekeyed) {
        wf.refresh();
        protocols = readProtocols();
    }

    std::array<QStringList, MaxRaces> statistics;
    QStringList scoredKeys;
    for (int q = 1; q <= MaxRaces; ++q) {
        if (!params.marks.counts(q))
            continue;
        const RaceStatistics &s = workspace.statistics(q);
        statistics[static_cast<size_t>(q - 1)] = {QString::number(s.entered), QString::number(s.started), QString::number(s.timed),
                                                  raceValueText(s.dnfValue, separator), raceValueText(s.dnaValue, separator)};
        scoredKeys << QStringLiteral("%1%2G1").arg(classNumber, 2, 10, QChar(u'0')).arg(q, 2, 10, QChar(u'0'));
    }
    for (const Protocol &p : protocols) {
        if (p.art != valid || scoredKeys.contains(p.key)
            || std::all_of(p.statistics.cbegin(), p.statistics.cend(), [](const QString &t) { return t.isEmpty(); }))
            continue;
        writing();
        if (!wf.findKey({p.key}))
            continue;
        wf.edit();
        for (const QString &field : statisticsFields)
            wf.clearField(field);
        post();
    }
    for (int q = 1, n = 0; q <= MaxRaces; ++q) {
        if (!params.marks.counts(q))
            continue;
        const QString &key = scoredKeys[n++];
        const QStringList &values = statistics[static_cast<size_t>(q - 1)];
        const auto found = std::find_if(protocols.cbegin(), protocols.cend(), [&](const Protocol &p) { return p.key == key; });
        if (found != protocols.cend() && found->statistics == values)
            continue;
        writing();
        if (wf.findKey({key})) {
            wf.edit();
        } else {
            wf.insert();
            wf.setText(QStringLiteral("KlWf"), key);
            wf.setText(QStringLiteral("KlNr"), QString::number(classNumber));
            wf.setText(QStringLiteral("WfNr"), QString::number(q));
            wf.setText(QStringLiteral("WfArt"), valid);
        }
        for (int i = 0; i < statisticsFields.size(); ++i)
            wf.setText(statisticsFields[i], values[i]);
        post();
    }
}

} // namespace

namespace {

/// A quick hash of a key: the keys are short, and 15,000 results look theirs up.
quint64 keyHash(QStringView key)
{
    quint64 h = 0x9E3779B97F4A7C15ull ^ static_cast<quint64>(key.size());
    const char16_t *c = key.utf16();
    qsizetype n = key.size();
    for (; n >= 4; n -= 4, c += 4) {
        quint64 word;
        std::memcpy(&word, c, sizeof word);
        h = (h ^ word) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 29;
    }
    for (; n > 0; --n, ++c)
        h = (h ^ *c) * 0xC4CEB9FE1A85EC53ull;
    return h ^ (h >> 32);
}

bool sameKey(const char16_t *stored, qsizetype size, QStringView key)
{
    return size == key.size() && std::memcmp(stored, key.utf16(), static_cast<size_t>(size) * sizeof(char16_t)) == 0;
}

} // namespace

StoredScores::Entry &StoredScores::add(QStringView key)
{
    const int position = size();
    if (m_keyStarts.empty())
        m_keyStarts.push_back(0);
    m_keys.append(key.utf16(), static_cast<size_t>(key.size()));
    m_keyStarts.push_back(static_cast<quint32>(m_keys.size()));
    m_entries.emplace_back();
    if (static_cast<size_t>(position + 1) * 2 > m_slots.size()) {
        growSlots();
    } else {
        // A key added again stands for the entry added last, as a later insert replaces.
        const int slot = slotOf(key, keyHash(key));
        m_slots[static_cast<size_t>(slot)] = position;
    }
    return m_entries.back();
}

StoredScores::Entry *StoredScores::find(QStringView key)
{
    const int position = positionOf(key);
    return position < 0 ? nullptr : &m_entries[static_cast<size_t>(position)];
}

const StoredScores::Entry *StoredScores::find(QStringView key) const
{
    const int position = positionOf(key);
    return position < 0 ? nullptr : &m_entries[static_cast<size_t>(position)];
}

int StoredScores::positionOf(QStringView key) const
{
    if (m_slots.empty())
        return -1;
    return m_slots[static_cast<size_t>(slotOf(key, keyHash(key)))];
}

int StoredScores::slotOf(QStringView key, quint64 hash) const
{
    // Linear probing in a table at most half full: the slot of the key, or the free slot
    // where it would go.
    const size_t mask = m_slots.size() - 1;
    for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const int position = m_slots[slot];
        if (position < 0)
            return static_cast<int>(slot);
        const quint32 from = m_keyStarts[static_cast<size_t>(position)];
        const quint32 to = m_keyStarts[static_cast<size_t>(position) + 1];
        if (sameKey(m_keys.data() + from, static_cast<qsizetype>(to - from), key))
            return static_cast<int>(slot);
    }
}

void StoredScores::growSlots()
{
    m_slots.assign(std::max<size_t>(64, m_slots.size() * 2), -1);
    for (int position = 0; position < size(); ++position) {
        const quint32 from = m_keyStarts[static_cast<size_t>(position)];
        const quint32 to = m_keyStarts[static_cast<size_t>(position) + 1];
        const QStringView key(m_keys.data() + from, static_cast<qsizetype>(to - from));
        m_slots[static_cast<size_t>(slotOf(key, keyHash(key)))] = position;
    }
}

StoredScores::TextSpan StoredScores::keep(QStringView text)
{
    if (text.isEmpty())
        return {};
    const TextSpan span{static_cast<quint32>(m_texts.size()), static_cast<quint32>(text.size())};
    m_texts.append(text.utf16(), static_cast<size_t>(text.size()));
    return span;
}

void StoredScores::reserve(int n)
{
    const auto count = static_cast<size_t>(std::max(n, 0));
    m_entries.reserve(count);
    m_keyStarts.reserve(count + 1);
    m_keys.reserve(count * 24);
}

void StoredScores::reserveTexts(qsizetype races)
{
    // Rank, two times and points: some twenty characters a race.
    m_texts.reserve(static_cast<size_t>(races) * 24);
}

FinalSeriesSettings loadFinalSeriesSettings(TDataModule2 &dm)
{
    if (!dm.Regatta.isOpen())
        return {};
    auto regatta = readerFor(dm.Regatta);
    regatta->first();
    return FinalSeriesSettings::read(*regatta);
}

void storeFinalSeriesSettings(TDataModule2 &dm, const FinalSeriesSettings &settings)
{
    if (!dm.Regatta.isOpen())
        return;
    {
        auto regatta = readerFor(dm.Regatta);
        regatta->first();
        settings.write(*regatta);
    }
    if (dm.Regatta.state() == ViewState::Browse)
        dm.Regatta.refresh();
}

ScoringParameters loadParameters(TDataModule2 &dm, int classNumber)
{
    ScoringParameters params;
    params.classNumber = classNumber;
    const ClassCacheEntry &cls = dm.classCache[classNumber];
    params.scoringKind = cls.scoringKind.value_or(ScoringKind::ClassScoring);
    params.resultKind = cls.resultKind.value_or(ResultKind::Place);
    params.pointsSystem = pointsSystemFromCode(cls.pointsSystem);
    params.discards = cls.discards;
    params.rankingList = cls.rankingList;
    params.rankingFactor = cls.rankingFactor;
    params.finalRole = cls.finalRole;

    auto regatta = readerFor(dm.Regatta);
    regatta->first();
    if (!regatta->isEmpty()) {
        params.yardstickCorrection = regatta->logical(QStringLiteral("IndYstK"));
        params.rules = rulesEditionOf(*regatta);
        if (regatta->text(QStringLiteral("Sprache")).trimmed().startsWith(QLatin1String("Engl"), Qt::CaseInsensitive))
            params.language = ListLanguage::English;
        const FinalSeriesSettings final = FinalSeriesSettings::read(*regatta);
        params.finalMultiplier = final.multiplier;
        params.fleetFinalNotHeld = final.fleetFinalNotHeld;
        if (const int offset = final.rankOffset(classNumber, cls.finalRole); offset >= 0)
            params.rankOffset = offset;
    }
    if (cls.groupScoring) {
        // Every group scores a DNF alike: the largest group + 1, whichever group the boat sails in.
        if (cls.kind == ClassKind::Primary)
            params.largestFleet = largestGroupFleet(dm);
        const GroupRecord groups = GroupRecord::read(*regatta);
        if (groups.goldAndSilver()) {
            if (classNumber == groups.silverClass && !params.rankOffset)
                params.rankOffset = goldFleetSize(dm, groups.goldClass);
            else if (cls.kind == ClassKind::Secondary)
                params.goldClass = groups.goldClass;
        }
    }

    if (params.scoringKind == ScoringKind::YardstickCurrent || params.scoringKind == ScoringKind::TimeOnDistance) {
        auto wf = readerFor(dm.Wf);
        for (wf->first(); !wf->eof(); wf->next()) {
            if (storedInteger(wf->text(QStringLiteral("KlNr"))) != classNumber)
                continue;
            const int race = storedInteger(wf->text(QStringLiteral("WfNr")));
            if (race < 1 || race > MaxRaces)
                continue;
            RaceProtocolValues &p = params.protocol[static_cast<size_t>(race - 1)];
            auto value = [&](const QString &field) {
                return storedNumber(wf->text(field), dm.Wf.filePath(), field,
                                    [&] { return QStringLiteral("Wf-Protokoll ") + wf->text(QStringLiteral("KlWf")); });
            };
            // A race may have several protocol records (aborted starts); the one with a value
            // entered counts.
            if (const double v = value(QStringLiteral("BahnL")); v != 0.0)
                p.courseLengthKm = v;
            if (const double v = value(QStringLiteral("StromG")); v != 0.0)
                p.currentKmh = v;
            if (const double v = value(QStringLiteral("BahnLaenge")); v != 0.0)
                p.courseLengthNm = v;
        }
        // A protocol imported from a file may carry the course length in one unit only; the
        // other is taken as the protocol tab would have stored it on typing (two decimals).
        for (RaceProtocolValues &p : params.protocol) {
            if (p.courseLengthKm == 0.0 && p.courseLengthNm != 0.0)
                p.courseLengthKm = readDecimalText(ProtocolSpeed::otherCourseLength(p.courseLengthNm, true)).value_or(0.0);
            else if (p.courseLengthNm == 0.0 && p.courseLengthKm != 0.0)
                p.courseLengthNm = readDecimalText(ProtocolSpeed::otherCourseLength(p.courseLengthKm, false)).value_or(0.0);
        }
    }
    return params;
}

WorkspaceLoad loadWorkspace(TDataModule2 &dm, int classNumber, const ScoringParameters &params,
                            ScoringWorkspace &workspace)
{
    workspace.clear();
    WorkspaceLoad load;
    // Room for the class's boats at once (1 KB each and more), instead of growing by copies.
    if (dm.classCache.exists(classNumber)) {
        workspace.reserve(dm.classCache[classNumber].entryCount);
        load.stored.reserve(dm.classCache[classNumber].entryCount);
    }

    std::array<QString, MaxClasses + 1> startTimes;
    if (params.resultKind == ResultKind::StoppedTime || params.resultKind == ResultKind::ClockTime) {
        auto klassen = readerFor(dm.Klassen);
        for (klassen->first(); !klassen->eof(); klassen->next()) {
            const int n = klassen->integer(QStringLiteral("KlNr"));
            if (n >= 1 && n <= MaxClasses)
                startTimes[static_cast<size_t>(n)] = klassen->text(QStringLiteral("StartZeit"));
        }
    }

    // Straight reads of the fields the run needs: a view would materialise every field of
    // every row.
    enum SegColumn { SKey, SNat, SSnr, SYacht, SName, SVName, SClub, SBoat, SYst, SYstK, SIlc, SGph, SPlt, SPld, SPkl, SSk1 };
    TableScan seg(dm.Seg.filePath(),
                  {SSNr, QStringLiteral("Nat"), QStringLiteral("SNr"), QStringLiteral("YachtName"), QStringLiteral("StmName"),
                   QStringLiteral("StmVName"), QStringLiteral("StmClub"), QStringLiteral("Boot"), QStringLiteral("Ystck"),
                   QStringLiteral("YstckK"), QStringLiteral("ILC"), QStringLiteral("GPH"), QStringLiteral("PLT"),
                   QStringLiteral("PLD"), QStringLiteral("PKl"), QStringLiteral("SK1"), QStringLiteral("SK2"),
                   QStringLiteral("SK3"), QStringLiteral("SK4"), QStringLiteral("SK5"), QStringLiteral("GesamtRg"),
                   QStringLiteral("GesamtPk"), QStringLiteral("RLPk")},
                  TDataModule2::classAnyFilter(classNumber));
    const int overallRankColumn = SSk1 + 5;
    const int totalColumn = overallRankColumn + 1, rankingColumn = overallRankColumn + 2;
    const bool readOverallRank = params.finalRole == FinalRole::Combined;
    load.onePrimaryClass = true;
    while (seg.next()) {
        // Filled where it stays; the numbers are read from views on the row.
        const bool first = workspace.isEmpty();
        ScoringEntry &e = workspace.append(ScoringEntry{});
        e.entryKey = seg.text(SKey);
        e.nationality = seg.text(SNat);
        e.sailNumber = seg.text(SSnr);
        e.yachtName = seg.text(SYacht);
        e.helm = helmText(seg.textView(SName), seg.textView(SVName));
        e.club = seg.text(SClub);
        e.boatType = seg.text(SBoat);
        e.yardstick = static_cast<qint16>(storedWholeNumber(seg.textView(SYst)));
        e.yardstickCorrection = static_cast<qint16>(storedWholeNumber(seg.textView(SYstK)));
        e.timeFactor = static_cast<float>(seg.real(SIlc));
        e.gph = static_cast<float>(seg.real(SGph));
        e.plt = static_cast<float>(seg.real(SPlt));
        e.pld = static_cast<float>(seg.real(SPld));
        e.primaryClass = static_cast<qint16>(storedWholeNumber(seg.textView(SPkl)));
        for (int k = 0; k < 5; ++k)
            e.secondaryClasses[static_cast<size_t>(k)] = static_cast<qint16>(storedWholeNumber(seg.textView(SSk1 + k)));
        if (readOverallRank)
            e.overallRank = static_cast<qint16>(seg.integer(overallRankColumn));
        StoredScores::Entry &stored = load.stored.add(e.entryKey);
        stored.overallRank = seg.text(overallRankColumn);
        stored.totalPoints = seg.text(totalColumn);
        stored.rankingPoints = seg.text(rankingColumn);
        stored.entryRow = seg.rowId();
        if (first)
            load.primaryClass = e.primaryClass;
        else if (e.primaryClass != load.primaryClass)
            load.onePrimaryClass = false;
    }
    if (workspace.isEmpty())
        load.onePrimaryClass = false;

    // One walk over the results in key order instead of a lookup per entry and race. The
    // highest race of the whole table comes out of the same pass: no result lies beyond it.
    // Stored order: every record lands at its entry and race, so no sort is needed. A result
    // is found at its entry by the position the entry was loaded at (load.stored.positionOf()).
    // Classes scored by places have no sailed time: their time fields are not even read.
    enum ErgColumn { EKey, ERace, EWf, ERank, ECode, ERedress, EZfp, EComputed, ECorrected, EPoints, ESailed, EFinish, EStart };
    QStringList resultFields{SSNr, QStringLiteral("Wfx"), QStringLiteral("Wf"), QStringLiteral("GesegRang"),
                             QStringLiteral("DNF"), QStringLiteral("WiedgutPkt"), QStringLiteral("AnzZFP"),
                             QStringLiteral("BerechRang"), QStringLiteral("BerechZeit"), QStringLiteral("WfPkt"),
                             QStringLiteral("GesegZeit")};
    const bool timed = params.resultKind != ResultKind::Place;
    if (timed)
        resultFields << QStringLiteral("GestopZeit") << QStringLiteral("IndStartZt");
    TableScan ergeb(dm.Ergeb.filePath(), resultFields, QString(), TableScan::StoredOrder);
    StoredScores &stored = load.stored;
    stored.reserveTexts(static_cast<qsizetype>(workspace.size()) * MaxRaces);
    // The texts are read as views on the statement's row: of 15,000 results, only a code or a
    // redress makes a string.
    while (ergeb.next()) {
        const int q = ergeb.integer(ERace);
        load.highestRaceWithResults = std::max(load.highestRaceWithResults, q);
        if (q < 1 || q > MaxRaces)
            continue;
        const int position = stored.positionOf(ergeb.textView(EKey));
        if (position < 0)
            continue;
        ScoringEntry &e = workspace.at(position);
        RaceScore &r = e.race(q);
        load.highestClassRace = std::max(load.highestClassRace, ergeb.integer(EWf));
        r.sailedRank = static_cast<qint16>(storedWholeNumber(ergeb.textView(ERank)));
        const int startClass = e.primaryClass >= 1 && e.primaryClass <= MaxClasses ? e.primaryClass : classNumber;
        const SailedTime sailed = !timed
            ? SailedTime{}
            : sailedTime(params.resultKind, ergeb.textView(EFinish), ergeb.textView(EStart),
                         startTimes[static_cast<size_t>(startClass)], q);
        r.sailedTime = sailed.seconds;
        if (sailed.negative)
            load.negativeTimeRaces.insert(q);
        const QStringView code = ergeb.textView(ECode).trimmed();
        r.code = FinishCode(code.isEmpty() ? QString() : code.toString(), params.rules);
        auto place = [&] { return sailNumberLabel(e) + QStringLiteral("   Wettfahrt %1").arg(q); };
        const QStringView redress = ergeb.textView(ERedress);
        r.redress = redress.trimmed().isEmpty()
            ? -1.0f
            : static_cast<float>(storedNumber(redress, dm.Ergeb.filePath(), QStringLiteral("WiedgutPkt"), place));
        // The count of Z-flag penalties counts for a ZFP only.
        if (r.code.is(Code::ZFP))
            r.zfpCount = static_cast<qint16>(std::max(0, ergeb.integer(EZfp)));
        StoredScores::Entry &storedEntry = stored.at(position);
        StoredScores::RaceTexts &texts = storedEntry.races[static_cast<size_t>(q - 1)];
        storedEntry.hasResult.set(static_cast<size_t>(q - 1));
        storedEntry.raceRows[static_cast<size_t>(q - 1)] = ergeb.rowId();
        texts[StoredScores::Rank] = stored.keep(ergeb.textView(EComputed));
        texts[StoredScores::Corrected] = stored.keep(ergeb.textView(ECorrected));
        texts[StoredScores::Points] = stored.keep(ergeb.textView(EPoints));
        texts[StoredScores::Sailed] = stored.keep(ergeb.textView(ESailed));
        const QStringView computed = stored.text(texts, StoredScores::Rank).trimmed();
        if (const std::optional<int> rank = plainDigits(computed))
            r.computedRank = static_cast<qint16>(*rank);
        else if (!computed.isEmpty() && ValueChecks::isDigits(computed))
            r.computedRank = static_cast<qint16>(computed.toInt());
        r.correctedTime = timeTextSeconds(stored.text(texts, StoredScores::Corrected));
        const QStringView pointsText = stored.text(texts, StoredScores::Points);
        const std::optional<float> points = storedPointsValue(pointsText);
        if (!points)
            throw StoredNumberError(dm.Ergeb.filePath(), QStringLiteral("WfPkt"), pointsText.toString(), place());
        r.points = *points;
    }
    return load;
}

void writeBack(TDataModule2 &dm, int classNumber, const ScoringParameters &params,
               const ScoringWorkspace &workspace, WorkspaceLoad &load, bool takeOver,
               bool storeClassSettings)
{
    const QChar separator = scoringDecimalSeparator();
    RuleFlags &flags = dm.ruleFlags;
    const bool wasRunning = flags.scoringRunning;
    flags.scoringRunning = true;
    struct Restore {
        RuleFlags &f;
        bool was;
        ~Restore() { f.scoringRunning = was; f.protocolWrite = false; }
    } restore{flags, wasRunning};

    TransactionScope tx{&dm.Segler, &dm.Ergeb, &dm.Klassen, &dm.Wf};
    // All or nothing: a failure on the way leaves every table as it was before the run.
    try {
        // Entries and results are written by key through one statement each, and only where a
        // value changed: posting through views would re-read rows after every post, 16 000 times
        // for a large class, and a re-scored class changes few rows. While the run writes, the
        // rules of these two tables only stand aside anyway.
        QSet<int> touchedClasses;
        // The statements are prepared when the first value differs: a class scored again
        // unchanged needs neither.
        std::optional<TableUpdate> entryUpdate, resultUpdate;
        auto entries = [&]() -> TableUpdate & {
            if (!entryUpdate)
                entryUpdate.emplace(dm.Segler.filePath(),
                                    QStringList{QStringLiteral("GesamtRg"), QStringLiteral("GesamtPk"), QStringLiteral("RLPk")});
            return *entryUpdate;
        };
        auto results = [&]() -> TableUpdate & {
            if (!resultUpdate)
                resultUpdate.emplace(dm.Ergeb.filePath(), QStringList{QStringLiteral("BerechRang"), QStringLiteral("BerechZeit"),
                                                                      QStringLiteral("GesegZeit"), QStringLiteral("WfPkt")});
            return *resultUpdate;
        };
        const int lastRace = std::min(load.highestRaceWithResults, MaxRaces);
        bool entriesChanged = false, resultsChanged = false;
        std::unique_ptr<TableView> inserter;
        // The race texts are written into buffers and compared with what the table holds:
        // strings are made only for the few that changed.
        std::array<TextBuffer, StoredScores::ResultFields> now;
        StoredScores &storedScores = load.stored;
        for (const ScoringEntry &e : workspace) {
            StoredScores::Entry *found = storedScores.find(e.entryKey);
            if (!found)
                continue;
            StoredScores::Entry &stored = *found;
            const QString rank = QString::number(std::max(0, static_cast<int>(e.overallRank)));
            const QString total = totalPointsText(e.totalPoints, separator);
            const QString ranking = params.rankingList ? rankingPointsText(e.rankingPoints, separator) : QString();
            if (storeClassSettings
                && (rank != stored.overallRank || total != stored.totalPoints || ranking != stored.rankingPoints)) {
                entriesChanged = entries().applyToRow(stored.entryRow, {e.entryKey}, {rank, total, ranking}) || entriesChanged;
                stored.overallRank = rank;
                stored.totalPoints = total;
                stored.rankingPoints = ranking;
            }
            if (e.primaryClass >= 1 && e.primaryClass <= MaxClasses)
                touchedClasses.insert(e.primaryClass);
            for (qint16 k : e.secondaryClasses)
                if (k >= 1 && k <= MaxClasses)
                    touchedClasses.insert(k);
            for (int q = 1; q <= lastRace; ++q) {
                if (!params.marks.counts(q))
                    continue;
                const RaceScore &r = e.race(q);
                for (TextBuffer &text : now)
                    text.clear();
                appendComputedRankText(now[StoredScores::Rank], r);
                appendCorrectedTimeText(now[StoredScores::Corrected], r.correctedTime);
                appendSailedTimeText(now[StoredScores::Sailed], r.sailedTime);
                appendStoredPointsText(now[StoredScores::Points], r, separator);
                StoredScores::RaceTexts &before = stored.races[static_cast<size_t>(q - 1)];
                const auto nowText = [&](StoredScores::ResultField field) { return now[field].toString(); };
                if (!stored.hasResult.test(static_cast<size_t>(q - 1))) {
                    // A fleet final that was not sailed: its boats get a record of their points.
                    if (!params.fleetFinalNotHeld || params.marks.at(q) != '4')
                        continue;
                    if (!inserter)
                        inserter = readerFor(dm.Ergeb);
                    inserter->insert();
                    inserter->setText(SSNr, e.entryKey);
                    inserter->setInteger(QStringLiteral("Wf"), q);
                    inserter->setInteger(QStringLiteral("Wfx"), q);
                    inserter->setText(QStringLiteral("Nat"), e.nationality);
                    inserter->setText(QStringLiteral("SNr"), e.sailNumber);
                    inserter->setText(QStringLiteral("BerechRang"), QStringLiteral("0"));
                    inserter->setText(QStringLiteral("GesegRang"), QStringLiteral("0"));
                    inserter->setText(QStringLiteral("BerechZeit"), nowText(StoredScores::Corrected));
                    inserter->setText(QStringLiteral("GesegZeit"), nowText(StoredScores::Sailed));
                    inserter->setText(QStringLiteral("WfPkt"), nowText(StoredScores::Points));
                    inserter->setText(QStringLiteral("PKlGr"), QString::number(classNumber));
                    inserter->post();
                    stored.hasResult.set(static_cast<size_t>(q - 1));
                    before = {storedScores.keep(u"0"), storedScores.keep(now[StoredScores::Corrected].view()),
                              storedScores.keep(now[StoredScores::Sailed].view()),
                              storedScores.keep(now[StoredScores::Points].view())};
                    resultsChanged = true;
                    continue;
                }
                bool same = true;
                for (size_t field = 0; field < now.size() && same; ++field)
                    same = now[field].view() == storedScores.text(before, static_cast<StoredScores::ResultField>(field));
                if (same)
                    continue;
                const qint64 row = stored.raceRows[static_cast<size_t>(q - 1)];
                const QVariantList key{e.entryKey, q};
                const QVariantList values{nowText(StoredScores::Rank), nowText(StoredScores::Corrected),
                                          nowText(StoredScores::Sailed), nowText(StoredScores::Points)};
                resultsChanged = (row > 0 ? results().applyToRow(row, key, values) : results().apply(key, values)) || resultsChanged;
                for (size_t field = 0; field < now.size(); ++field)
                    before[field] = storedScores.keep(now[field].view());
            }
        }
        // The tabs' views show the new values after a fresh read; a table the run left as it was
        // needs none.
        if (entriesChanged)
            for (TableView *v : {&dm.Segler, &dm.Seg, &dm.SegZE, &dm.SegDr, &dm.SeGr})
                if (v->isOpen())
                    v->refresh();
        if (resultsChanged)
            for (TableView *v : {&dm.Ergeb, &dm.ErgDr})
                if (v->isOpen())
                    v->refresh();

        // Class and protocol records are written only where a value changes: a run that
        // changes nothing leaves their files as they are, and a save need not copy them.
        {
            TableView &klassen = dm.Klassen;
            ViewStateGuard guard(klassen);
            klassen.setIndexAndFilter(QString(), klassen.filter(), false);
            const QString outOfDate = QStringLiteral("N");
            // What posting the record would have told the class cache, for a record left as it is.
            auto cacheAsPosted = [&](int k) {
                ClassCacheEntry &cached = dm.classCache[k];
                fillClassCacheEntry(klassen, cached);
                cached.changedSinceScored = cached.scored && klassen.text(QStringLiteral("Gewert_Ok")) == outOfDate;
            };
            touchedClasses.remove(classNumber);
            for (int k : std::as_const(touchedClasses)) {
                if (!klassen.findKey({k}))
                    continue;
                if (klassen.text(QStringLiteral("Gewert_Ok")) == outOfDate) {
                    cacheAsPosted(k);
                    continue;
                }
                klassen.edit();
                klassen.setText(QStringLiteral("Gewert_Ok"), outOfDate);
                klassen.post();
            }
            if (klassen.findKey({classNumber})) {
                // A race scored again in an earlier split leaves the class's totals out of date.
                const QString scoredOk = storeClassSettings ? QStringLiteral("J") : outOfDate;
                const QString marks = params.marks.text();
                const bool same = klassen.text(QStringLiteral("Gewert_Ok")) == scoredOk
                    && !klassen.isNull(QStringLiteral("PrimWert")) && klassen.logical(QStringLiteral("PrimWert")) == takeOver
                    && (!storeClassSettings
                        || (klassen.text(QStringLiteral("Gewert_Wf")) == marks && !klassen.isNull(QStringLiteral("Anz_Strei"))
                            && klassen.integer(QStringLiteral("Anz_Strei")) == params.discards));
                if (same) {
                    cacheAsPosted(classNumber);
                } else {
                    klassen.edit();
                    if (storeClassSettings) {
                        klassen.setText(QStringLiteral("Gewert_Wf"), marks);
                        klassen.setInteger(QStringLiteral("Anz_Strei"), params.discards);
                    }
                    klassen.setText(QStringLiteral("Gewert_Ok"), scoredOk);
                    klassen.setLogical(QStringLiteral("PrimWert"), takeOver);
                    klassen.post();
                }
            }
        }

        writeProtocolStatistics(dm, classNumber, params, workspace, separator);
        tx.commit();
    } catch (...) {
        tx.rollback();
        throw;
    }
}

} // namespace kelvane
