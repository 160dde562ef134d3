#pragma once

#include "folders/import/ImportHub.h"

#include <type_traits>
#include <vector>

// An import's hub where no views exist (the command-line tools, the tests that drive an import alone): an import's end
// reaches no window, timeline, shelf or alert, and nothing is in full screen to leave. `Base` is the hub that does the
// rest of the work (ImportHub itself, or the application's bookkeeping).
template <typename Base>
class ImportWithoutViews : public Base {
    static_assert(std::is_base_of_v<ImportHub, Base>);

public:
    using Base::Base;

    void leaveFullScreenViews() override {}
    [[nodiscard]] bool isPreviewOriginTimelineShelf() const override { return false; }
    void bringMainWindowToFront() override {}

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
