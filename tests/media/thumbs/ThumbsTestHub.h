#pragma once

#include "media/item/MySinglePic.h"
#include "media/thumbs/ThumbsController.h"
#include "platform/RegisteredDefaults.h"
#include "tests/media/MediaTestDoubles.h"
#include "tests/media/thumbs/FakeThumbsHost.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WaitUntil.h"

#include <QtCore/QCoreApplication>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace thumbs_testing {

using testing_support::waitUntil;

// Runs the main thread's events for a while, for checks that nothing more happens.
inline void processEventsFor(int ms) {
    waitUntil([] { return false; }, ms);
}

// A hub with the registered settings in memory and its own thumbnail service.
class ThumbsTestHub : public media_testing::FakeHub {
public:
    ThumbsTestHub() {
        platform::RegisteredDefaults::registerAll(defaults);
        controller = std::make_unique<ThumbsController>(*this, &defaults);
        controller->setHost(&host);
    }
    ~ThumbsTestHub() override {
        // Builds still running reach the controller through this hub: they end first.
        controller->waitUntilAllOperationsAreFinished();
        controller.reset();
    }
    ThumbsController& thumbsController() const override { return *controller; }

    FakeThumbsHost host;
    std::unique_ptr<ThumbsController> controller;
};

// Items owned as the folders own them (background work holds them weakly), each with its place in the full source.
inline std::vector<std::shared_ptr<MySinglePic>> makePics(int count, MediaFolder* folder,
                                                          DateSource type = DateSource::ExifOriginal) {
    std::vector<std::shared_ptr<MySinglePic>> pics;
    for (int i = 0; i < count; ++i) {
        auto pic = std::make_shared<MySinglePic>(QStringLiteral("IMG_%1.JPG").arg(i), *folder, type,
                                                 testing_support::utcDate(2021, 7, 4, 10, 30));
        pic->setIndexInSource_full(i);
        pic->setIndexInSource_filtered(i);
        pics.push_back(std::move(pic));
    }
    return pics;
}

inline std::vector<MySinglePic*> rawPointers(const std::vector<std::shared_ptr<MySinglePic>>& pics) {
    std::vector<MySinglePic*> raw;
    for (const auto& pic : pics) {
        raw.push_back(pic.get());
    }
    return raw;
}

}   // namespace thumbs_testing
