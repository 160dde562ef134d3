#include "media/images/MovieAsset.h"
#include "media/images/MovieFrames.h"

#include "platform/FfmpegHandles.h"
#include "platform/FileNames.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/dict.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <QtCore/QFile>
#include <QtCore/QLoggingCategory>
#include <QtGui/QTransform>

#include <array>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace {

Q_LOGGING_CATEGORY(lcMovie, "horavane.media.movie", QtWarningMsg)

using platform::MediaTime;

// Movie containers this reads; other demuxers (playlists among them, which open further files) are never tried.
constexpr const char* kFormats = "mov,mp4,m4a,3gp,3g2,mj2,avi";
// Only the file itself is read: no other protocol, no file a movie refers to.
constexpr const char* kProtocols = "file";
// Decoding from the key frame before the asked time up to it reads at most this many packets (a key frame every
// few seconds means hundreds at most).
constexpr int kMaxPacketsToFrame = 20'000;
// The alignment of converted rows: the widest vectors the scaler uses.
constexpr int kRowAlignment = 64;
// The largest frame converted: far above any movie's size, it bounds the memory of a damaged header's size.
constexpr int kMaxFrameSide = 16384;

using platform::CodecPtr;
using platform::FramePtr;
using platform::PacketPtr;
using platform::ScalerPtr;

using MovieFrames::isVideo;

// The size turned by the matrix, as absolute values, truncated.
QSize transformedSize(const AVStream* stream) {
    const double w = stream->codecpar->width;
    const double h = stream->codecpar->height;
    const auto [a, b, c, d] = MovieFrames::displayMatrix(stream);
    return QSize(int(std::fabs(a * w + c * h)), int(std::fabs(b * w + d * h)));
}

// A text the file holds under the key; none when absent, and refused when longer than texts of its kind are.
std::optional<QString> textFor(const AVDictionary* metadata, const char* key) {
    const AVDictionaryEntry* entry = av_dict_get(metadata, key, nullptr, 0);
    if (!entry || !entry->value) {
        return std::nullopt;
    }
    const QString text = QString::fromUtf8(entry->value);
    if (text.size() > MovieAsset::kMaxMetadataTextLength) {
        qCDebug(lcMovie) << "metadata value of" << key << "too long; left out";
        return std::nullopt;
    }
    return text;
}

std::optional<QString> firstTextFor(const AVDictionary* metadata, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        if (auto text = textFor(metadata, key)) {
            return text;
        }
    }
    return std::nullopt;
}

// One number of an ISO 6709 text: a sign, digits, and a fraction; the last part may end in "/" (and a CRS
// suffix). None when the part does not read so.
std::optional<double> iso6709Number(QStringView part, bool last) {
    if (last) {
        const qsizetype slash = part.indexOf(u'/');
        if (slash >= 0) {
            part = part.first(slash);
        }
    }
    if (part.size() < 2 || (part[0] != u'+' && part[0] != u'-')) {
        return std::nullopt;
    }
    qsizetype dots = 0;
    for (qsizetype i = 1; i < part.size(); ++i) {
        if (part[i] == u'.') {
            ++dots;
        } else if (!part[i].isDigit()) {
            return std::nullopt;
        }
    }
    bool ok = false;
    const double value = part.toDouble(&ok);
    return ok && dots <= 1 ? std::optional<double>(value) : std::nullopt;
}

}   // namespace

namespace MovieFrames {

bool isVideo(const AVStream* stream) {
    return stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC);
}

std::array<double, 4> displayMatrix(const AVStream* stream) {
    size_t size = 0;
    const uint8_t* data = av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, &size);
    if (!data || size < 9 * sizeof(int32_t)) {
        return {1, 0, 0, 1};
    }
    int32_t m[9];
    std::memcpy(m, data, sizeof m);
    // a, b, c, d are 16.16 fixed-point numbers.
    return {m[0] / 65536.0, m[1] / 65536.0, m[3] / 65536.0, m[4] / 65536.0};
}

