#pragma once

#include <QtCore/QRect>
#include <QtCore/QString>

#include <cstdint>
#include <optional>
#include <vector>

// What the import progress shows, without widgets: the sidebar's bar with its folder counter and abort button, the
// folder bar's indicator that mirrors it, and the codes of "changeImportCancelMode" each change posts (1 show the
// cancel-import control, 2 enable it, 3 disable it, 4 hide it, 5 the folder bar's indicator left the toolbar).
// Also the rule for the part of the window the dimming overlay highlights. Main thread.
class ImportProgressDisplay {
public:
    struct Bar {
        int64_t value = 0;
        int64_t maximum = 1;
        bool visible = false;
        double alpha = 0.5;
    };

    // "setupProgressBar": n steps (0 changes nothing).
    void setupProgressBar(int64_t steps);
    // "advanceProgressBar": 1 a half step, 2 a full step; the folder bar follows the sidebar's.
    void advanceProgressBar(int64_t units);
    // "clearProgressBar": both bars back to 0.
    void clearProgressBar();
    // The import state: folders still to import (the current one among them), whether the current one can be
    // aborted, and whether it is a re-import. Answers the cancel-mode codes to post, in order.
    std::vector<int> validateImportProgressUI(int64_t count, bool abortable, bool isReImporting);

    [[nodiscard]] const Bar& sidebarBar() const { return m_sidebar; }
    [[nodiscard]] const Bar& folderBar() const { return m_folder; }
    [[nodiscard]] bool isCounterVisible() const { return m_counterVisible; }
    [[nodiscard]] QString counterText() const { return QString::number(m_count); }
    [[nodiscard]] bool isAbortShown() const { return m_abortShown; }
    [[nodiscard]] bool isAbortEnabled() const { return m_abortEnabled; }

    // dimmViewPositioningFrame, in window coordinates (y downwards): the content view's frame when a full-screen
    // preview is in front or the folder bar is hidden; the grid's visible content while a preview opens; else the
    // first timeline's frame, reaching down over the second when there are two. Its x is then reduced by the
    // sidebar's width.
    struct PositioningInputs {
        QRect contentFrame;
        bool fullScreenPreviewInFront = false;
        bool folderBarVisible = true;
        bool previewOpening = false;
        QRect gridVisibleContent;
        QRect firstTimeline;
        std::optional<QRect> secondTimeline;
        int sidebarWidth = 0;
    };
    [[nodiscard]] static QRect dimmViewPositioningFrame(const PositioningInputs& inputs);

private:
    Bar m_sidebar;
    Bar m_folder;
    int64_t m_count = 0;
    bool m_counterVisible = false;
    bool m_abortShown = false;
    bool m_abortEnabled = false;
};
