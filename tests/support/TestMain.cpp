#include "platform/MainThread.h"
#include "platform/TimeZone.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <cstdio>
#include <utility>

namespace {

// Key events sent by a test set the application's idea of the held modifiers, and a test that ends
// with Control or Option "held" would hand them to the next test in this process. Every test ends
// with the keys let go.
class ModifiersLetGo : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override {
        if (QGuiApplication::queryKeyboardModifiers() == Qt::NoModifier)
            return;
        QWidget receiver;
        QTest::keyRelease(&receiver, Qt::Key_Alt, Qt::NoModifier);
    }
};

}   // namespace

// Every test program runs as the application does: process default zone GMT, an application object
// on the main thread (offscreen), then the tests. The XDG data, settings and cache folders point into a
// temporary folder of this run, set before anything asks for them (QSettings keeps the first paths it
// computes), so no test reads or writes the user's own. That folder is also the home of every program the
// tests start: exiftool reads a configuration file from its home, which could change what it reads and writes.
int main(int argc, char** argv) {
    const QTemporaryDir home(QDir::temp().filePath(QStringLiteral("horavane-tests-XXXXXX")));
    if (!home.isValid()) {
        std::fprintf(stderr, "cannot create a temporary home for the tests: %s\n", qPrintable(home.errorString()));
        return 2;
    }
    for (const auto& [name, folder] : {std::pair{"XDG_DATA_HOME", "data"}, std::pair{"XDG_CONFIG_HOME", "config"},
                                       std::pair{"XDG_CACHE_HOME", "cache"}}) {
        const QString path = home.filePath(QString::fromLatin1(folder));
        QDir().mkpath(path);
        qputenv(name, QFile::encodeName(path));
    }
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("EXIFTOOL_HOME", QFile::encodeName(home.path()));
    // The map draws its offline land: no test reaches a tile server on the network (the tile tests start their own
    // on this machine and turn this off for themselves).
    qputenv("HORAVANE_OFFLINE_MAP", "1");
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home.filePath(QStringLiteral("config")));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home.filePath(QStringLiteral("config")));

    platform::TimeZone::setProcessDefaultToGMT();
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    platform::markMainThread();
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new ModifiersLetGo);
    return RUN_ALL_TESTS();
}
