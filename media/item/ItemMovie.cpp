// What a movie item takes from its container beyond the byte-level reader: duration, display size, metadata,
// chapters and frames.

#include "media/item/ItemMovie.h"

#include "media/item/MySinglePic.h"

#include "media/MediaFolder.h"
#include "media/images/MovieAsset.h"
#include "media/readers/MovieContainerFacts.h"
#include "media/readers/MySingleFolderDataReader.h"
#include "media/readers/TimestampCodecs.h"
#include "media/item/ItemKeys.h"

#include <cmath>
#include <limits>

namespace {

// Values of livePhotoPreviewDisplayWAType.
constexpr int64_t kPreviewWAUnknown = 0;
constexpr int64_t kPreviewWAOrdinary = 1;
constexpr int64_t kPreviewWAUnrotatedFrame = 2;

bool isEXIFIgnoredFor(const MySinglePic& pic) {
    const MediaFolder* folder = pic.spSingleRealFolder();
    return folder && folder->isEXIFIgnored();
}

QImage blackImage(QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    return image;
}

// iPhone 11 movies written by iOS 13.0 and 13.1 hand their frames over unrotated.
bool hasUnrotatedFrames(const MySinglePic& pic, const MovieAsset& asset, const QImage& image) {
    if (!pic.pivMakeModel().startsWith(QLatin1String("Apple iPhone 11"))) {
        return false;
    }
    const QStringList version = asset.metadata().software.value_or(QString()).split(u'.');
    if (version.size() < 3 || version[0].toInt() != 13 || version[1].toInt() >= 2) {
        return false;
    }
    const QSize natural = asset.naturalSize();
    return image.size() == natural || image.size() == natural.transposed();
}

// What readMovieMetaDataForAsset takes, from FFmpeg's answers or from the container walk's.
void applyMovieFacts(MySinglePic& pic, const MovieContainerFacts* facts) {
    // Besides QuickTime movies, the metadata is read for movies without usable dates and for those whose
    // metadata the folder ignores.
    const DateSource type = pic.spType();
    if (!facts) {
        pic.setMovDuration(std::numeric_limits<double>::quiet_NaN());
        pic.setPivImageWidth(0);
        pic.setPivImageHeight(0);
    } else {
        if (pic.isQtMovie() || type == DateSource::MovieFileDate || type == DateSource::MovieMetadataIgnored) {
            const MovieContainerFacts& m = *facts;
            if (m.location) {
                if (const auto location = MovieAsset::parseISO6709(*m.location)) {
                    pic.location().setPosition(MySinglePic::Coordinate{location->latitude, location->longitude});
                }
            }
            pic.setUUID(m.contentIdentifier.value_or(QStringLiteral("")));
            if (isEXIFIgnoredFor(pic) && m.creationDate) {
                pic.setSlideshowMovCreationDateJustForLPComps(TimestampCodecs::dateFromMDTATimeStamp(*m.creationDate));
            }
            if (m.make || m.model || m.title) {
                QVariantMap custom = pic.customDict();
                if (m.make && m.model) {
                    pic.setPivMakeModel(QStringLiteral("%1 %2").arg(*m.make, *m.model));
                } else if (m.make || m.model) {
                    pic.setPivMakeModel(m.make ? *m.make : *m.model);
                }
                if (m.make) {
                    custom.insert(QStringLiteral("Make"), *m.make);
                }
                if (m.model) {
                    custom.insert(QStringLiteral("Model"), *m.model);
                }
                if (m.title) {
                    custom.insert(QStringLiteral("Title"), *m.title);
                }
                pic.setCustomDict(custom);
            }
            if (type == DateSource::MovieMetadataIgnored && pic.fileFormatType() == FileFormat::kOtherMovie &&
                !m.make && !m.model) {
                if (const auto riff = MySingleFolderDataReader::riffHeaderDataForMovieFileAtPath(pic.spPath())) {
                    pic.setPivMakeModel(riff->value(QStringLiteral("infoString")).toString());
                }
            }
        }
        pic.setMovDuration(facts->duration.value_or(std::numeric_limits<double>::quiet_NaN()));
        pic.setPivImageWidth(facts->displaySize.width());
        pic.setPivImageHeight(facts->displaySize.height());
    }
    pic.fillTypeString();
    pic.setWasLocationDataSearched(true);
    pic.setMetaDataIncludedState(MetadataIncludedState::Read);
}

}   // namespace

