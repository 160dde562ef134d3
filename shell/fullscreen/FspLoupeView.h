#pragma once

#include <QtWidgets/QWidget>

class FullScreenPreviewController;
class QPropertyAnimation;

// The loupe on screen: a rounded translucent frame over the full-screen preview holding the magnified part of the
// photo, the magnification badge, the preview-only badge and the delayed spinner. It paints the controller's loupe
// (FspLoupe) and is transparent for the mouse: the preview widget under it takes movements, clicks and scrolling.
class FspLoupeView : public QWidget {
    Q_OBJECT
public:
    FspLoupeView(FullScreenPreviewController& controller, QWidget& parent);

    // The loupe changed: its frame (animated for the size keys), its picture, its badges.
    void loupeChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    FullScreenPreviewController& m_controller;
    QPropertyAnimation* m_frameAnimation = nullptr;
};
