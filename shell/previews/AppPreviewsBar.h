#pragma once

#include "previews/PreviewsBarController.h"

#include <QtCore/QPointer>

#include <memory>

class AppController;
class MyTimelineView;
class PreviewsBackgroundBox;
class PreviewsBarView;
class QWidget;

// The previews bar in the application: its controller (over the timeline the previews follow), its view, and the
// three places the view moves between: under the timelines, under the grids, and at the window's side while the
// grid shows its bar there.
class AppPreviewsBar : public PreviewsBarHost {
public:
    AppPreviewsBar(AppController& app, QWidget* mainPlace, QWidget* gridBottomPlace, QWidget* sidePlace);
    ~AppPreviewsBar() override;

    [[nodiscard]] PreviewsBarController& controller() { return *m_controller; }
    [[nodiscard]] PreviewsBarView* view() const;
    // Moves the view to the place the grid's state names while the grid shows (else under the timelines), and sets
    // the bar's mode and orientation.
    void place(bool gridShown);

    // --- PreviewsBarHost.
    [[nodiscard]] std::vector<MySinglePic*> shownSource() const override;
    [[nodiscard]] int64_t selectionCurrentIndex() const override;
    [[nodiscard]] const MySinglePic* mainItem() const override;
    [[nodiscard]] bool isInMultiSelection(const MySinglePic& pic) const override;
    [[nodiscard]] bool isMultiSelectionEmpty() const override;
    [[nodiscard]] bool prevUsesFastRedraw() const override;
    [[nodiscard]] bool isFspOrVqsFspInFront() const override;
    [[nodiscard]] bool isAppBlocked() const override;
    [[nodiscard]] double scaleFactor() const override;
    void openFullScreenPreview(MySinglePic& pic) override;
    void changeDatesFromPreviews() override;
    void stepSelection(bool forward) override;
    void arrowStep(bool forward) override;
    void selectionIndexChanged() override;
    [[nodiscard]] bool isGridSelectionModeFront() const override;
    [[nodiscard]] bool isDarkIn(int displayMode) const override;

private:
    // The strip showing the timeline the previews follow.
    [[nodiscard]] MyTimelineView* originStrip() const;

    AppController& m_app;
    // The controller asks this host while it is made (its cache is sized by the view's scale): what it asks of must
    // be there before it.
    QPointer<QWidget> m_mainPlace;
    QPointer<QWidget> m_gridBottomPlace;
    QPointer<QWidget> m_sidePlace;
    // The box behind the bar under the timelines: it follows the appearance and tells the bar when it changes.
    QPointer<PreviewsBackgroundBox> m_box;
    QPointer<PreviewsBarView> m_view;
    std::unique_ptr<PreviewsBarController> m_controller;
};
