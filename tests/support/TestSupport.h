#pragma once

#include "platform/Date.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QtGlobal>

#include <optional>

namespace testing_support {

// The instant of UTC wall-clock fields.
platform::Date utcDate(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

// What the tests need from the machine: the real files and the programs that check our results. A developer without
// one sees the tests that need it skipped; CI (CI=true in the environment) has them all, so there a test that asks for
// a missing one fails as well, whatever it does next.
//
// Folder of real camera and phone files passed in by the build, or none when it is absent.
// Tests that need it call GTEST_SKIP() with a message naming the folder when this answers none.
std::optional<QString> realFixturesDir();
QString realFixturesDirAsConfigured();
// The program of this name on the PATH (exiftool, ffprobe); empty when it is not installed.
QString requiredProgram(const QString& name);

// Copies the files of each named fixture kind into a folder of its own under `into`, writable by the owner;
// answers those folders in the order of `kinds`.
QStringList copyFixtureFolders(const QString& fixtures, const QString& into, const QStringList& kinds);

// The project's source folder (for resources the tests read).
QString sourceDir();

// The whole content of a file; empty when it cannot be read.
QByteArray fileBytes(const QString& path);

// Sets an environment variable for its lifetime and restores the earlier state after.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value)
        : m_name(name), m_wasSet(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name)) {
        qputenv(name, value);
    }
    ~ScopedEnv() { m_wasSet ? qputenv(m_name, m_old) : qunsetenv(m_name); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    bool m_wasSet;
    QByteArray m_old;
};

// A FIFO at the path for its lifetime, in a file's place. Should a reader wait on it after all (the fault a test
// looks for), the end lets it go: a writer opens it without waiting and closes it, and the reader sees its end.
class ScopedFifo {
public:
    explicit ScopedFifo(QString path);
    ~ScopedFifo();
    ScopedFifo(const ScopedFifo&) = delete;
    ScopedFifo& operator=(const ScopedFifo&) = delete;
    [[nodiscard]] bool isValid() const { return m_made; }

private:
    QString m_path;
    bool m_made = false;
};

}   // namespace testing_support

// Skips the current test with a clear message when the real fixtures are missing (under CI=true it has failed by
// then); else binds `var`.
#define HV_REQUIRE_REAL_FIXTURES(var)                                                                                  \
    const auto var##_opt = testing_support::realFixturesDir();                                                         \
    if (!var##_opt) {                                                                                                  \
        GTEST_SKIP() << "real fixtures not found at " << testing_support::realFixturesDirAsConfigured().toStdString(); \
    }                                                                                                                  \
    const QString var = *var##_opt

#include <QtCore/QByteArray>

#include <ostream>

// Readable failure messages for the types the tests compare most.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QByteArray& b, std::ostream* os) { *os << "bytes[" << b.toHex(' ').toStdString() << ']'; }
namespace platform {
void PrintTo(const Date& d, std::ostream* os);
}
