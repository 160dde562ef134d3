#include "folders/OpenFoldersHub.h"

#include "folders/MySingleFolder.h"
#include "platform/DateFormatter.h"
#include "platform/TimeZone.h"

QString OpenFoldersHub::userDateText(platform::Date date) const {
    static const platform::DateFormatter formatter(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return formatter.format(date, platform::TimeZone::system());
}