QImage image(const AVFrame& frame, const std::array<double, 4>& matrix) {
    if (frame.width <= 0 || frame.height <= 0 || frame.width > kMaxFrameSide || frame.height > kMaxFrameSide) {
        return {};
    }
    ScalerPtr scaler(sws_getContext(frame.width, frame.height, AVPixelFormat(frame.format), frame.width, frame.height,
                                    AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!scaler) {
        return {};
    }
    // The scaler's vector code writes whole vectors: rows get aligned strides and the buffer a spare row, or the
    // last row of a frame whose width is not a multiple of the vector would run past the buffer.
    const int stride = FFALIGN(frame.width * 4, kRowAlignment);
    auto* pixels = static_cast<uint8_t*>(av_malloc(size_t(stride) * size_t(frame.height + 1)));
    if (!pixels) {
        return {};
    }
    // Without an alpha channel the scaler writes opaque pixels: the picture is used as it is written. A movie with
    // alpha is made opaque by one more pass.
    const AVPixFmtDescriptor* described = av_pix_fmt_desc_get(AVPixelFormat(frame.format));
    const bool hasAlpha = !described || (described->flags & AV_PIX_FMT_FLAG_ALPHA) != 0;
    const QImage converted(pixels, frame.width, frame.height, stride,
                           hasAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32, av_free, pixels);
    uint8_t* planes[4] = {pixels, nullptr, nullptr, nullptr};
    const int strides[4] = {stride, 0, 0, 0};
    sws_scale(scaler.get(), frame.data, frame.linesize, 0, frame.height, planes, strides);
    const auto [a, b, c, d] = matrix;
    const QImage opaque = hasAlpha ? converted.convertToFormat(QImage::Format_RGB32) : converted;
    return a == 1 && b == 0 && c == 0 && d == 1 ? opaque : opaque.transformed(QTransform(a, b, c, d, 0, 0));
}

int64_t ticksAtOrBefore(MediaTime time, AVRational base) {
    return av_rescale_q_rnd(time.value, AVRational{1, time.timeScale}, base, AV_ROUND_DOWN);
}

MediaTime mediaTimeOf(int64_t count, AVRational base) {
    if (base.num == 1 && base.den > 0) {
        return {count, base.den, MediaTime::kValid, 0};
    }
    constexpr int32_t kTimeScale = 90000;
    return {av_rescale_q(count, base, AVRational{1, kTimeScale}), kTimeScale, MediaTime::kValid, 0};
}

platform::FormatContextPtr openFormat(const QString& path) {
    routeLog();
    AVDictionary* options = nullptr;
    av_dict_set(&options, "format_whitelist", kFormats, 0);
    av_dict_set(&options, "protocol_whitelist", kProtocols, 0);
    AVFormatContext* context = nullptr;
    const QByteArray name = platform::encodeFileName(path);
    const int opened = avformat_open_input(&context, name.constData(), nullptr, &options);
    av_dict_free(&options);
    return platform::FormatContextPtr(opened < 0 ? nullptr : context);
}

void routeLog() {
    static std::once_flag once;
    std::call_once(once, [] {
        av_log_set_callback([](void*, int level, const char* format, va_list arguments) {
            if (level > AV_LOG_WARNING || !lcMovie().isDebugEnabled()) {
                return;
            }
            char line[1024];
            std::vsnprintf(line, sizeof line, format, arguments);
            qCDebug(lcMovie) << QString::fromUtf8(line).trimmed();
        });
    });
}

}   // namespace MovieFrames

struct MovieAsset::Format {
    platform::FormatContextPtr context;
};

MovieAsset::~MovieAsset() = default;

std::unique_ptr<MovieAsset> MovieAsset::open(const QString& path) {
    platform::FormatContextPtr opened = MovieFrames::openFormat(path);
    if (!opened) {
        return nullptr;
    }
    AVFormatContext* context = opened.get();
    auto asset = std::unique_ptr<MovieAsset>(new MovieAsset);
    asset->m_format = std::make_unique<Format>();
    asset->m_format->context = std::move(opened);
    const int video = asset->videoStreamIndex();
    // Some containers (AVI) give a stream's size only after its first packets were looked at.
    if (video >= 0 && (context->streams[video]->codecpar->width == 0 || context->duration == AV_NOPTS_VALUE)) {
        avformat_find_stream_info(context, nullptr);
    }
    const AVDictionary* metadata = context->metadata;
    Metadata& m = asset->m_metadata;
    m.title = firstTextFor(metadata, {"title", "com.apple.quicktime.title"});
    m.location = textFor(metadata, "com.apple.quicktime.location.ISO6709");
    m.make = textFor(metadata, "com.apple.quicktime.make");
    m.model = textFor(metadata, "com.apple.quicktime.model");
    m.contentIdentifier = textFor(metadata, "com.apple.quicktime.content.identifier");
    m.creationDate = textFor(metadata, "com.apple.quicktime.creationdate");
    m.software = firstTextFor(metadata, {"com.apple.quicktime.software", "software"});
    return asset;
}

int MovieAsset::videoStreamIndex() const {
    const AVFormatContext* context = m_format->context.get();
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        if (isVideo(context->streams[i])) {
            return int(i);
        }
    }
    return -1;
}

std::optional<double> MovieAsset::duration() const {
    const int64_t duration = m_format->context->duration;
    if (duration == AV_NOPTS_VALUE || duration < 0) {
        return std::nullopt;
    }
    return double(duration) / AV_TIME_BASE;
}

bool MovieAsset::hasVideoTrack() const { return videoStreamIndex() >= 0; }

QSize MovieAsset::naturalSize() const {
    const int video = videoStreamIndex();
    if (video < 0) {
        return QSize(0, 0);
    }
    const AVCodecParameters* parameters = m_format->context->streams[video]->codecpar;
    return QSize(parameters->width, parameters->height);
}

QSize MovieAsset::displaySize() const {
    const int video = videoStreamIndex();
    return video < 0 ? QSize(0, 0) : transformedSize(m_format->context->streams[video]);
}

