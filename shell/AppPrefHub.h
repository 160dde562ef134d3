#pragma once

#include "shell/preferences/PrefHub.h"

class AppController;

// The application's answers to the preferences window.
class AppPrefHub final : public PrefHub {
public:
    explicit AppPrefHub(AppController& app) : m_app(app) {}

    [[nodiscard]] bool isDarkMode() const override;
    void applyForcedDarkMode(bool dark) override;
    void folderColorsChanged() override;
    [[nodiscard]] bool canReDistributeColors() const override;
    void reDistributeColors() override;
    void updateAdvancedBookmarks() override;
    [[nodiscard]] std::vector<BookmarkRow> advancedBookmarks() const override;
    [[nodiscard]] bool isAppBlocked() const override;
    [[nodiscard]] bool hasAnyItem() const override;
    void cachedThumbSizeModeChanged() override;
    void emptyAllCaches() override;
    [[nodiscard]] std::optional<CurrentPic> currentPic() const override;
    [[nodiscard]] bool isFullScreenPreviewFront() const override;
    void refreshMediaInfo() override;

private:
    AppController& m_app;
};
