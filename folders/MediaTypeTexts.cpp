#include "folders/MediaTypeTexts.h"

#include "folders/MySingleFolder.h"
#include "media/item/ItemQueries.h"
#include "platform/Localized.h"

namespace MediaTypeTexts {
namespace {

GlobalWordProvider& globalWordProvider() {
    static GlobalWordProvider provider;
    return provider;
}

// The state the open-folders collection reports while it does not answer itself: stills and movies.
constexpr int64_t kStillsAndMovies = 3;

QString wordForState(int64_t state, bool singular) {
    if (state < 1) {
        if (const auto& provider = globalWordProvider()) {
            return provider(singular);
        }
        state = kStillsAndMovies;
    }
    const QString key = singular ? QStringLiteral("importedMedia_type%1_single").arg(state)
                                 : QStringLiteral("importedMedia_type%1").arg(state);
    return platform::localized(key);
}

}   // namespace

void setGlobalWordProvider(GlobalWordProvider provider) { globalWordProvider() = std::move(provider); }

QString stringByAddingMediaTypeTo(const QString& text, int64_t state, bool needsSingular, bool forRunningText) {
    const QLatin1String placeholder(kPlaceholder);
    if (!text.contains(placeholder)) {
        return text;
    }
    QString word = wordForState(state, needsSingular);
    // English puts the word in lower case inside a sentence; other languages keep their own case (German nouns).
    if (forRunningText && platform::localized(QStringLiteral("tzc_ui_preferredLocale")) == QLatin1String("EN")) {
        word = word.toLower();
    }
    QString result = text;
    return result.replace(placeholder, word);
}

QString stringByAddingMediaTypeTo(const QString& text, const MySinglePic* pic, bool needsSingular,
                                  bool forRunningText) {
    return stringByAddingMediaTypeTo(text, stateForPic(pic), needsSingular, forRunningText);
}

QString stringByAddingMediaTypeTo(const QString& text, const MySingleFolder* folder, bool needsSingular,
                                  bool forRunningText) {
    return stringByAddingMediaTypeTo(text, stateForFolder(folder), needsSingular, forRunningText);
}

int64_t stateForPic(const MySinglePic* pic) {
    if (!pic) {
        return -1;
    }
    if (const MySinglePic* partner = mediaItem::bundleDependentImage(*pic)) {
        return mediaItem::isMovie(*partner) ? 4 : 5;
    }
    return mediaItem::isMovie(*pic) ? 2 : 1;
}

int64_t stateForFolder(const MySingleFolder* folder) { return folder ? folder->mediaTypesState() : -1; }

}   // namespace MediaTypeTexts
