#pragma once

#include "timeline/source/SlicedRefilter.h"
#include "timeline/source/SourceRebuildGate.h"

#include <QtCore/QString>

#include <cstdint>
#include <memory>
#include <vector>

class AppFullScreenPreview;
class MediaFolder;
class MySidebarController;
class MySingleFolder;
class MyTimelinesController;
class SourceFilter;

namespace platform {
class UserDefaults;
}

// The shown source rebuilt: the open folders merged, sorted, filtered (the filter editor's predicate, the sidebar's
// quick selections and folders filter) and handed to the timelines, which keep their selection across it as asked.
// While many express imports run, the requests of their folders wait (SourceRebuildGate). Main thread.
class ShownSourceRebuilding {
public:
    class Host {
    public:
        [[nodiscard]] virtual MyTimelinesController& timelinesController() const = 0;
        [[nodiscard]] virtual std::vector<MySingleFolder*> openFolders() const = 0;
        [[nodiscard]] virtual MediaFolder* selectedFolder() const = 0;
        // The filter editor's final predicate; none while the editor has none.
        [[nodiscard]] virtual const SourceFilter* editorFilter() const = 0;
        [[nodiscard]] virtual platform::UserDefaults& userDefaults() const = 0;
        // None before launch has made the window's parts, or before their first use.
        [[nodiscard]] virtual MySidebarController* sidebarController() const = 0;
        [[nodiscard]] virtual AppFullScreenPreview* existingFullScreenPreview() const = 0;
        // The information popover holds its refreshes while the source is rebuilt.
        virtual void pauseInfoRefresh() = 0;
        virtual void resumeInfoRefresh() = 0;
        // The new source stands: the status counts the open media again, or what the filters now hide.
        virtual void sourceRebuilt() = 0;

    protected:
        ~Host() = default;
    };

    explicit ShownSourceRebuilding(Host& host);
    ~ShownSourceRebuilding();
    ShownSourceRebuilding(const ShownSourceRebuilding&) = delete;
    ShownSourceRebuilding& operator=(const ShownSourceRebuilding&) = delete;

    // A rebuild request; `fromFolder`: the end of that folder's import (none: any other request).
    void request(const MediaFolder* fromFolder);
    // The rebuild; `option` says how the timelines keep their selection across it. A re-filter tests its predicate
    // first, in slices that hand the event loop back; the build takes the answers once all are in.
    void rebuildKeepingSelection(int option, bool optimizedRefilterOnly);
    // A re-filter's slices are on their way.
    [[nodiscard]] bool isRefilterRunning() const { return m_refilter && m_refilter->isRunning(); }
    // The build itself; `optimized`: a re-filter that keeps the full source's order and numbering.
    void rebuild(bool optimized);
    // A predicate set from outside (not owned), used while the filter editor has none; none: no filter.
    void setFilterPredicate(const SourceFilter* filter) { m_filterPredicate = filter; }
    [[nodiscard]] const SourceFilter* filterPredicate() const { return m_filterPredicate; }
    // The text form of the last build's predicate.
    [[nodiscard]] const QString& lastFilterPredicate() const { return m_lastFilterPredicate; }
    // Express imports (folders taken in without their metadata) in progress.
    void expressImportStarted() { ++m_expressImports; }
    void expressImportEnded() { m_expressImports = m_expressImports > 0 ? m_expressImports - 1 : 0; }
    [[nodiscard]] int64_t expressImports() const { return m_expressImports; }
    [[nodiscard]] bool pauseBuildingSource() const { return m_gate.pauseBuildingSource(); }

private:
    // The predicate the source is filtered with: the filter editor's while it has one, else the one set from outside.
    [[nodiscard]] const SourceFilter* shownSourceFilter() const;

    Host& m_host;
    std::unique_ptr<SlicedRefilter> m_refilter;
    // The answers of the re-filter being built; none outside that build.
    const SlicedRefilter::Result* m_refilterAnswers = nullptr;
    const SourceFilter* m_filterPredicate = nullptr;
    QString m_lastFilterPredicate;
    SourceRebuildGate m_gate;
    int64_t m_expressImports = 0;
};
