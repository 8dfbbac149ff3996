// Hot paths of the engine on a regatta of realistic size: 1000 entries in 15 classes with 15
// races each (15000 result rows). Class filters and race filters run on every tab change.
#include "data/TableEngine.h"
#include "data/TableView.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace kelvane;

namespace {

// Builds the entries and results tables once in a temporary folder that lives as long as the
// fixture. The entries file holds 1000 rows and the results file 15 rows per entry, so it holds
// 15000 rows.
struct Fixture {
    QTemporaryDir dir;
    QString entries, results;

    Fixture()
    {
        entries = dir.filePath(QStringLiteral("benchS.db"));
        results = dir.filePath(QStringLiteral("benchE.db"));
        // SK1 to SK5 are created but never written here, so a class filter can only match through
        // PKl. PKl gets a secondary index because the class filters select on it.
        Engine::createTable(entries, {{"SSNr", FieldType::Text, 22}, {"PKl", FieldType::Text, 2}, {"SK1", FieldType::Text, 2},
                                      {"SK2", FieldType::Text, 2}, {"SK3", FieldType::Text, 2}, {"SK4", FieldType::Text, 2},
                                      {"SK5", FieldType::Text, 2}, {"Count", FieldType::SmallInt, 0}});
        Engine::addPrimaryIndex(entries, QStringLiteral("SSNr"));
        Engine::addSecondaryIndex(entries, QStringLiteral("PKl"), QStringLiteral("PKl"));
        Engine::createTable(results, {{"SSNr", FieldType::Text, 22}, {"Wfx", FieldType::SmallInt, 0}, {"Wf", FieldType::SmallInt, 0},
                                      {"WfPkt", FieldType::Text, 9}});
        // The composite key SSNr;Wfx allows one row per entry and race. Wf is indexed for the race
        // filter.
        Engine::addPrimaryIndex(results, QStringLiteral("SSNr;Wfx"));
        Engine::addSecondaryIndex(results, QStringLiteral("Wf"), QStringLiteral("Wf"));
        TableView s, e;
        s.setFilePath(entries);
        e.setFilePath(results);
        s.open();
        e.open();
        // All 16000 inserts of both views run inside this one TransactionScope.
        TransactionScope tx{&s, &e};
        for (int i = 0; i < 1000; ++i) {
            // The key is the number left-padded with zeros to the field width of 22, so 7 becomes
            // twenty-one zeros and a 7. Text order then equals numeric order.
            const QString key = QStringLiteral("%1").arg(i, 22, 10, QLatin1Char('0'));
            s.insert();
            s.setText(QStringLiteral("SSNr"), key);
            // i % 15 + 1 spreads the entries over classes 1 to 15. Since 1000 = 15 × 66 + 10,
            // classes 1 to 10 get 67 rows and classes 11 to 15 get 66.
            s.setText(QStringLiteral("PKl"), QString::number(i % 15 + 1));
            s.setInteger(QStringLiteral("Count"), i);
            s.post();
            for (int w = 1; w <= 15; ++w) {
                e.insert();
                e.setText(QStringLiteral("SSNr"), key);
                e.setInteger(QStringLiteral("Wfx"), w);
                e.setInteger(QStringLiteral("Wf"), w);
                e.post();
            }
        }
    }
};

Fixture &fixture()
{
    // The fixture is built on the first call, before any timing loop starts, and every benchmark
    // then shares it.
    static Fixture f;
    return f;
}

void BM_FilterClassAny(benchmark::State &state)
{
    TableView s;
    s.setFilePath(fixture().entries);
    s.open();
    int n = 1;
    for (auto _ : state) {
        // The filter checks the class in all six class columns, the way a tab change does. %1 is
        // replaced everywhere with the same class number.
        s.setFilter(QStringLiteral("PKl = %1 or SK1 = %1 or SK2 = %1 or SK3 = %1 or SK4 = %1 or SK5 = %1").arg(n));
        // Each iteration switches the filter on, counts, and switches it off again, so every pass
        // applies the filter anew.
        s.setFiltered(true);
        benchmark::DoNotOptimize(s.recordCount());
        s.setFiltered(false);
        // Cycles n through 1 to 15: 15 becomes 15 % 15 + 1, which is 1.
        n = n % 15 + 1;
    }
}
BENCHMARK(BM_FilterClassAny)->Unit(benchmark::kMillisecond);

void BM_FilterRace(benchmark::State &state)
{
    TableView e;
    e.setFilePath(fixture().results);
    e.open();
    // Filtering is switched on once. After that, each setFilter only replaces the expression, and
    // every race matches 1000 rows.
    e.setFiltered(true);
    int w = 1;
    for (auto _ : state) {
        e.setFilter(QStringLiteral("Wf = %1").arg(w));
        benchmark::DoNotOptimize(e.recordCount());
        w = w % 15 + 1;
    }
}
BENCHMARK(BM_FilterRace)->Unit(benchmark::kMillisecond);

void BM_ScanAllResults(benchmark::State &state)
{
    TableView e;
    e.setFilePath(fixture().results);
    e.open();
    for (auto _ : state) {
        int sum = 0;
        // Walks all 15000 result rows unfiltered and reads one field per row.
        for (e.first(); !e.eof(); e.next())
            sum += e.integer(QStringLiteral("Wfx"));
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ScanAllResults)->Unit(benchmark::kMillisecond);

} // namespace
