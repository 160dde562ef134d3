#include "state/StateTraySkimming.h"

#include "platform/RegularFile.h"
#include "codecs/PropertyList.h"
#include "state/StateLocations.h"
#include "state/StateThumbsFile.h"

#include <QtCore/QVariantList>
#include <QtCore/QtEndian>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

std::optional<int64_t> readInt64(const platform::PositionedReader& file, int64_t offset) {
    const std::optional<uint64_t> value =
        offset >= 0 ? file.u64At(uint64_t(offset), platform::ByteOrder::Little) : std::nullopt;
    return value ? std::optional<int64_t>(int64_t(*value)) : std::nullopt;
}

std::optional<std::vector<int64_t>> offsetList(const QVariant& value) {
    if (value.typeId() != QMetaType::QVariantList) {
        return std::nullopt;
    }
    std::vector<int64_t> offsets;
    for (const QVariant& entry : value.toList()) {
        bool ok = false;
        const qint64 offset = entry.toLongLong(&ok);
        if (!ok || offset < 0) {
            return std::nullopt;
        }
        offsets.push_back(offset);
    }
    return offsets;
}

}   // namespace

qsizetype StateTraySkimming::index(qsizetype count, double fraction) {
    if (count <= 0) {
        return 0;
    }
    const double raw = std::ceil(static_cast<double>(count) * fraction) - 1.0;
    if (!(raw >= 0.0)) {
        return 0;
    }
    return raw >= static_cast<double>(count) ? count - 1 : static_cast<qsizetype>(raw);
}

std::optional<std::vector<std::vector<int64_t>>> StateTraySkimming::locations(const QVariant& plist) {
    const QVariantList lists = plist.toList();
    if (plist.typeId() != QMetaType::QVariantList || lists.isEmpty()) {
        return std::nullopt;
    }
    const auto all = offsetList(lists.at(0));
    if (!all || all->empty()) {
        return std::nullopt;
    }
    if (lists.size() == 1) {
        return std::vector<std::vector<int64_t>>{*all};
    }
    if (lists.size() == 2) {
        const auto subset = offsetList(lists.at(1));
        if (!subset || subset->empty()) {
            return std::vector<std::vector<int64_t>>{*all};
        }
        return std::vector<std::vector<int64_t>>{*all, *subset};
    }
    const auto excludedList = offsetList(lists.at(2));
    const std::set<int64_t> excluded =
        excludedList ? std::set<int64_t>(excludedList->begin(), excludedList->end()) : std::set<int64_t>();
    std::vector<int64_t> subset;
    std::copy_if(all->begin(), all->end(), std::back_inserter(subset), [&](int64_t o) { return !excluded.count(o); });
    if (subset.empty()) {
        return std::vector<std::vector<int64_t>>{*all};
    }
    return std::vector<std::vector<int64_t>>{*all, subset};
}

std::optional<StateTraySkimming> StateTraySkimming::open(const QString& packagePath) {
    const StateLocations::Members members = StateLocations::packageMembers(packagePath);
    const auto locationBytes = platform::readRegularFile(members.thumbsLocations, PropertyList::kMaxBytes);
    if (!locationBytes) {
        return std::nullopt;
    }
    const auto plist = PropertyList::fromXmlData(*locationBytes);
    if (!plist) {
        return std::nullopt;
    }
    auto lists = locations(*plist);
    if (!lists) {
        return std::nullopt;
    }
    StateTraySkimming skimming;
    auto thumbs = platform::PositionedReader::openMember(members.thumbs);
    if (!thumbs) {
        return std::nullopt;
    }
    skimming.m_file = std::move(*thumbs);
    if (!skimming.m_file->matchesAt(0, platform::ByteView(StateThumbsFile::kMagic, StateThumbsFile::kMagicLength))) {
        return std::nullopt;
    }
    const auto version = readInt64(*skimming.m_file, StateThumbsFile::kMagicLength);
    if (!version) {
        return std::nullopt;
    }
    skimming.m_version = *version;
    skimming.m_lists = std::move(*lists);
    return skimming;
}

const std::vector<int64_t>& StateTraySkimming::offsets(bool all) const {
    return all ? m_lists.front() : m_lists.back();
}

std::optional<platform::Bytes> StateTraySkimming::recordAt(bool all, double fraction) const {
    if (!m_file || m_version < 4) {
        return std::nullopt;
    }
    const std::vector<int64_t>& list = offsets(all);
    const int64_t offset = list[static_cast<size_t>(index(static_cast<qsizetype>(list.size()), fraction))];
    const auto length = readInt64(*m_file, offset);
    const auto size = int64_t(m_file->size());
    // The record's head and its data must lie within the file.
    if (!length || *length <= 0 || *length > StateThumbsFile::kMaxRecordLength || offset > size - 16 ||
        *length > size - offset - 16) {
        return std::nullopt;
    }
    return m_file->bytesAt(uint64_t(offset + 16), uint64_t(*length));
}
