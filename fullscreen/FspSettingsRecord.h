#pragma once

#include <QtCore/QVariantMap>

#include <cstdint>
#include <optional>

// The preview's playback and navigation state carried across a quit or a saved working state ("fspSettings"):
// stored by the state files under "FSPState" in the window data and under "fspRestoreSettings" in the additional
// data. An absent key reads as NO or 0.
struct FspSettingsRecord {
    bool isVqsFspShowing = false;   // the grid inside the preview is (or was before the quit) showing
    int64_t slideShowPlaying = 0;   // the play state stopping all playback returned
    bool didSlideshowToggleFullscreen = false;
    bool didQuickFspFSToggleFullscreen = false;
    int64_t randomPlay = 0;   // the timeline's random mode, 0 off
    std::optional<int64_t> randomPeekStartIndex;
    bool isLoupeOpen = false;
    int64_t tempHiddenPicInfosAtIndex = 0;
    int64_t lastFspOriginatedFrom = 0;

    [[nodiscard]] QVariantMap toRecord() const;
    [[nodiscard]] static FspSettingsRecord fromRecord(const QVariantMap& record);
    // "isSlideShowPausedByVqs": the slideshow resumes when the grid closes.
    [[nodiscard]] static bool isSlideShowPausedByVqs(const QVariantMap& record);
};
