#include "platform/LocalizedStandardCompare.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include <memory>

namespace platform {
namespace {

// The user's locale's collation with digit runs ordered as numbers and case not counted. ICU does this for every
// locale; Qt's collator ignores its numeric mode in the C locale, which a process started without LANG runs in.
std::unique_ptr<icu::Collator> makeCollator() {
    // The POSIX locale's collation orders every capital before every small letter; its users get the root order.
    const icu::Locale& user = icu::Locale::getDefault();
    const bool posix = std::strcmp(user.getVariant(), "POSIX") == 0 || std::strcmp(user.getName(), "c") == 0;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(
        icu::Collator::createInstance(posix ? icu::Locale::getRoot() : user, status));
    if (U_FAILURE(status) || !collator) {
        status = U_ZERO_ERROR;
        collator.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
    }
    if (!collator) {
        return nullptr;
    }
    collator->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
    collator->setStrength(icu::Collator::SECONDARY);   // case does not count
    return collator;
}

icu::UnicodeString unicode(const QString& text) {
    return icu::UnicodeString(reinterpret_cast<const UChar*>(text.utf16()), static_cast<int32_t>(text.size()));
}

// A collator is safe to share only for reading; each thread keeps its own.
const icu::Collator* threadCollator() {
    thread_local const std::unique_ptr<icu::Collator> collator = makeCollator();
    return collator.get();
}

}   // namespace

int localizedStandardCompare(const QString& a, const QString& b) {
    const icu::Collator* collator = threadCollator();
    if (!collator) {
        return a.compare(b, Qt::CaseInsensitive);
    }
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result = collator->compare(unicode(a), unicode(b), status);
    if (U_FAILURE(status)) {
        return a.compare(b, Qt::CaseInsensitive);
    }
    return result == UCOL_LESS ? -1 : result == UCOL_GREATER ? 1 : 0;
}

void sortInLocalizedStandardOrder(QStringList& names) {
    const icu::Collator* collator = threadCollator();
    if (!collator) {
        std::stable_sort(names.begin(), names.end(),
                         [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        return;
    }
    std::vector<std::pair<std::string, QString>> keyed;
    keyed.reserve(static_cast<size_t>(names.size()));
    for (const QString& name : names) {
        const icu::UnicodeString text = unicode(name);
        std::string key(static_cast<size_t>(collator->getSortKey(text, nullptr, 0)), '\0');
        collator->getSortKey(text, reinterpret_cast<uint8_t*>(key.data()), static_cast<int32_t>(key.size()));
        keyed.emplace_back(std::move(key), name);
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i) {
        names[static_cast<qsizetype>(i)] = std::move(keyed[i].second);
    }
}

std::string localizedStandardSortKey(const QString& name) {
    const icu::Collator* collator = threadCollator();
    if (!collator) {
        return name.toCaseFolded().toStdString();
    }
    const icu::UnicodeString text = unicode(name);
    std::string key(static_cast<size_t>(collator->getSortKey(text, nullptr, 0)), '\0');
    collator->getSortKey(text, reinterpret_cast<uint8_t*>(key.data()), static_cast<int32_t>(key.size()));
    return key;
}

}   // namespace platform
