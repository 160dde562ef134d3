#include "tests/support/TestSupport.h"
#include "tests/support/WaitUntil.h"

#include "platform/CivilTime.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>
#include <QtCore/QThread>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testing_support {

platform::Date utcDate(int year, int month, int day, int hour, int minute, int second) {
    return platform::Date::fromSecondsSince1970(
        static_cast<double>(platform::civil::secondsFromCivil({year, month, day, hour, minute, second})));
}

bool waitUntil(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);   // leaves the core to the threads the condition waits for
    }
    return true;
}

QString realFixturesDirAsConfigured() { return QString::fromUtf8(HORAVANE_REAL_FIXTURES_DIR); }

namespace {

// Under CI=true a missing requirement fails the test that asked for it (or the program, outside a test).
void reportMissing(const std::string& what) {
    if (qEnvironmentVariable("CI") == QLatin1String("true")) {
        ADD_FAILURE() << what << " is missing: CI=true asks for every requirement of the tests "
                      << "(scripts/install-deps.sh installs the programs; the real files lie beside the clone)";
    }
}

}   // namespace

std::optional<QString> realFixturesDir() {
    const QFileInfo info(realFixturesDirAsConfigured());
    if (!info.isDir()) {
        reportMissing("the folder of real files " + realFixturesDirAsConfigured().toStdString());
        return std::nullopt;
    }
    return info.canonicalFilePath();
}

QString requiredProgram(const QString& name) {
    const QString program = QStandardPaths::findExecutable(name);
    if (program.isEmpty()) {
        reportMissing("the program " + name.toStdString());
    }
    return program;
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString sourceDir() { return QString::fromUtf8(HORAVANE_SOURCE_DIR); }

QStringList copyFixtureFolders(const QString& fixtures, const QString& into, const QStringList& kinds) {
    QStringList folders;
    for (const QString& kind : kinds) {
        const QDir source(QDir(fixtures).filePath(kind));
        const QString target = QDir(into).filePath(kind);
        QDir().mkpath(target);
        for (const QString& name : source.entryList(QDir::Files)) {
            QFile::copy(source.filePath(name), QDir(target).filePath(name));
            QFile::setPermissions(QDir(target).filePath(name), QFile::ReadOwner | QFile::WriteOwner);
        }
        folders.append(target);
    }
    return folders;
}

}   // namespace testing_support

namespace platform {
void PrintTo(const Date& d, std::ostream* os) {
    const double s = d.secondsSince1970();
    const auto c = civil::civilFromSeconds(static_cast<int64_t>(std::floor(s)));
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ (%.3f)", c.year, c.month, c.day, c.hour, c.minute,
                  c.second, s);
    *os << text;
}
}   // namespace platform

namespace testing_support {

ScopedFifo::ScopedFifo(QString path) : m_path(std::move(path)) {
    m_made = ::mkfifo(QFile::encodeName(m_path).constData(), 0600) == 0;
}

ScopedFifo::~ScopedFifo() {
    if (!m_made) {
        return;
    }
    // Opens only while a reader waits; that reader then reads the end of the data.
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
    }
    QFile::remove(m_path);
}

}   // namespace testing_support
