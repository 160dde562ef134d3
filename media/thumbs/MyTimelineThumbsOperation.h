#pragma once

#include <QtCore/QSizeF>
#include <QtGui/QImage>

#include <cstdint>
#include <functional>
#include <memory>

class MySinglePic;
class MyThumbLayer;

namespace platform {
class Operation;
}

// Renders a media item's cached-size thumbnail into a picture that exactly fits one of its layers (the layer's frame
// times its backing scale), on a view's render queue, for a timeline or a grid.
//
// Layer records and layers belong to the main thread: the operation takes what it needs of them when it is created
// there (the frame's size, the layer's scale, whether the layer wants a picture, which layer it is). It renders on
// the queue thread and hands the result back to the main thread, where the receiver checks the record again before it
// uses the picture.
class MyTimelineThumbsOperation {
public:
    // Main thread: one rendered picture, or none (the view refreshes the item's type layer instead).
    struct Result {
        std::shared_ptr<MySinglePic> pic;
        std::weak_ptr<MyThumbLayer> cacheLayer;   // the layer the picture was rendered for
        QImage image;   // null: nothing was rendered
    };
    using Delivery = std::function<void(Result)>;

    // Main thread. Reads the item's layer record `thumbCacheIndex` and the layer.
    MyTimelineThumbsOperation(MySinglePic& pic, int64_t thumbCacheIndex, std::shared_ptr<MyThumbLayer> cacheLayer,
                              Delivery delivery);

    [[nodiscard]] int64_t thumbCacheIndex() const { return m_thumbCacheIndex; }
    [[nodiscard]] const std::weak_ptr<MySinglePic>& pic() const { return m_pic; }

    // The queue thread: renders and posts the result to the main thread (not waited for).
    void main(const platform::Operation& operation) const;

    // The image drawn over a bitmap of trunc(w * scale) by trunc(h * scale) pixels whose size in points is the frame
    // size: 4 samples when the image has alpha, else 3 in 32 bits per pixel. Null when a side or the scale is 0.
    [[nodiscard]] static QImage renderedImage(const QImage& image, QSizeF frameSize, double scale);

private:
    std::weak_ptr<MySinglePic> m_pic;
    int64_t m_thumbCacheIndex;
    std::weak_ptr<MyThumbLayer> m_cacheLayer;
    bool m_wantsPicture;
    QSizeF m_frameSize;
    double m_scale;
    Delivery m_delivery;
};