QImage ItemMovie::newMovieImageAtTime(platform::MediaTime time, bool) {
    m_pic.fillTypeString();
    const auto asset = MovieAsset::open(m_pic.spPath());
    if (!asset) {
        m_pic.setIsSpecDone(true);   // not tried again for the size
        return {};
    }
    QImage image = asset->frameAt(time);
    if (m_pic.livePhotoPreviewDisplayWAType() == kPreviewWAUnknown) {
        if (!m_pic.wasLocationDataSearched()) {
            readMovieMetaDataForAsset(asset.get());
        }
        m_pic.setLivePhotoPreviewDisplayWAType(hasUnrotatedFrames(m_pic, *asset, image) ? kPreviewWAUnrotatedFrame
                                                                                        : kPreviewWAOrdinary);
    }
    const QSize display = asset->displaySize();
    if (image.isNull()) {
        // No frame: a black picture of the movie's size stands in when one is known.
        const QSize size = display.isEmpty() ? asset->firstNonEmptyDisplaySize() : display;
        const std::optional<double> duration = asset->duration();
        if (!size.isEmpty() && duration && *duration != 0) {
            m_pic.setPivImageWidth(size.width());
            m_pic.setPivImageHeight(size.height());
            m_pic.setMovDuration(*duration);
            image = blackImage(size);
        }
    }
    if (!m_pic.isSpecDone()) {
        if (!image.isNull()) {
            m_pic.setMovDuration(asset->duration().value_or(std::numeric_limits<double>::quiet_NaN()));
            const QSize size = display.isEmpty() ? image.size() : display;
            m_pic.setPivImageWidth(size.width());
            m_pic.setPivImageHeight(size.height());
        } else {
            m_pic.setPivImageWidth(0);
            m_pic.setPivImageHeight(0);
        }
        if (!m_pic.wasLocationDataSearched()) {
            readMovieMetaDataForAsset(asset.get());
        }
        if (!m_pic.didTryToLoadChapters()) {
            loadChaptersForAsset(*asset);
        }
        m_pic.setIsSpecDone(true);
    }
    return image;
}

QImage ItemMovie::newMovieImageAtCurrentTime() {
    return newMovieImageAtTime(m_pic.chapterMovPosKey().isEmpty() ? m_pic.movCurrentTime() : m_pic.movChapterTime());
}

QImage ItemMovie::newMovieImageAtTimeWithOpeningSecUrl(platform::MediaTime time) {
    const MediaFolder* folder = m_pic.spSingleRealFolder();
    if (!folder || !folder->unlockedSecUrl()) {
        return {};
    }
    return newMovieImageAtTime(time);
}

void ItemMovie::loadChapters() {
    if (!m_pic.isMovie() || m_pic.didTryToLoadChapters()) {
        return;
    }
    if (const auto asset = MovieAsset::open(m_pic.spPath())) {
        loadChaptersForAsset(*asset);
    }
    m_pic.setDidTryToLoadChapters(true);
}

void ItemMovie::loadChaptersForAsset(const MovieAsset& asset) {
    m_pic.setDidTryToLoadChapters(true);
    std::vector<platform::MediaTime> starts;
    for (const MovieAsset::Chapter& chapter : asset.chapters()) {
        starts.push_back(chapter.start);
    }
    applyFileChapters(starts);
}

void ItemMovie::applyFileChapters(const std::vector<platform::MediaTime>& starts) {
    if (starts.empty() || !m_pic.movPositions().isEmpty()) {
        return;
    }
    QVariantMap positions;
    for (const platform::MediaTime& start : starts) {
        const double seconds = start.seconds();
        positions.insert(
            mediaItem::movPositionKey(seconds),
            QVariantMap{{QStringLiteral("timeArray"), QVariantList{qint64(start.value), qint64(start.timeScale),
                                                                   quint32(start.flags), qint64(start.epoch)}},
                        {QStringLiteral("seconds"), seconds},
                        {QStringLiteral("isSaved"), true}});
    }
    m_pic.setMovPositions(positions);
}

void ItemMovie::readMovieMetaDataSecIsOpen() {
    if (m_pic.wasLocationDataSearched()) {
        return;
    }
    if (const auto facts = MovieContainerFacts::readAtPath(m_pic.spPath())) {
        applyMovieFacts(m_pic, &*facts);
        return;
    }
    const auto asset = MovieAsset::open(m_pic.spPath());
    readMovieMetaDataForAsset(asset.get());
}

void ItemMovie::readMovieMetaDataForAsset(const MovieAsset* asset) {
    if (!asset) {
        applyMovieFacts(m_pic, nullptr);
        return;
    }
    const MovieContainerFacts facts = asset->containerFacts();
    applyMovieFacts(m_pic, &facts);
}
