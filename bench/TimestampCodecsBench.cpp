#include "media/readers/TimestampCodecs.h"

#include <benchmark/benchmark.h>

// The import decodes every date of every file; these are the codecs it calls most.

static void ExifDataDecodeInZone(benchmark::State& state) {
    const platform::Bytes stamp("2021:07:04 10:30:00\0", 20);
    const auto zone = *platform::TimeZone::named(QStringLiteral("Europe/Berlin"));
    for (auto _ : state) {
        benchmark::DoNotOptimize(TimestampCodecs::dateFromExifData(stamp, zone));
    }
}
BENCHMARK(ExifDataDecodeInZone);

static void ExifDataDecodeWithOffset(benchmark::State& state) {
    const platform::Bytes stamp("2021:07:04 10:30:00\0", 20);
    const platform::Bytes offset("+02:00\0", 7);
    for (auto _ : state) {
        benchmark::DoNotOptimize(TimestampCodecs::dateFromExifData(stamp, offset));
    }
}
BENCHMARK(ExifDataDecodeWithOffset);

static void ExifDataEncodeInZone(benchmark::State& state) {
    const auto zone = *platform::TimeZone::named(QStringLiteral("Europe/Berlin"));
    const auto date = platform::Date::fromSecondsSince1970(1625387400.0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(TimestampCodecs::exifDataFromDate(date, zone));
    }
}
BENCHMARK(ExifDataEncodeInZone);

static void XmpStampDecode(benchmark::State& state) {
    const QString stamp = QStringLiteral("2021-07-04T10:30:00+02:00");
    const auto zone = platform::TimeZone::gmt();
    for (auto _ : state) {
        benchmark::DoNotOptimize(TimestampCodecs::dateFromMDTATimeStamp(stamp, zone));
    }
}
BENCHMARK(XmpStampDecode);

BENCHMARK_MAIN();
