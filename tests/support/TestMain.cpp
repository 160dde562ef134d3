#include "platform/MainThread.h"
#include "platform/TimeZone.h"

#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

// Every test program runs as the application does: process default zone GMT, an application object
// on the main thread (offscreen), then the tests.
int main(int argc, char** argv) {
    platform::TimeZone::setProcessDefaultToGMT();
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    platform::markMainThread();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
