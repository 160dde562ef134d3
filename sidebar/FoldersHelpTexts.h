#pragma once

#include <QtCore/QString>

#include <functional>
#include <vector>

namespace platform {
class UserDefaults;
}

namespace sidebar {

// The folders window's hints for its two hidden options: Ctrl for several folders (option 1) and Alt to bring a
// folder's first item into view (option 2). A hint shows while its option is useful and has been used fewer than
// 3 times; once both were used 3 times the hints are off for good. The counts live in the settings.
class FoldersHelpTexts {
public:
    static constexpr int kUsesToLearn = 3;

    explicit FoldersHelpTexts(platform::UserDefaults& defaults);

    struct LoadedFolder {
        bool exifIgnored = false;
        bool shiftedAsWhole = false;   // edit mode 1
        bool hasMedia = false;
    };
    // At opening: several folders are useful when two loaded folders are of one kind; focus scrolling when two hold
    // media and `focusScrollingHelps` (the timeline scrolls and some folder's first item is out of view).
    void refreshCanUseValues(const std::vector<LoadedFolder>& loaded, const std::function<bool()>& focusScrollingHelps);

    [[nodiscard]] bool needsHelpText() const { return m_needsHelpText; }
    [[nodiscard]] bool canUseMultiSelection() const;
    [[nodiscard]] bool canUseFocusScrolling() const;
    [[nodiscard]] bool applies() const { return m_needsHelpText && (canUseMultiSelection() || canUseFocusScrolling()); }
    // The hint lines (without their leading line break): the useful options, then the closing line.
    [[nodiscard]] QString hintText() const;

    // A press or Return starts a new action: each option counts once per action.
    void clearPreventFlags() { m_preventCounting1 = m_preventCounting2 = false; }
    // Counts a use; true when the tooltip must be rebuilt (a hint just went away).
    bool usedOption(int option);

private:
    platform::UserDefaults& m_defaults;
    bool m_needsHelpText = true;
    bool m_canUseMulti = false;
    bool m_canUseFocus = false;
    bool m_preventCounting1 = false;
    bool m_preventCounting2 = false;
};

}   // namespace sidebar
