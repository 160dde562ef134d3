// The filters' predicate reader on arbitrary text: it must return without crashing, hanging or recursing without
// bound, and what it reads must print to a text that reads back as the same predicate and prints the same again.
// PredicateFormatFuzzer.dict holds the format's words (-dict=tests/fuzz/PredicateFormatFuzzer.dict). The reader
// needs Qt Core only, so the target also builds on its own:
//   clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -I. $(pkg-config --cflags --libs Qt6Core) \
//       tests/fuzz/PredicateFormatFuzzer.cpp filters/Predicate.cpp -o PredicateFormatFuzzer

#include "filters/Predicate.h"

#include <QtCore/QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void roundTrip(const QString& text) {
    const std::optional<Predicate> first = Predicate::parse(text);
    if (!first) {
        return;
    }
    const QString printed = first->format();
    const std::optional<Predicate> second = Predicate::parse(printed);
    check(second.has_value());
    check(*second == *first);
    check(second->format() == printed);
    // The stored form reads back too.
    const std::optional<Predicate> stored = Predicate::fromTree(first->toTree());
    check(stored.has_value() && stored->format() == printed);
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto* chars = reinterpret_cast<const char*>(data);
    const auto length = static_cast<qsizetype>(size);
    // As UTF-8, and as Latin-1 so that every byte is a character.
    roundTrip(QString::fromUtf8(chars, length));
    roundTrip(QString::fromLatin1(chars, length));
    // Random bytes rarely spell a key: behind a known comparison they reach the operators and values.
    roundTrip(QStringLiteral("filter_rating == 1 AND ") + QString::fromLatin1(chars, length));
    roundTrip(QStringLiteral("spName CONTAINS[cd] ") + QString::fromLatin1(chars, length));
    return 0;
}
