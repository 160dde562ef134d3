#pragma once

#include "platform/Date.h"

#include <atomic>
#include <cstdint>

class MySinglePic;

// When the still of a Live Photo pair was taken, to the millisecond, and when its movie starts; the folder links
// consecutive Live Photos whose movies overlap by them. The item is the still, its dependent the movie. Asked on the
// main thread and on the thread restoring a folder. Part of a media item, which owns it and which it reads.
class ItemLivePhotoTimes {
public:
    explicit ItemLivePhotoTimes(MySinglePic& pic) : m_pic(pic) {}
    ItemLivePhotoTimes(const ItemLivePhotoTimes&) = delete;
    ItemLivePhotoTimes& operator=(const ItemLivePhotoTimes&) = delete;

    // The EXIF "CustomRendered" value (exifDict); 0 without one.
    [[nodiscard]] int64_t customRendered() const;
    // exifDict holds the capture date's sub-seconds ("SubsecTimeOriginal"), and in a folder that ignores metadata
    // "DateTimeOriginal" as well.
    [[nodiscard]] bool hasSubSeconds() const;
    // The sub-seconds as the decimal fraction their digits write ("5" 0.5 s, "05" 0.05 s); 0 without them.
    [[nodiscard]] double subSeconds() const;
    // While the folder sorts Live Photos by their movies: an iPhone 13 or later (the second word of the TIFF model)
    // is dated by its movie. Cached in usesSimplerLPExactTime_cached once the still's TIFF values are known.
    [[nodiscard]] bool usesSimplerLPExactTime();
    // The still's capture instant plus its sub-seconds: the first recorded EXIF original, digitized or (unless the
    // item is dated by its file, type 4) TIFF date field with its offset time, else read as UTC; the item date
    // without any. A folder that ignores metadata reads the EXIF or TIFF texts as UTC (none without them). Cached in
    // livePhotoExactTimeCached. Under the simpler rule the movie's creation date or item date, not cached.
    [[nodiscard]] platform::OptionalDate livePhotoExactTime();
    // When the movie starts: the exact time minus the still's position in the movie (not under the simpler rule).
    [[nodiscard]] platform::OptionalDate livePhotoStartTime();

    // The cached exact time; none: not computed yet (cleared when the still's values or its folder's order change).
    [[nodiscard]] platform::OptionalDate livePhotoExactTimeCached() const { return m_livePhotoExactTimeCached.load(); }
    void setLivePhotoExactTimeCached(platform::OptionalDate date) { m_livePhotoExactTimeCached.store(date); }
    // 0 not known yet, 1 the simpler rule applies, -1 it does not.
    [[nodiscard]] int64_t usesSimplerLPExactTime_cached() const {
        return m_usesSimplerLPExactTime_cached.load(std::memory_order_relaxed);
    }
    void setUsesSimplerLPExactTime_cached(int64_t value) {
        m_usesSimplerLPExactTime_cached.store(value, std::memory_order_relaxed);
    }

private:
    MySinglePic& m_pic;
    platform::AtomicDate m_livePhotoExactTimeCached;
    std::atomic<int64_t> m_usesSimplerLPExactTime_cached{0};
};
