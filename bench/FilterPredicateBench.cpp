// A filter predicate of six tests over 100,000 media items, side by side with the same predicate over items kept as
// QVariantMap values (every value looked up by its key name), and as the filter of the shown source's refilter. The predicate is read once from its text, as the
// filter controller does; each run evaluates it on every item and counts the matches. All six tests hold for most
// items, so AND does not cut the work short. Beside it, one typed text value of 1,000 to 60,000 characters compared
// without case and diacritics ([cd]) with the names of 10,000 items. Run: FilterPredicateBench --benchmark_min_time=1s

#include "filters/PicPredicateSubject.h"
#include "filters/Predicate.h"

#include "folders/MySingleFolder.h"
#include "timeline/source/ShownSourceBuilder.h"
#include "timeline/source/SourceFilter.h"
#include "media/item/MySinglePic.h"
#include "tools/RegisteredSettingsHub.h"

#include "bench/BenchFixtures.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtCore/QVariantMap>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

constexpr int kItems = 100'000;

const QString kSixTests = QStringLiteral(
    "spName CONTAINS[c] \"img\" AND spName ENDSWITH[c] \".jpg\" AND filter_rating >= 0 AND filter_mediaType != 1 "
    "AND filter_dateTimeModified > CAST(500000000, \"NSDate\") AND filter_miscState_1 == 0");

struct Items {
    Items() {
        const QString path = QDir(dir.path()).filePath(QStringLiteral("Folder"));
        QDir().mkpath(path);
        folder = std::make_unique<MySingleFolder>(hub, path, false);
        std::mt19937_64 random(7);
        std::uniform_int_distribution<int> step(1, 9);
        double seconds = 1'600'000'000.0;
        for (int i = 0; i < kItems; ++i) {
            seconds += step(random);
            const QString name = QStringLiteral("IMG_%1.JPG").arg(i + 1, 6, 10, QLatin1Char('0'));
            MySinglePic* pic = folder->addPic(std::make_unique<MySinglePic>(
                name, *folder, DateSource::ExifOriginal, platform::Date::fromSecondsSince1970(seconds)));
            pics.push_back(pic);
            // The same values as a map per item, keyed by the predicate's key names.
            QVariantMap map;
            map.insert(QStringLiteral("spName"), name);
            map.insert(QStringLiteral("filter_rating"), 0);
            map.insert(QStringLiteral("filter_mediaType"), 0);
            map.insert(QStringLiteral("filter_dateTimeModified"), seconds - PredicateValue::kReferenceDateOffset);
            map.insert(QStringLiteral("filter_miscState_1"), 0);
            maps.push_back(std::move(map));
        }
    }

    RegisteredSettingsHub hub;
    QTemporaryDir dir;
    std::unique_ptr<MySingleFolder> folder;
    std::vector<MySinglePic*> pics;
    std::vector<QVariantMap> maps;
};

Items& items() {
    static Items instance;
    return instance;
}

// An item kept as a map: each key is looked up by its name and converted.
class MapSubject : public PredicateSubject {
public:
    explicit MapSubject(const QVariantMap& map) : m_map(map) {}
    [[nodiscard]] PredicateValue value(PredicateKey key) const override {
        const QVariant value = m_map.value(QLatin1String(Predicate::keyInfo(key).name));
        if (!value.isValid()) {
            return PredicateValue::nil();
        }
        if (value.typeId() == QMetaType::QString) {
            return PredicateValue::ofText(value.toString());
        }
        if (Predicate::keyInfo(key).kind == PredicateKeyKind::Date) {
            return {PredicateValue::Kind::Date, {}, value.toDouble()};
        }
        return PredicateValue::ofNumber(value.toDouble());
    }
    // A map of values, no media item: it is in no set.
    [[nodiscard]] const MySinglePic* item() const override { return nullptr; }

private:
    const QVariantMap& m_map;
};

