#include "tests/support/TestSupport.h"

#include "platform/CivilTime.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

namespace testing_support {

platform::Date utcDate(int year, int month, int day, int hour, int minute, int second) {
    return platform::Date::fromSecondsSince1970(static_cast<double>(
        platform::civil::secondsFromCivil({year, month, day, hour, minute, second})));
}

QString realFixturesDirAsConfigured() { return QString::fromUtf8(HORAVANE_REAL_FIXTURES_DIR); }

std::optional<QString> realFixturesDir() {
    const QFileInfo info(realFixturesDirAsConfigured());
    if (!info.isDir()) {
        return std::nullopt;
    }
    return info.canonicalFilePath();
}

QString sourceDir() { return QString::fromUtf8(HORAVANE_SOURCE_DIR); }

} // namespace testing_support
