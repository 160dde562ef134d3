#pragma once

#include "previews/PreviewsBarController.h"

#include <algorithm>
#include <vector>

// The previews bar's host of an application without items or views: nothing selected, no list, map, grid or live
// move, one pixel per point. Tests override what they drive.
class PreviewsHostDouble : public PreviewsBarHost {
public:
    std::vector<MySinglePic*> shownSource() const override { return {}; }
    int64_t selectionCurrentIndex() const override { return -1; }
    const MySinglePic* mainItem() const override { return nullptr; }
    bool isInMultiSelection(const MySinglePic&) const override { return false; }
    bool isMultiSelectionEmpty() const override { return true; }
    bool prevUsesFastRedraw() const override { return false; }
    bool isFspOrVqsFspInFront() const override { return false; }
    bool isListRepeatingKeys() const override { return false; }
    bool isAppBlocked() const override { return false; }
    double scaleFactor() const override { return 1.0; }
    void openFullScreenPreview(MySinglePic&) override {}
    void changeDatesFromPreviews() override {}
    void stepSelection(bool) override {}
    void arrowStep(bool forward) override { stepSelection(forward); }
    void clearPreFilterSelection(const void*) override {}
    void selectionIndexChanged() override {}
    bool isGridSelectionModeFront() const override { return false; }
    bool isDarkIn(int) const override { return false; }
    tile_texts::Context textContext() const override { return {}; }
    bool isLiveMoveEnabled() const override { return false; }
    bool isLiveMoveInProgress() const override { return false; }
    bool liveMoveAffects(const MySinglePic&) const override { return false; }
    double dateWidthLarge() const override { return 120; }
    double dateWidthHuge() const override { return 132; }
    double captionWidth() const override { return 40; }
    QColor folderColor(const MySinglePic&, bool) const override { return QColor(128, 128, 128); }
    double darkFolderBlend() const override { return 0; }
    UIValues tileValues() const override { return UIValues::forAppearance(false, true); }
    bool shouldShowLocationIcons() const override { return true; }
    bool showsDragPins() const override { return false; }
    bool showsDragPinFor(const MySinglePic&) const override { return false; }
    QSizeF pinHeadSize() const override { return {20, 18}; }
    bool isVqsSelectionModeVisible() const override { return false; }
    int barPosition() const override { return 0; }
    MySinglePic* locationMainSelection() const override { return const_cast<MySinglePic*>(mainItem()); }
    int64_t indexInShownSource(const MySinglePic& pic) const override {
        const std::vector<MySinglePic*> source = shownSource();
        const auto at = std::find(source.begin(), source.end(), &pic);
        return at == source.end() ? -1 : static_cast<int64_t>(at - source.begin());
    }
    MapPreviewState mapPreviewState() const override { return MapPreviewState::None; }
    void checkThumbsFromPreview() override {}
    void forgetPreFilterSelection() override {}
    bool isBivGuest() const override { return false; }
    void updateBivFor(MySinglePic*, bool) override {}
    void refreshBivAfterLivePreview() override {}
};
