#include "saving/SavingHub.h"

#include <QtCore/QDateTime>
#include <QtCore/QLocale>

QString SavingHub::userDateText(platform::Date date) const {
    const auto msecs = static_cast<qint64>(date.secondsSince1970() * 1000.0);
    return QLocale().toString(QDateTime::fromMSecsSinceEpoch(msecs), QLocale::ShortFormat);
}
