#include "shell/AppController.h"

#include "shell/fullscreen/AppFullScreenPreview.h"
#include "shell/window/MainWindow.h"

#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"

// The full-screen preview's place in the application controller: made on first use, its commands.

AppFullScreenPreview* AppController::fullScreenPreview() {
    if (!m_fullScreenPreview && mainWindow()) {
        m_fullScreenPreview = std::make_unique<AppFullScreenPreview>(*this);
    }
    return m_fullScreenPreview.get();
}

void AppController::registerFullScreenPreviewCommands() {
    const auto openOrClose = [this](qint64) {
        if (AppFullScreenPreview* preview = fullScreenPreview()) {
            preview->handleFsp();
        }
    };
    for (const char* action : {"showFullScreenPreview:", "showFullScreenPreviewAltMode:", "showFspFromToolbar:"}) {
        m_commands.insert(QLatin1String(action), openOrClose);
    }
    // The preview types of RAW files in the previews and in the full-screen preview.
    m_commands.insert(QStringLiteral("changePreviewType:"), [this](qint64 tag) {
        if (userDefaults().integerForKey(QStringLiteral("previewType")) == tag) {
            return;
        }
        userDefaults().setValue(QStringLiteral("previewType"), QString::number(tag));
        platform::NotificationCenter::main().post(QStringLiteral("previewTypeChanged"));
    });
    m_commands.insert(QStringLiteral("changePreviewTypeSlideshow:"), [this](qint64 tag) {
        userDefaults().setValue(QStringLiteral("fspRawPreviewType"), QString::number(tag));
        platform::NotificationCenter::main().post(QStringLiteral("fspPreviewTypeChanged"));
    });
}

void AppController::fullScreenGoTo(int64_t tag) {
    if (!m_fullScreenPreview || !m_fullScreenPreview->controller().isPrevOpening()) {
        return;
    }
    FullScreenPreviewController& preview = m_fullScreenPreview->controller();
    preview.setGoingTo(tag);
    if (preview.isVqsFspShowing()) {
        m_fullScreenPreview->closeGridInsidePreview();
    } else {
        preview.fspCloseAll();
    }
}
