#include "saving/ErrorLog.h"

#include "platform/SupportFolder.h"
#include "platform/UserDefaults.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

namespace {

const QString kLogName = QStringLiteral("errorLog.txt");
const QString kErrorLogType = QStringLiteral("errorLogType");

}   // namespace

QString ErrorLog::logPath() {
    const QString support = platform::supportFolderPath();
    return support.isEmpty() ? QString() : QDir(support).filePath(kLogName);
}

bool ErrorLog::updateLogOnDiskWithErrorLog(const QString& text) {
    const QString path = logPath();
    if (path.isEmpty()) {
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        return false;
    }
    const QByteArray data = text.toUtf8();
    return file.write(data) == data.size();
}

QString ErrorLog::contents() {
    QFile file(logPath());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void ErrorLog::deleteLog() {
    const QString path = logPath();
    if (!path.isEmpty() && QFile::exists(path)) {
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    }
}

void ErrorLog::setCurentError(const QString& text) {
    m_currentError = text;
    m_defaults.setValue(kErrorLogType, kLastErrorSegment);
    updateLogOnDiskWithErrorLog(text);
}

void ErrorLog::selectSegment(int segment) {
    m_defaults.setValue(kErrorLogType, segment == kLastErrorSegment ? kLastErrorSegment : kWholeLogSegment);
}

ErrorLog::View ErrorLog::updateTextView() {
    View view;
    view.isLastErrorEnabled = !m_currentError.isEmpty();
    if (!view.isLastErrorEnabled) {
        m_defaults.setValue(kErrorLogType, kWholeLogSegment);
    }
    view.selectedSegment =
        m_defaults.integerForKey(kErrorLogType) == kLastErrorSegment ? kLastErrorSegment : kWholeLogSegment;
    view.text = view.selectedSegment == kLastErrorSegment ? m_currentError : contents();
    return view;
}
