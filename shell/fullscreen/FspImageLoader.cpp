#include "shell/fullscreen/FspImageLoader.h"

#include "media/item/MySinglePic.h"

#include <QtCore/QMetaObject>

#include <algorithm>

FspImageLoader::FspImageLoader(QObject* parent) : QObject(parent) { m_pool.setMaxThreadCount(2); }

FspImageLoader::~FspImageLoader() {
    m_pool.clear();
    m_pool.waitForDone();
}

void FspImageLoader::load(const std::shared_ptr<MySinglePic>& pic, QSize pixels, std::function<void(QImage)> done) {
    std::weak_ptr<MySinglePic> weak = pic;
    // The destructor waits for running work, so `this` outlives every job; a delivery queued to it is dropped
    // with it.
    m_pool.start([weak, pixels, this, done = std::move(done)]() mutable {
        const std::shared_ptr<MySinglePic> held = weak.lock();
        if (!held) {
            return;
        }
        const int64_t side = std::max(pixels.width(), pixels.height());
        QImage image = held->newCurrentImageWithTargetSide(side, nullptr, MySinglePic::OpenState::kOpenHere,
                                                           MySinglePic::ForcedPreview::kNone, 1.0);
        QMetaObject::invokeMethod(this, [done = std::move(done), image = std::move(image)] { done(image); },
                                  Qt::QueuedConnection);
    });
}
