#include "shell/fullscreen/FspImageLoader.h"

#include <QtCore/QMetaObject>
#include <QtCore/QPointer>

#include <atomic>
#include <memory>

FspImageLoader::FspImageLoader(QObject* parent) : QObject(parent), m_queue(2, QStringLiteral("fspImageQueue")) {}

FspImageLoader::~FspImageLoader() {
    m_queue.cancelAllOperations();
    m_queue.waitUntilAllOperationsAreFinished();
}

void FspImageLoader::load(const FspImageRequest& request, std::function<void(FspImageResult)> done, bool always) {
    // The destructor waits for running work; a delivery queued to a loader that is gone is dropped with it.
    auto ran = std::make_shared<std::atomic<bool>>(false);
    auto operation =
        std::make_shared<platform::Operation>([this, request, done, ran, always](const platform::Operation& op) {
            ran->store(true);
            if (op.isCancelled() && !always) {
                return;
            }
            FspImageResult result = runFspImageRequest(request, [&op] { return op.isCancelled(); });
            if (result.wasCancelled && !always) {
                return;
            }
            QMetaObject::invokeMethod(
                this, [done, result = std::move(result)] { done(result); }, Qt::QueuedConnection);
        });
    if (always) {
        // A cancelled operation that never started skips its work: its completion answers instead.
        operation->setCompletion([this, request, done, ran] {
            if (!ran->load()) {
                FspImageResult result;
                result.viewPixels = request.viewPixels;
                result.isFullDecode = request.isFullDecode;
                result.wasCancelled = true;
                QMetaObject::invokeMethod(
                    this, [done, result] { done(result); }, Qt::QueuedConnection);
            }
        });
    }
    m_queue.addOperation(operation);
}