// Evaluates the predicate on every item of `items` through the subject `subjectOf` makes of it.
template <typename Item, typename SubjectOf>
void runSixTests(benchmark::State& state, const std::vector<Item>& items, SubjectOf subjectOf) {
    const std::optional<Predicate> predicate = Predicate::parse(kSixTests);
    if (!predicate) {
        state.SkipWithError("the predicate does not read");
        return;
    }
    for (auto _ : state) {
        int64_t matches = 0;
        for (const Item& item : items) {
            matches += predicate->evaluate(subjectOf(item)) ? 1 : 0;
        }
        benchmark::DoNotOptimize(matches);
        state.counters["matches"] = static_cast<double>(matches);
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}

void BM_SixTestsOverMediaItems(benchmark::State& state) {
    runSixTests(state, items().pics, [](const MySinglePic* pic) { return PicPredicateSubject(*pic); });
}
BENCHMARK(BM_SixTestsOverMediaItems)->Unit(benchmark::kMillisecond);

// The same predicate as the filter of a refilter of the shown source (its full source kept): what the main thread
// waits for when the filter changes.
void BM_SixTestsAsTheShownSourceFilter(benchmark::State& state) {
    class PredicateFilter : public SourceFilter {
    public:
        explicit PredicateFilter(Predicate predicate) : m_predicate(std::move(predicate)) {}
        bool evaluate(const MySinglePic& pic) const override { return PicPredicateSubject::evaluate(m_predicate, pic); }
        QString predicateFormat() const override { return kSixTests; }

    private:
        Predicate m_predicate;
    };
    const std::optional<Predicate> predicate = Predicate::parse(kSixTests);
    if (!predicate) {
        state.SkipWithError("the predicate does not read");
        return;
    }
    const PredicateFilter filter(*predicate);
    const std::optional<PicSet> noneHidden;
    ShownSourceBuilder::Inputs inputs;
    inputs.folders = {items().folder.get()};
    inputs.filter = &filter;
    inputs.optimized = true;
    inputs.previousFull = &items().pics;
    inputs.previousHidden = &noneHidden;
    for (auto _ : state) {
        const ShownSource source = ShownSourceBuilder::build(inputs);
        benchmark::DoNotOptimize(source.filtered.size());
        state.counters["matches"] = static_cast<double>(source.filtered.size());
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_SixTestsAsTheShownSourceFilter)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SixTestsOverVariantMaps(benchmark::State& state) {
    runSixTests(state, items().maps, [](const QVariantMap& map) { return MapSubject(map); });
}
BENCHMARK(BM_SixTestsOverVariantMaps)->Unit(benchmark::kMillisecond);

// A long typed value, letters and combining marks, against the items' names: what it costs per item is what folding
// the value costs when it is folded at every comparison, and almost nothing when it is folded once. A value longer
// than a filter's text may be does not read, and is reported as such.
void BM_LongFoldedValueOverTenThousandItems(benchmark::State& state) {
    constexpr int kTypedItems = 10'000;
    const auto length = static_cast<int>(state.range(0));
    QString value;
    value.reserve(length);
    for (int i = 0; i < length; ++i) {
        value += i % 2 != 0 ? QChar(0x0301 + i % 7) : QChar(u'\u00e9');
    }
    const std::optional<Predicate> predicate =
        Predicate::parse(QStringLiteral("spName CONTAINS[cd] \"%1\"").arg(value));
    if (!predicate) {
        state.SkipWithError("the predicate does not read: its value is longer than a filter's text may be");
        return;
    }
    const std::vector<MySinglePic*>& pics = items().pics;
    for (auto _ : state) {
        int64_t matches = 0;
        for (int i = 0; i < kTypedItems; ++i) {
            matches += predicate->evaluate(PicPredicateSubject(*pics[static_cast<size_t>(i)])) ? 1 : 0;
        }
        benchmark::DoNotOptimize(matches);
    }
    state.SetItemsProcessed(state.iterations() * kTypedItems);
}
BENCHMARK(BM_LongFoldedValueOverTenThousandItems)->Arg(1'000)->Arg(10'000)->Arg(60'000)->Unit(benchmark::kMillisecond);

}   // namespace

int main(int argc, char** argv) { return bench_fixtures::runWithCoreApplication(argc, argv); }
