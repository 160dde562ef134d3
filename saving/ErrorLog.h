#pragma once

#include <QtCore/QString>

namespace platform {
class UserDefaults;
}

// The error log: "errorLog.txt" in the application's support folder, the UTF-8 texts of every error alert in the
// order they were dismissed (no header, no rotation), and the model of the log window (LogController): the last
// alert's text since launch and which of the two views it shows, kept in the setting "errorLogType" (0 the last
// error, 1 the whole log). Main thread.
class ErrorLog {
public:
    // The two views of the log window.
    static constexpr int kLastErrorSegment = 0;
    static constexpr int kWholeLogSegment = 1;

    // What the window shows after a refresh.
    struct View {
        bool isLastErrorEnabled = false;
        int selectedSegment = kWholeLogSegment;
        QString text;
    };

    explicit ErrorLog(platform::UserDefaults& defaults) : m_defaults(defaults) {}

    // The log's path; empty when the support folder cannot be made.
    [[nodiscard]] static QString logPath();
    // Appends the text (creating the file when there is none); a failed write is not reported further.
    static bool updateLogOnDiskWithErrorLog(const QString& text);
    // The whole log; empty when there is none.
    [[nodiscard]] static QString contents();
    // Empties the log when it exists.
    static void deleteLog();

    // A shown alert's text becomes the current error: the window turns to it and the log gets it.
    void setCurentError(const QString& text);
    [[nodiscard]] const QString& currentError() const { return m_currentError; }
    // The segment chosen by the user.
    void selectSegment(int segment);
    // What the window shows: without a current error the whole log (and that choice is stored), else the
    // stored choice.
    [[nodiscard]] View updateTextView();

private:
    platform::UserDefaults& m_defaults;
    QString m_currentError;
};
