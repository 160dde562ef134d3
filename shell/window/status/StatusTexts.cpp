#include "shell/window/status/StatusTexts.h"

#include "platform/Localized.h"

#include <QtCore/QTimer>

#include <numeric>

StatusTexts::StatusTexts(Host& host) : m_host(host), m_tempStatusTimer(std::make_unique<QTimer>()) {
    m_tempStatusTimer->setSingleShot(true);
    QObject::connect(m_tempStatusTimer.get(), &QTimer::timeout, m_tempStatusTimer.get(),
                     [this] { tempStatusObjectWasShown(); });
}

StatusTexts::~StatusTexts() = default;

QString StatusTexts::statusText() const {
    const std::vector<int64_t> folders = m_host.openFolderMediaCounts();
    if (folders.empty()) {
        return platform::localized(QStringLiteral("statusText_noFolders"));
    }
    // While filters narrow the shown media the text says what they hide, so it never counts media the views leave out.
    if (!m_filteredText.isEmpty()) {
        return m_filteredText;
    }
    const int64_t media = std::accumulate(folders.cbegin(), folders.cend(), int64_t{0});
    const QString itemsKey =
        media == 1 ? QStringLiteral("statusText_items_single") : QStringLiteral("statusText_items");
    const QString foldersKey =
        folders.size() == 1 ? QStringLiteral("statusText_folders_single") : QStringLiteral("statusText_folders");
    return platform::localized(itemsKey).arg(media) + QStringLiteral(" · ") +
           platform::localized(foldersKey).arg(folders.size());
}

void StatusTexts::refreshStatusBar() {
    m_host.showSummary(statusText(), static_cast<int64_t>(m_host.openFolderMediaCounts().size()));
}

void StatusTexts::setStatusTextString(const QString& text) {
    if (m_host.isMapActive()) {
        return;   // the map writes its own
    }
    setMapStatusText(text);
}

void StatusTexts::setMapStatusText(const QString& text, const QString& toolTip) {
    if (text.isEmpty()) {
        refreshStatusBar();
        return;
    }
    m_host.showText(text, toolTip);
}

void StatusTexts::updateStatusTextDuringDrag(const QString& outerGapText) {
    if (!outerGapText.isEmpty()) {
        setStatusTextString(outerGapText);
        return;
    }
    showSelectionOrSummary();
}

void StatusTexts::showTempStatus(const QString& text) {
    if (!text.isEmpty()) {
        m_host.showFoldersWindowText(text);
    }
}

void StatusTexts::showTempStatusObject(const QString& text, int durationMs) {
    clearTempStatusObject();
    if (text.isEmpty()) {
        return;
    }
    setStatusTextString(text);
    m_tempStatusObject = text;
    m_tempStatusTimer->start(durationMs);
}

void StatusTexts::tempStatusObjectWasShown() {
    clearTempStatusObject();
    showSelectionOrSummary();
}

void StatusTexts::clearTempStatusObject() {
    m_tempStatusObject.clear();
    m_tempStatusTimer->stop();
}

void StatusTexts::clearTempStatus() {
    clearTempStatusObject();
    m_host.showText({}, {});
}

void StatusTexts::showSelectionOrSummary() {
    if (!m_host.refreshSelectionText()) {
        setStatusTextString({});
    }
}
