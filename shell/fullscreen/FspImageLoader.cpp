#include "shell/fullscreen/FspImageLoader.h"

#include <QtCore/QMetaObject>
#include <QtCore/QPointer>

FspImageLoader::FspImageLoader(QObject* parent) : QObject(parent), m_queue(2, QStringLiteral("fspImageQueue")) {}

FspImageLoader::~FspImageLoader() {
    m_queue.cancelAllOperations();
    m_queue.waitUntilAllOperationsAreFinished();
}

void FspImageLoader::load(const FspImageRequest& request, std::function<void(FspImageResult)> done) {
    // The destructor waits for running work; a delivery queued to a loader that is gone is dropped with it.
    m_queue.addOperation([this, request, done = std::move(done)](const platform::Operation& operation) {
        if (operation.isCancelled()) {
            return;
        }
        FspImageResult result = runFspImageRequest(request, [&operation] { return operation.isCancelled(); });
        QMetaObject::invokeMethod(this, [done, result = std::move(result)] { done(result); }, Qt::QueuedConnection);
    });
}
