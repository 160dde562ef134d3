#pragma once

#include "commands/CommandId.h"

#include <cstdint>

// How a setting toggle changes its setting, and what follows.
enum class SettingToggleKind : uint8_t {
    Tag,   // the item's tag is stored; the item whose tag is stored shows checked
    Flag,   // the tag is stored as on (not 0) or off
    Highlighting,   // switched; the list's state column and the media's warnings follow
    PreviewHighlighting,   // switched; the folders link or unlink their overlapping Live Photos, no warnings follow
};

// A command that switches one stored setting.
struct SettingToggle {
    CommandId command;
    const char* setting;
    SettingToggleKind kind;
};

// The setting toggles: the view commands run them from this table and the menus show their state from it.
inline constexpr SettingToggle kSettingToggles[] = {
    {CommandId::ToggleQtMdtaEnabledGeneralValue, "isMDTADateEnabled", SettingToggleKind::Flag},
    {CommandId::ToggleQtMvhdTimezoneCorrectionGeneralValue, "isMVHDTimezoneCorrectionEnabled", SettingToggleKind::Flag},
    {CommandId::ToggleLivePhotoPreview, "livePhotoPreviewType", SettingToggleKind::Tag},
    {CommandId::ToggleLivePhotoPreviewCompensation, "livePhotoPreviewCompensationType", SettingToggleKind::Tag},
    {CommandId::ToggleLivePhotoPreviewDurationAndSpeed, "livePhotoPreviewDurationAndSpeedType", SettingToggleKind::Tag},
    {CommandId::ToggleSlideshowPlaybackDefault, "slideshowPlaybackDefaultType", SettingToggleKind::Tag},
    {CommandId::ToggleSlideshowPlaybackMovieStart, "slideshowPlaybackMovieStartType", SettingToggleKind::Tag},
    {CommandId::ToggleAnimatedTransition, "useAnimatedTransitionDuringSlideshow", SettingToggleKind::Tag},
    {CommandId::ToggleNoMetasHighlighting, "highlightMediaWithoutEmbeddedMetas", SettingToggleKind::Highlighting},
    {CommandId::ToggleJustMetaModificationHighlighting, "highlightMediaPreferringFileDate",
     SettingToggleKind::Highlighting},
    {CommandId::ToggleAltogetherChangesHighlighting, "highlightUnsavedChangesInAltogetherMode",
     SettingToggleKind::Highlighting},
    {CommandId::ToggleMinorDateDiffHighlighting, "highlightMinorDateDifferences", SettingToggleKind::Highlighting},
    {CommandId::ToggleEmptyMetaTagsHighlighting, "highlightEmptyMetaTags", SettingToggleKind::Highlighting},
    {CommandId::ToggleLivePhotoCompHighlighting, "highlightLivePhotoComps", SettingToggleKind::PreviewHighlighting},
    {CommandId::ToggleGroupDivergenceHighlighting, "highlightGroupDivergence", SettingToggleKind::Highlighting},
};

// The command's setting toggle; none for a command that is none.
[[nodiscard]] constexpr const SettingToggle* settingToggle(CommandId id) {
    for (const SettingToggle& toggle : kSettingToggles) {
        if (toggle.command == id) {
            return &toggle;
        }
    }
    return nullptr;
}

[[nodiscard]] constexpr bool isHighlighting(SettingToggleKind kind) {
    return kind == SettingToggleKind::Highlighting || kind == SettingToggleKind::PreviewHighlighting;
}
