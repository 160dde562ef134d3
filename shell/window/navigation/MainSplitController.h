#pragma once

#include "shell/window/navigation/SplitLayout.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <functional>

class MainWindow;
class MySplitViewAnimation;

namespace platform {
class UserDefaults;
}

// The main split of the window: the sidebar and the side previews bar collapse and expand with an animation;
// a toggle asked for during an animation waits for its end (the last one asked for); widths are remembered per
// settings family while nothing else moves the split.
class MainSplitController : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        // The hub's animation kind: other parts hold back while one runs.
        std::function<SplitLayout::AnimKind()> activeSidebarAnimType;
        std::function<void(SplitLayout::AnimKind)> setActiveSidebarAnimType;
        // The settings key of the remembered sidebar width ("searchFilterBarWidth", or "_FUS" in full screen).
        std::function<QString()> sidebarWidthKey;
        // The settings key of the side previews bar's width (the grid's).
        std::function<QString()> previewsWidthKey;
        std::function<bool()> isFspOrVqsFspInFront;
        // A state restore or a full-screen change moves the split: its widths are not remembered then.
        std::function<bool()> isWidthMemoryPaused;
        // The narrowest sidebar width that shows all of its content (a double click on its edge fits it).
        std::function<double()> sidebarContentWidth;
    };

    MainSplitController(MainWindow& window, platform::UserDefaults& defaults, Hooks hooks, QObject* parent = nullptr);

    [[nodiscard]] bool isSidebarCollapsed() const;
    [[nodiscard]] bool isPrevsBarCollapsed() const;

    void toggleSidebar();
    void togglePreviewsBarAnimated();

    // Without animation: true when the item collapsed now.
    bool collapseSidebar();
    void uncollapseSidebar();
    bool collapsePrevsBar();
    void uncollapsePrevsBar();

    // The queued toggle: 0 none, 1 the sidebar, 2 the side previews bar.
    [[nodiscard]] int didTryToggleSidebar() const { return m_didTryToggleSidebar; }
    [[nodiscard]] bool isTogglingSidebar() const { return m_isTogglingSidebar; }
    // Stops a running animation at once (its end step still runs).
    void finishAnimation();

    // The split moved: remembers the sidebar's (and the side previews bar's) width.
    void splitViewDidResizeSubviews();
    // The sidebar's width from the settings (at launch, and when the settings family changes).
    void applyRememberedSidebarWidth();

    void setRememberingStopped(bool stopped) { m_isRememberingStopped = stopped; }

    // A double click on the sidebar's edge: the sidebar takes the width that fits its content, and the next double
    // click there gives back the width it had before (after a tenth of a second, as a live resize).
    void sidebarEdgeDoubleClicked();
    [[nodiscard]] double oldWidthBeforeDoubleClick() const { return m_oldWidthBeforeDoubleClick; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

Q_SIGNALS:
    void sidebarCollapsedChanged(bool collapsed);
    void animationEnded();

private:
    void setItemCollapsed(int index, bool collapsed);
    void toggle(int type);
    void endToggle();
    [[nodiscard]] double rememberedWidth(int type) const;
    [[nodiscard]] QWidget* item(int index) const;
    [[nodiscard]] bool isItemCollapsed(int index) const;
    void setItemWidth(int index, int width);

    MainWindow& m_window;
    platform::UserDefaults& m_defaults;
    double m_oldWidthBeforeDoubleClick = 0.0;
    Hooks m_hooks;
    QPointer<MySplitViewAnimation> m_animation;
    int m_didTryToggleSidebar = 0;
    bool m_isTogglingSidebar = false;
    bool m_isRememberingStopped = false;
};