QSize MovieAsset::firstNonEmptyDisplaySize() const {
    const AVFormatContext* context = m_format->context.get();
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        if (isVideo(context->streams[i])) {
            if (const QSize size = transformedSize(context->streams[i]); !size.isEmpty()) {
                return size;
            }
        }
    }
    return QSize(0, 0);
}

std::vector<MovieAsset::Chapter> MovieAsset::chapters() const {
    const AVFormatContext* context = m_format->context.get();
    std::vector<Chapter> chapters;
    for (unsigned i = 0; i < context->nb_chapters && chapters.size() < kMaxChapters; ++i) {
        const AVChapter* chapter = context->chapters[i];
        if (chapter->start < 0 || chapter->time_base.num <= 0 || chapter->time_base.den <= 0) {
            qCDebug(lcMovie) << "chapter" << i << "has no usable start; left out";
            continue;
        }
        QString title = textFor(chapter->metadata, "title").value_or(QString());
        if (title.size() > kMaxChapterTitleLength) {
            title.clear();
        }
        chapters.push_back({MovieFrames::mediaTimeOf(chapter->start, chapter->time_base), title});
    }
    return chapters;
}

QImage MovieAsset::frameAt(MediaTime time) const {
    AVFormatContext* context = m_format->context.get();
    const int video = videoStreamIndex();
    if (video < 0) {
        return {};
    }
    AVStream* stream = context->streams[video];
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    CodecPtr decoder(codec ? avcodec_alloc_context3(codec) : nullptr);
    if (!decoder || avcodec_parameters_to_context(decoder.get(), stream->codecpar) < 0 ||
        avcodec_open2(decoder.get(), codec, nullptr) < 0) {
        return {};
    }
    int64_t target = 0;
    if (time.isValid() && time.timeScale > 0) {
        target = MovieFrames::ticksAtOrBefore(time, stream->time_base);
    }
    if (stream->start_time != AV_NOPTS_VALUE && stream->start_time > 0) {
        target += stream->start_time;
    }
    av_seek_frame(context, video, target, AVSEEK_FLAG_BACKWARD);

    PacketPtr packet(av_packet_alloc());
    FramePtr frame(av_frame_alloc());
    FramePtr best(av_frame_alloc());
    bool haveBest = false;
    bool done = false;
    // Takes the decoded frames: the last one that starts at or before the target, or the first one after it
    // when none does.
    const auto drain = [&] {
        while (!done && avcodec_receive_frame(decoder.get(), frame.get()) == 0) {
            const int64_t start = frame->best_effort_timestamp;
            if (start == AV_NOPTS_VALUE || start <= target || !haveBest) {
                av_frame_unref(best.get());
                av_frame_move_ref(best.get(), frame.get());
                haveBest = true;
                done = start != AV_NOPTS_VALUE && start > target;
            } else {
                done = true;
            }
            av_frame_unref(frame.get());
        }
    };
    for (int n = 0; !done && n < kMaxPacketsToFrame && av_read_frame(context, packet.get()) >= 0; ++n) {
        if (packet->stream_index == video && avcodec_send_packet(decoder.get(), packet.get()) >= 0) {
            drain();
        }
        av_packet_unref(packet.get());
    }
    if (!done) {
        avcodec_send_packet(decoder.get(), nullptr);   // the frames still held by the decoder
        drain();
    }
    if (!haveBest) {
        return {};
    }
    return MovieFrames::image(*best, MovieFrames::displayMatrix(stream));
}

std::optional<MovieAsset::Location> MovieAsset::parseISO6709(QStringView text) {
    if (text.size() > kMaxISO6709Length) {
        return std::nullopt;
    }
    // Split before every sign; the text before the first sign must be empty.
    std::vector<QStringView> parts;
    qsizetype start = 0;
    for (qsizetype i = 1; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == u'+' || text[i] == u'-') {
            parts.push_back(text.sliced(start, i - start));
            start = i;
        }
    }
    if (parts.size() < 2 || parts.size() > 3) {
        return std::nullopt;
    }
    const bool withAltitude = parts.size() == 3;
    const auto latitude = iso6709Number(parts[0], false);
    const auto longitude = iso6709Number(parts[1], !withAltitude);
    const auto altitude = withAltitude ? iso6709Number(parts[2], true) : std::nullopt;
    if (!latitude || !longitude || (withAltitude && !altitude) || !(*latitude >= -90 && *latitude <= 90) ||
        !(*longitude >= -180 && *longitude <= 180)) {
        return std::nullopt;
    }
    return Location{*latitude, *longitude, altitude};
}

MovieContainerFacts MovieAsset::containerFacts() const {
    MovieContainerFacts facts;
    facts.duration = duration();
    facts.naturalSize = naturalSize();
    facts.displaySize = displaySize();
    facts.title = m_metadata.title;
    facts.location = m_metadata.location;
    facts.make = m_metadata.make;
    facts.model = m_metadata.model;
    facts.contentIdentifier = m_metadata.contentIdentifier;
    facts.creationDate = m_metadata.creationDate;
    facts.software = m_metadata.software;
    return facts;
}
