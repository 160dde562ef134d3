#include "shell/AppController.h"

#include "shell/fullscreen/AppFullScreenPreview.h"
#include "shell/window/MainWindow.h"

#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"

#include <QtGui/QGuiApplication>

#include <utility>

// The full-screen preview's place in the application controller: made on first use, its commands.

AppFullScreenPreview* AppController::fullScreenPreview() {
    if (!m_fullScreenPreview && mainWindow()) {
        m_fullScreenPreview = std::make_unique<AppFullScreenPreview>(*this);
    }
    return m_fullScreenPreview.get();
}

void AppController::registerFullScreenPreviewCommands() {
    const auto openOrClose = [this](bool fromFront) {
        if (AppFullScreenPreview* preview = fullScreenPreview()) {
            preview->handleFsp(fromFront);
        }
    };
    m_commands.insert(QStringLiteral("showFullScreenPreview:"), [openOrClose](qint64) { openOrClose(false); });
    m_commands.insert(QStringLiteral("showFullScreenPreviewAltMode:"), [openOrClose](qint64) { openOrClose(true); });
    // The toolbar's button starts from the front with Alt held.
    m_commands.insert(QStringLiteral("showFspFromToolbar:"), [openOrClose](qint64) {
        openOrClose(QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier));
    });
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
    // Small pictures enlarged to the preview's size; the shown one follows at once.
    m_commands.insert(QStringLiteral("toggleUpscaling:"), [this](qint64) {
        const QString key = QStringLiteral("isFSPUpscalingEnabled");
        userDefaults().setValue(key, userDefaults().boolForKey(key) ? QStringLiteral("0") : QStringLiteral("1"));
        if (m_fullScreenPreview) {
            m_fullScreenPreview->controller().enableLayerUpscaling();
        }
    });
}

void AppController::routeRatingsThroughFullScreenPreview() {
    // While the preview is in front the ratings are its own (badges, the flash of hidden markers); the grid inside
    // it and every other view rate as before.
    using Rate = bool (FullScreenPreviewController::*)();
    const std::pair<const char*, Rate> routed[] = {{"rateKeeper:", &FullScreenPreviewController::rateKeeper},
                                                   {"rateNeutral:", &FullScreenPreviewController::rateNeutral},
                                                   {"rateRejected:", &FullScreenPreviewController::rateRejected},
                                                   {"rateUp:", &FullScreenPreviewController::rateUp},
                                                   {"rateDown:", &FullScreenPreviewController::rateDown}};
    for (const auto& [action, rate] : routed) {
        const QString name = QLatin1String(action);
        std::function<void(qint64)> before = m_commands.value(name);
        m_commands.insert(name, [this, before, rate](qint64 tag) {
            if (m_fullScreenPreview && m_fullScreenPreview->controller().isPrevOpening() &&
                (m_fullScreenPreview->controller().*rate)()) {
                return;
            }
            if (before) {
                before(tag);
            }
        });
    }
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
