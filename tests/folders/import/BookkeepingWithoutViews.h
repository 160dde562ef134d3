#pragma once

#include "folders/import/ImportBookkeeping.h"
#include "folders/import/ImportUi.h"

#include <vector>

namespace import_testing {

// The bookkeeping where no views exist: an import's end reaches no window, timeline, shelf or alert.
class BookkeepingWithoutViews : public ImportBookkeeping {
public:
    BookkeepingWithoutViews(platform::UserDefaults& defaults, ImportUi& ui) : ImportBookkeeping(defaults, ui) {}

    void leaveFullScreenViews() override {}
    [[nodiscard]] bool isPreviewOriginTimelineShelf() const override { return false; }
    void importFinishedWithRelatedDeps(const std::vector<MySinglePic*>&, const std::vector<MySinglePic*>&) override {}
    void validateStaticAlertsForFolder(MySingleFolder&) override {}
    void validateAlerts() override {}
    void setDocumentEdited(bool) override {}
    void refreshAfterImportOf(MySingleFolder&) override {}
    void loadMissingAllValuesOnDependentMovie(MySinglePic&) override {}
    void finishedReimport(MySingleFolder&, const std::vector<MySinglePic*>&) override {}
    [[nodiscard]] bool hasShelfTimeline() const override { return false; }
    [[nodiscard]] bool isOnShelf(const MySinglePic&) const override { return false; }
    [[nodiscard]] bool isInSourceWithoutShelfs(const MySinglePic&) const override { return false; }
};

}   // namespace import_testing
