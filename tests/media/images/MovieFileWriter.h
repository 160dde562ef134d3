#pragma once

// Writes small QuickTime movies with FFmpeg's own muxer for the movie tests: uncompressed video frames (each a
// key frame of one colour, so that a test can tell which frame it got), a display matrix, a silent audio track,
// chapters and metadata keys. Nothing is encoded, so every FFmpeg build can write them.

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/mem.h>
}

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QString>
#include <QtGui/QColor>

#include <cstring>
#include <utility>
#include <vector>

namespace movie_testing {

struct MovieRecipe {
    // Video: frame size and one colour per frame, shown frameSeconds each; no video track when empty.
    int width = 32;
    int height = 16;
    std::vector<QColor> frames;
    double frameSeconds = 0.5;
    // The display matrix's 2 x 2 part in QuickTime's order (a, b, c, d); identity when not set.
    std::optional<std::array<int, 4>> matrix;
    // Audio: seconds of 8 kHz silence; no audio track when 0.
    double audioSeconds = 0;
    // Chapters: start in units of 1/10000 s and title.
    std::vector<std::pair<int64_t, QByteArray>> chapters;
    // Metadata keys written as QuickTime metadata items ("com.apple.quicktime.make") or user data ("title").
    std::vector<std::pair<QByteArray, QByteArray>> metadata;
};

// True when the movie was written to the path.
inline bool writeMovie(const QString& path, const MovieRecipe& recipe) {
    AVFormatContext* out = nullptr;
    const QByteArray name = QFile::encodeName(path);
    if (avformat_alloc_output_context2(&out, nullptr, "mov", name.constData()) < 0) {
        return false;
    }
    AVStream* video = nullptr;
    AVStream* audio = nullptr;
    if (!recipe.frames.empty()) {
        video = avformat_new_stream(out, nullptr);
        video->time_base = AVRational{1, 1000};
        video->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
        video->codecpar->codec_id = AV_CODEC_ID_RAWVIDEO;
        video->codecpar->format = AV_PIX_FMT_RGB24;
        video->codecpar->codec_tag = MKTAG('r', 'a', 'w', ' ');
        video->codecpar->width = recipe.width;
        video->codecpar->height = recipe.height;
        video->codecpar->bits_per_coded_sample = 24;
        if (recipe.matrix) {
            auto* m = reinterpret_cast<int32_t*>(av_stream_new_side_data(video, AV_PKT_DATA_DISPLAYMATRIX, 36));
            std::memset(m, 0, 36);
            const auto [a, b, c, d] = *recipe.matrix;
            m[0] = a << 16;
            m[1] = b << 16;
            m[3] = c << 16;
            m[4] = d << 16;
            m[8] = 1 << 30;
        }
    }
    if (recipe.audioSeconds > 0) {
        audio = avformat_new_stream(out, nullptr);
        audio->time_base = AVRational{1, 8000};
        audio->codecpar->codec_type = AVMEDIA_TYPE_AUDIO;
        audio->codecpar->codec_id = AV_CODEC_ID_PCM_S16LE;
        audio->codecpar->sample_rate = 8000;
        av_channel_layout_default(&audio->codecpar->ch_layout, 1);
        audio->codecpar->bits_per_coded_sample = 16;
        audio->codecpar->block_align = 2;
    }
    for (const auto& [start, title] : recipe.chapters) {
        auto* chapter = static_cast<AVChapter*>(av_mallocz(sizeof(AVChapter)));
        chapter->id = static_cast<int64_t>(out->nb_chapters);
        chapter->time_base = AVRational{1, 10000};
        chapter->start = start;
        chapter->end = start + 1;
        av_dict_set(&chapter->metadata, "title", title.constData(), 0);
        av_dynarray_add(&out->chapters, reinterpret_cast<int*>(&out->nb_chapters), chapter);
    }
    for (const auto& [key, value] : recipe.metadata) {
        av_dict_set(&out->metadata, key.constData(), value.constData(), 0);
    }
    AVDictionary* options = nullptr;
    av_dict_set(&options, "movflags", "use_metadata_tags", 0);
    bool ok = avio_open(&out->pb, name.constData(), AVIO_FLAG_WRITE) >= 0 && avformat_write_header(out, &options) >= 0;
    av_dict_free(&options);
    if (ok && video) {
        const int frameMs = static_cast<int>(recipe.frameSeconds * 1000);
        for (size_t i = 0; ok && i < recipe.frames.size(); ++i) {
            QByteArray pixels;
            for (int p = 0; p < recipe.width * recipe.height; ++p) {
                pixels.append(static_cast<char>(recipe.frames[i].red()));
                pixels.append(static_cast<char>(recipe.frames[i].green()));
                pixels.append(static_cast<char>(recipe.frames[i].blue()));
            }
            AVPacket* packet = av_packet_alloc();
            av_new_packet(packet, static_cast<int>(pixels.size()));
            std::memcpy(packet->data, pixels.constData(), static_cast<size_t>(pixels.size()));
            packet->stream_index = video->index;
            packet->pts = packet->dts =
                av_rescale_q(static_cast<int64_t>(i) * frameMs, AVRational{1, 1000}, video->time_base);
            packet->duration = av_rescale_q(frameMs, AVRational{1, 1000}, video->time_base);
            packet->flags |= AV_PKT_FLAG_KEY;
            ok = av_interleaved_write_frame(out, packet) >= 0;
            av_packet_free(&packet);
        }
    }
    if (ok && audio) {
        const int samples = static_cast<int>(recipe.audioSeconds * 8000);
        AVPacket* packet = av_packet_alloc();
        av_new_packet(packet, samples * 2);
        std::memset(packet->data, 0, static_cast<size_t>(samples) * 2);
        packet->stream_index = audio->index;
        packet->pts = packet->dts = 0;
        packet->duration = samples;
        packet->flags |= AV_PKT_FLAG_KEY;
        ok = av_interleaved_write_frame(out, packet) >= 0;
        av_packet_free(&packet);
    }
    ok = ok && av_write_trailer(out) >= 0;
    avio_closep(&out->pb);
    avformat_free_context(out);
    return ok;
}

}   // namespace movie_testing
