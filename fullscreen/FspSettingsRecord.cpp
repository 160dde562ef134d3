#include "fullscreen/FspSettingsRecord.h"

QVariantMap FspSettingsRecord::toRecord() const {
    QVariantMap record;
    if (isVqsFspShowing) {
        record.insert(QStringLiteral("isVqsFspShowing"), true);
        if (slideShowPlaying != 0) {
            record.insert(QStringLiteral("isSlideShowPausedByVqs"), true);
        }
    }
    record.insert(QStringLiteral("isSildeShowPlaying"), static_cast<qlonglong>(slideShowPlaying));
    record.insert(QStringLiteral("didSlideshowToggleFullscreen"), didSlideshowToggleFullscreen);
    record.insert(QStringLiteral("didQuickFspFSToggleFullscreen"), didQuickFspFSToggleFullscreen);
    if (randomPlay != 0) {
        record.insert(QStringLiteral("randomPlay"), static_cast<qlonglong>(randomPlay));
        if (randomPeekStartIndex) {
            record.insert(QStringLiteral("randomPeekStartIndex"), static_cast<qlonglong>(*randomPeekStartIndex));
        }
    } else {
        record.insert(QStringLiteral("randomPlay"), false);
    }
    record.insert(QStringLiteral("isLoupeOpen"), isLoupeOpen);
    record.insert(QStringLiteral("tempHiddenPicInfosAtIndex"), static_cast<qlonglong>(tempHiddenPicInfosAtIndex));
    record.insert(QStringLiteral("lastFspOriginatedFrom"), static_cast<qlonglong>(lastFspOriginatedFrom));
    return record;
}

FspSettingsRecord FspSettingsRecord::fromRecord(const QVariantMap& record) {
    FspSettingsRecord out;
    out.isVqsFspShowing = record.value(QStringLiteral("isVqsFspShowing")).toBool();
    out.slideShowPlaying = record.value(QStringLiteral("isSildeShowPlaying")).toLongLong();
    out.didSlideshowToggleFullscreen = record.value(QStringLiteral("didSlideshowToggleFullscreen")).toBool();
    out.didQuickFspFSToggleFullscreen = record.value(QStringLiteral("didQuickFspFSToggleFullscreen")).toBool();
    out.randomPlay = record.value(QStringLiteral("randomPlay")).toLongLong();
    if (record.contains(QStringLiteral("randomPeekStartIndex"))) {
        out.randomPeekStartIndex = record.value(QStringLiteral("randomPeekStartIndex")).toLongLong();
    }
    out.isLoupeOpen = record.value(QStringLiteral("isLoupeOpen")).toBool();
    out.tempHiddenPicInfosAtIndex = record.value(QStringLiteral("tempHiddenPicInfosAtIndex")).toLongLong();
    out.lastFspOriginatedFrom = record.value(QStringLiteral("lastFspOriginatedFrom")).toLongLong();
    return out;
}

bool FspSettingsRecord::isSlideShowPausedByVqs(const QVariantMap& record) {
    return record.value(QStringLiteral("isSlideShowPausedByVqs")).toBool();
}
