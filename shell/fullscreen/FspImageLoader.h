#pragma once

#include "fullscreen/FspImageJob.h"

#include "platform/OperationQueue.h"

#include <QtCore/QObject>

#include <functional>

// The preview's image queue: two pictures at a time, made from requests that carry everything they need, handed to
// the main thread without waiting. Cancelling drops what has not started; a loader destroyed first delivers nothing.
class FspImageLoader : public QObject {
    Q_OBJECT
public:
    explicit FspImageLoader(QObject* parent = nullptr);
    ~FspImageLoader() override;

    // `always`: a request cancelled before it ran still delivers (an empty result marked cancelled).
    void load(const FspImageRequest& request, std::function<void(FspImageResult)> done, bool always = false);
    void cancelAll() { m_queue.cancelAllOperations(); }

private:
    platform::OperationQueue m_queue;
};
