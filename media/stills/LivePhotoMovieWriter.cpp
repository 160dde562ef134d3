#include "media/stills/LivePhotoMovieWriter.h"

#include "media/images/MovieAsset.h"
#include "media/images/MovieFrames.h"
#include "media/stills/LivePhotoClip.h"
#include "media/stills/QuickTimeMovieMuxer.h"
#include "media/stills/StillImageWriter.h"
#include "platform/FfmpegHandles.h"
#include "platform/FileMoves.h"
#include "platform/FileNames.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/display.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <QtCore/QFile>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

// A clip's frames: at most this side, as the frames a movie gives as images.
constexpr int kMaxClipSide = 8192;
// The AAC of the clip: 44.1 kHz mono at 64 kbit/s.
constexpr int kClipSampleRate = 44100;
constexpr int64_t kClipAudioBitRate = 64000;

using ClipFormatPtr = platform::FormatContextPtr;
using ClipCodecPtr = platform::CodecPtr;
using ClipFramePtr = platform::FramePtr;
using ClipPacketPtr = platform::PacketPtr;
using ClipScalerPtr = platform::ScalerPtr;

// The source movie, opened as the movie frames are: only the movie formats and plain files.
ClipFormatPtr openClipSource(const QString& path) {
    ClipFormatPtr format = MovieFrames::openFormat(path);
    if (!format || avformat_find_stream_info(format.get(), nullptr) < 0) {
        return nullptr;
    }
    return format;
}

int firstStreamOf(const AVFormatContext* context, AVMediaType type) {
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        const AVStream* s = context->streams[i];
        if (s->codecpar->codec_type == type && !(s->disposition & AV_DISPOSITION_ATTACHED_PIC)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

ClipCodecPtr openDecoder(const AVStream* stream) {
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    ClipCodecPtr decoder(codec ? avcodec_alloc_context3(codec) : nullptr);
    if (!decoder || avcodec_parameters_to_context(decoder.get(), stream->codecpar) < 0) {
        return nullptr;
    }
    decoder->thread_count = 2;
    if (avcodec_open2(decoder.get(), codec, nullptr) < 0) {
        return nullptr;
    }
    return decoder;
}

// The NAL units of Annex B data (start codes 00 00 01 or 00 00 00 01).
std::vector<QByteArray> annexBUnits(const uint8_t* data, int size) {
    std::vector<QByteArray> units;
    int start = -1;
    int i = 0;
    while (i + 3 <= size) {
        if (data[i] == 0 && data[i + 1] == 0 && data[i + 2] == 1) {
            if (start >= 0) {
                int end = i;
                while (end > start && data[end - 1] == 0) {
                    --end;
                }
                units.emplace_back(reinterpret_cast<const char*>(data + start), end - start);
            }
            i += 3;
            start = i;
        } else {
            ++i;
        }
    }
    if (start >= 0 && start < size) {
        units.emplace_back(reinterpret_cast<const char*>(data + start), size - start);
    }
    return units;
}

// Length-prefixed NAL units as QuickTime stores H.264 samples.
QByteArray lengthPrefixed(const uint8_t* data, int size) {
    QByteArray out;
    for (const QByteArray& unit : annexBUnits(data, size)) {
        const auto n = static_cast<uint32_t>(unit.size());
        const char length[4] = {char(n >> 24), char(n >> 16), char(n >> 8), char(n)};
        out.append(length, 4);
        out.append(unit);
    }
    return out;
}

// The AVC decoder configuration record of Annex B headers; empty without an SPS and a PPS.
QByteArray avcConfiguration(const uint8_t* data, int size) {
    QByteArray sps;
    QByteArray pps;
    for (const QByteArray& unit : annexBUnits(data, size)) {
        const int type = unit.isEmpty() ? 0 : (unit[0] & 0x1f);
        if (type == 7 && sps.isEmpty()) {
            sps = unit;
        } else if (type == 8 && pps.isEmpty()) {
            pps = unit;
        }
    }
    if (sps.size() < 4 || pps.isEmpty()) {
        return {};
    }
    QByteArray c;
    c.append(char(1)).append(sps[1]).append(sps[2]).append(sps[3]).append(char(0xFF)).append(char(0xE1));
    c.append(char(sps.size() >> 8)).append(char(sps.size() & 0xff)).append(sps);
    c.append(char(1)).append(char(pps.size() >> 8)).append(char(pps.size() & 0xff)).append(pps);
    return c;
}

// Sound of the clip: mono 32-bit float samples at 44.1 kHz, gathered while decoding.
struct ClipSound {
    std::vector<float> mono;
    int sourceRate = 0;
    double start = 0;   // seconds of the clip's first sample in the source
};

void appendDownmixed(ClipSound& sound, const AVFrame* frame, double frameStart, double clipStart, double clipEnd) {
    const int channels = frame->ch_layout.nb_channels;
    if (channels <= 0 || frame->sample_rate <= 0) {
        return;
    }
    const auto format = AVSampleFormat(frame->format);
    for (int i = 0; i < frame->nb_samples; ++i) {
        const double t = frameStart + double(i) / frame->sample_rate;
        if (t < clipStart || t >= clipEnd) {
            continue;
        }
        double sum = 0;
        for (int c = 0; c < channels; ++c) {
            switch (format) {
            case AV_SAMPLE_FMT_FLTP:
                sum += reinterpret_cast<const float*>(frame->extended_data[c])[i];
                break;
            case AV_SAMPLE_FMT_FLT:
                sum += reinterpret_cast<const float*>(frame->extended_data[0])[i * channels + c];
                break;
            case AV_SAMPLE_FMT_S16P:
                sum += reinterpret_cast<const int16_t*>(frame->extended_data[c])[i] / 32768.0;
                break;
            case AV_SAMPLE_FMT_S16:
                sum += reinterpret_cast<const int16_t*>(frame->extended_data[0])[i * channels + c] / 32768.0;
                break;
            case AV_SAMPLE_FMT_S32P:
                sum += reinterpret_cast<const int32_t*>(frame->extended_data[c])[i] / 2147483648.0;
                break;
            default:
                break;
            }
        }
        if (sound.mono.empty()) {
            sound.start = t;
            sound.sourceRate = frame->sample_rate;
        }
        sound.mono.push_back(static_cast<float>(sum / channels));
    }
}

// The clip's sound as AAC samples; false when the encoder cannot be had or fails.
bool encodeSound(const ClipSound& sound, double clipStart, double clipDuration,
                 QuickTimeMovieMuxer::AudioTrack& track) {
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
    ClipCodecPtr encoder(codec ? avcodec_alloc_context3(codec) : nullptr);
    if (!encoder) {
        return false;
    }
    encoder->sample_rate = kClipSampleRate;
    encoder->sample_fmt = AV_SAMPLE_FMT_FLTP;
    av_channel_layout_default(&encoder->ch_layout, 1);
    encoder->bit_rate = kClipAudioBitRate;
    encoder->time_base = AVRational{1, kClipSampleRate};
    encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(encoder.get(), codec, nullptr) < 0 || encoder->frame_size <= 0) {
        return false;
    }
    track.audioSpecificConfig = QByteArray(reinterpret_cast<const char*>(encoder->extradata), encoder->extradata_size);
    track.sampleRate = kClipSampleRate;
    track.channels = 1;
    track.bitRate = kClipAudioBitRate;
    // Resampled linearly to 44.1 kHz over the clip, silence where the source has none.
    const auto total = static_cast<int64_t>(std::llround(clipDuration * kClipSampleRate));
    std::vector<float> out(static_cast<size_t>(std::max<int64_t>(0, total)), 0.0f);
    if (!sound.mono.empty() && sound.sourceRate > 0) {
        for (size_t i = 0; i < out.size(); ++i) {
            const double t = clipStart + double(i) / kClipSampleRate;
            const double position = (t - sound.start) * sound.sourceRate;
            if (position < 0 || position > double(sound.mono.size() - 1)) {
                continue;
            }
            const auto at = static_cast<size_t>(position);
            const double f = position - double(at);
            const float next = at + 1 < sound.mono.size() ? sound.mono[at + 1] : sound.mono[at];
            out[i] = static_cast<float>(sound.mono[at] * (1 - f) + next * f);
        }
    }
    ClipFramePtr frame(av_frame_alloc());
    ClipPacketPtr packet(av_packet_alloc());
    const auto drain = [&]() {
        while (avcodec_receive_packet(encoder.get(), packet.get()) == 0) {
            track.samples.push_back({QByteArray(reinterpret_cast<const char*>(packet->data), packet->size),
                                     static_cast<uint32_t>(encoder->frame_size), true});
            av_packet_unref(packet.get());
        }
    };
    for (size_t at = 0; at < out.size(); at += static_cast<size_t>(encoder->frame_size)) {
        frame->nb_samples = encoder->frame_size;
        frame->format = AV_SAMPLE_FMT_FLTP;
        frame->sample_rate = kClipSampleRate;
        av_channel_layout_default(&frame->ch_layout, 1);
        if (av_frame_get_buffer(frame.get(), 0) < 0) {
            return false;
        }
        auto* samples = reinterpret_cast<float*>(frame->data[0]);
        const size_t n = std::min<size_t>(static_cast<size_t>(encoder->frame_size), out.size() - at);
        std::fill(samples, samples + encoder->frame_size, 0.0f);
        std::copy(out.begin() + static_cast<std::ptrdiff_t>(at), out.begin() + static_cast<std::ptrdiff_t>(at + n),
                  samples);
        frame->pts = static_cast<int64_t>(at);
        if (avcodec_send_frame(encoder.get(), frame.get()) < 0) {
            return false;
        }
        av_frame_unref(frame.get());
        drain();
    }
    avcodec_send_frame(encoder.get(), nullptr);
    drain();
    return !track.samples.empty();
}

// Encodes the clip's video; fills the track and the frame count, gathers the sound when asked.
struct VideoJob {
    AVFormatContext* format = nullptr;
    int videoIndex = -1;
    int audioIndex = -1;
    double clipStart = 0;
    double clipEnd = 0;
    QSize outputSize;
    int fps = 30;
    int step = 1;
    bool reduce = false;
    int64_t bitRate = 0;
};

bool encodeVideo(const VideoJob& job, QuickTimeMovieMuxer::VideoTrack& track, ClipSound* sound, int& frames) {
    AVStream* stream = job.format->streams[job.videoIndex];
    ClipCodecPtr decoder = openDecoder(stream);
    ClipCodecPtr audioDecoder =
        sound && job.audioIndex >= 0 ? openDecoder(job.format->streams[job.audioIndex]) : nullptr;
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    if (!codec) {
        codec = avcodec_find_encoder(AV_CODEC_ID_H264);
    }
    ClipCodecPtr encoder(codec ? avcodec_alloc_context3(codec) : nullptr);
    if (!decoder || !encoder) {
        return false;
    }
    // The written track keeps the source's time scale when it is a plain one (600 for a phone's movie).
    const AVRational base =
        stream->time_base.num == 1 && stream->time_base.den > 0 && stream->time_base.den <= 1'000'000
            ? stream->time_base
            : AVRational{1, 90000};
    track.timeScale = static_cast<uint32_t>(base.den);
    encoder->width = job.outputSize.width();
    encoder->height = job.outputSize.height();
    encoder->pix_fmt = AV_PIX_FMT_YUV420P;
    encoder->time_base = base;
    encoder->framerate = AVRational{job.fps, 1};
    encoder->bit_rate = job.bitRate;
    encoder->rc_max_rate = job.bitRate * 3 / 2;
    encoder->rc_buffer_size = static_cast<int>(std::min<int64_t>(job.bitRate * 2, INT32_MAX));
    encoder->gop_size = job.fps;
    encoder->max_b_frames = 0;
    encoder->thread_count = 2;
    encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (encoder->priv_data) {
        av_opt_set(encoder->priv_data, "preset", "veryfast", 0);
    }
    if (avcodec_open2(encoder.get(), codec, nullptr) < 0) {
        return false;
    }
    track.avcC = avcConfiguration(encoder->extradata, encoder->extradata_size);
    track.width = job.outputSize.width();
    track.height = job.outputSize.height();
    size_t matrixSize = 0;
    if (const uint8_t* m = av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, &matrixSize);
        m && matrixSize >= 36) {
        std::memcpy(track.matrix.data(), m, 36);
    }

    const int64_t startPts = av_rescale_q(static_cast<int64_t>(std::llround(job.clipStart * 1e6)),
                                          AVRational{1, 1000000}, stream->time_base) +
                             (stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0);
    av_seek_frame(job.format, job.videoIndex, startPts, AVSEEK_FLAG_BACKWARD);

    ClipPacketPtr packet(av_packet_alloc());
    ClipPacketPtr encoded(av_packet_alloc());
    ClipFramePtr frame(av_frame_alloc());
    ClipFramePtr scaled(av_frame_alloc());
    ClipScalerPtr scaler;
    std::vector<int64_t> pts;
    bool failed = false;
    bool pastEnd = false;
    int64_t counter = 0;
    const double startOffset =
        stream->start_time != AV_NOPTS_VALUE ? stream->start_time * av_q2d(stream->time_base) : 0;

    const auto takePackets = [&] {
        while (avcodec_receive_packet(encoder.get(), encoded.get()) == 0) {
            track.samples.push_back(
                {lengthPrefixed(encoded->data, encoded->size), 0, (encoded->flags & AV_PKT_FLAG_KEY) != 0});
            pts.push_back(encoded->pts);
            av_packet_unref(encoded.get());
        }
    };
    const auto takeFrames = [&] {
        while (!failed && avcodec_receive_frame(decoder.get(), frame.get()) == 0) {
            const int64_t at = frame->best_effort_timestamp;
            const double seconds = at == AV_NOPTS_VALUE ? 0 : at * av_q2d(stream->time_base) - startOffset;
            if (seconds + 1e-6 < job.clipStart) {
                av_frame_unref(frame.get());
                continue;
            }
            if (seconds >= job.clipEnd - 1e-6) {
                pastEnd = true;
                av_frame_unref(frame.get());
                break;
            }
            ++counter;
            if (!LivePhotoClip::keepsFrame(counter, job.step, job.reduce)) {
                av_frame_unref(frame.get());
                continue;
            }
            if (frame->width <= 0 || frame->height <= 0 || frame->width > kMaxClipSide ||
                frame->height > kMaxClipSide) {
                failed = true;
                break;
            }
            if (!scaler) {
                scaler.reset(sws_getContext(frame->width, frame->height, AVPixelFormat(frame->format), track.width,
                                            track.height, AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr, nullptr));
                scaled->format = AV_PIX_FMT_YUV420P;
                scaled->width = track.width;
                scaled->height = track.height;
                if (!scaler || av_frame_get_buffer(scaled.get(), 0) < 0) {
                    failed = true;
                    break;
                }
            }
            if (av_frame_make_writable(scaled.get()) < 0) {
                failed = true;
                break;
            }
            sws_scale(scaler.get(), frame->data, frame->linesize, 0, frame->height, scaled->data, scaled->linesize);
            scaled->pts = av_rescale_q(static_cast<int64_t>(std::llround((seconds - job.clipStart) * 1e6)),
                                       AVRational{1, 1000000}, base);
            if (!pts.empty() && scaled->pts <= pts.back()) {
                scaled->pts = pts.back() + 1;
            }
            if (avcodec_send_frame(encoder.get(), scaled.get()) < 0) {
                failed = true;
            }
            ++frames;
            av_frame_unref(frame.get());
            takePackets();
        }
    };
    const auto takeSound = [&] {
        ClipFramePtr samples(av_frame_alloc());
        const AVStream* audioStream = job.format->streams[job.audioIndex];
        while (avcodec_receive_frame(audioDecoder.get(), samples.get()) == 0) {
            const int64_t at = samples->best_effort_timestamp;
            const double seconds = at == AV_NOPTS_VALUE ? 0 : at * av_q2d(audioStream->time_base) - startOffset;
            appendDownmixed(*sound, samples.get(), seconds, job.clipStart, job.clipEnd);
            av_frame_unref(samples.get());
        }
    };
    while (!failed && !pastEnd && av_read_frame(job.format, packet.get()) >= 0) {
        if (packet->stream_index == job.videoIndex) {
            if (avcodec_send_packet(decoder.get(), packet.get()) >= 0) {
                takeFrames();
            }
        } else if (audioDecoder && packet->stream_index == job.audioIndex) {
            if (avcodec_send_packet(audioDecoder.get(), packet.get()) >= 0) {
                takeSound();
            }
        }
        av_packet_unref(packet.get());
    }
    if (!failed && !pastEnd) {
        avcodec_send_packet(decoder.get(), nullptr);
        takeFrames();
    }
    // Sound a little past the last frame read: the rest of the audio packets up to the clip's end.
    if (audioDecoder) {
        while (av_read_frame(job.format, packet.get()) >= 0) {
            const bool audio = packet->stream_index == job.audioIndex;
            const double t = packet->pts == AV_NOPTS_VALUE
                                 ? 0
                                 : packet->pts * av_q2d(job.format->streams[packet->stream_index]->time_base);
            if (audio && avcodec_send_packet(audioDecoder.get(), packet.get()) >= 0) {
                takeSound();
            }
            av_packet_unref(packet.get());
            if (t - startOffset > job.clipEnd + 1.0) {
                break;
            }
        }
    }
    avcodec_send_frame(encoder.get(), nullptr);
    takePackets();
    if (failed || track.samples.empty() || track.avcC.isEmpty()) {
        return false;
    }
    // Durations from the presentation times; the last lasts until the clip's end (at least one frame).
    const auto clipUnits = av_rescale_q(static_cast<int64_t>(std::llround((job.clipEnd - job.clipStart) * 1e6)),
                                        AVRational{1, 1000000}, base);
    const int64_t frameUnits = std::max<int64_t>(1, av_rescale_q(1, AVRational{1, job.fps}, base));
    for (size_t i = 0; i < track.samples.size(); ++i) {
        const int64_t next = i + 1 < pts.size() ? pts[i + 1] : std::max(clipUnits, pts[i] + frameUnits);
        track.samples[i].duration = static_cast<uint32_t>(std::max<int64_t>(1, next - pts[i]));
    }
    return true;
}

}   // namespace

LivePhotoMovieWriter::Outcome LivePhotoMovieWriter::write(const Request& request) {
    Outcome outcome;
    ClipFormatPtr format = openClipSource(request.sourcePath);
    const int videoIndex = format ? firstStreamOf(format.get(), AVMEDIA_TYPE_VIDEO) : -1;
    if (videoIndex < 0) {
        outcome.message = QStringLiteral("No video track");
        return outcome;
    }
    const AVStream* stream = format->streams[videoIndex];
    const int audioIndex = request.options.audio == 0 ? firstStreamOf(format.get(), AVMEDIA_TYPE_AUDIO) : -1;
    const double movieDuration = format->duration != AV_NOPTS_VALUE ? format->duration / double(AV_TIME_BASE) : 0.0;
    const LivePhotoClip::ClipRange clip =
        LivePhotoClip::clipRange(request.stillSeconds, request.options.duration, movieDuration);
    outcome.stillTimeInClip = std::max(0.0, request.stillSeconds - clip.start);

    VideoJob job;
    job.format = format.get();
    job.videoIndex = videoIndex;
    job.audioIndex = audioIndex;
    job.clipStart = clip.start;
    job.clipEnd = clip.start + clip.duration;
    job.outputSize =
        LivePhotoClip::clipOutputSize(QSize(stream->codecpar->width, stream->codecpar->height), request.options.size);
    // H.264 in 4:2:0 takes even sides.
    job.outputSize = QSize(std::max(2, job.outputSize.width() & ~1), std::max(2, job.outputSize.height() & ~1));
    const AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
    job.fps = LivePhotoClip::roundedFrameRate(rate.den > 0 ? av_q2d(rate) : 0.0);
    job.step = LivePhotoClip::frameStep(job.fps);
    job.reduce = job.step >= 2 && request.options.rate != 0;
    if (job.reduce) {
        job.fps = 30;
    }
    job.bitRate = LivePhotoClip::clipBitRate(job.fps, job.outputSize, request.options.quality);
    outcome.bitRate = job.bitRate;

    QuickTimeMovieMuxer muxer;
    ClipSound sound;
    if (!encodeVideo(job, muxer.video, audioIndex >= 0 ? &sound : nullptr, outcome.frameCount)) {
        outcome.message = QStringLiteral("Failed to encode video");
        return outcome;
    }
    if (audioIndex >= 0) {
        QuickTimeMovieMuxer::AudioTrack audio;
        if (!encodeSound(sound, clip.start, clip.duration, audio)) {
            outcome.message = QStringLiteral("Failed to encode audio");
            return outcome;
        }
        muxer.audio = std::move(audio);
    }
    muxer.stillImageTimeSeconds = outcome.stillTimeInClip;
    muxer.metadata.append({QStringLiteral("com.apple.quicktime.content.identifier"), request.contentIdentifier});
    if (request.make) {
        muxer.metadata.append({QStringLiteral("com.apple.quicktime.make"), *request.make});
    }
    if (request.model) {
        muxer.metadata.append({QStringLiteral("com.apple.quicktime.model"), *request.model});
    }
    if (request.location) {
        muxer.metadata.append({QStringLiteral("com.apple.quicktime.location.ISO6709"), *request.location});
    }
    if (request.movieDates) {
        const auto [mvhd, mdta] = request.movieDates(outcome.stillTimeInClip);
        muxer.creationTime = mvhd;
        muxer.modificationTime = request.modificationTime;
        if (!mdta.isEmpty()) {
            muxer.metadata.append({QStringLiteral("com.apple.quicktime.creationdate"), mdta});
        }
    }
    const QByteArray bytes = muxer.build();

    // Written aside, checked, then given its name, never over an existing file.
    const QString temporary = StillImageWriter::temporaryPathFor(request.outputPath);
    QFile file(temporary);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || file.write(bytes) != bytes.size() || !file.flush()) {
        file.remove();
        outcome.message = QStringLiteral("Cannot write the movie file");
        return outcome;
    }
    file.close();
    const auto written = MovieAsset::open(temporary);
    if (!written || !written->hasVideoTrack()) {
        QFile::remove(temporary);
        outcome.message = QStringLiteral("No valid Video Asset!");
        return outcome;
    }
    switch (platform::FileMoves::renameNoReplace(temporary, request.outputPath)) {
    case platform::MoveStatus::Moved:
        outcome.written = true;
        return outcome;
    case platform::MoveStatus::TargetExists:
        QFile::remove(temporary);
        outcome.message = QStringLiteral("The movie file exists already");
        return outcome;
    default:
        QFile::remove(temporary);
        outcome.message = QStringLiteral("Cannot write the movie file");
        return outcome;
    }
}

namespace {

// Our own pairs' movies are a few megabytes; the 'moov' of a longer movie lies at its end or start.
constexpr qint64 kMaxMovieRead = 256LL * 1024 * 1024;

std::optional<QByteArray> movieBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxMovieRead) {
        return std::nullopt;
    }
    return file.readAll();
}

}   // namespace

std::optional<double> LivePhotoMovieWriter::stillImageTime(const QString& path) {
    const std::optional<QByteArray> bytes = movieBytes(path);
    return bytes ? QuickTimeMovieMuxer::stillImageTime(*bytes) : std::nullopt;
}

std::optional<LivePhotoMovieWriter::StillMoment> LivePhotoMovieWriter::readStillMoment(const QString& path) {
    const std::optional<QByteArray> bytes = movieBytes(path);
    if (!bytes) {
        return std::nullopt;
    }
    StillMoment moment;
    if (const std::optional<double> seconds = QuickTimeMovieMuxer::stillImageTime(*bytes)) {
        moment.time = platform::MediaTime::fromSeconds(*seconds, QuickTimeMovieMuxer::kMovieTimeScale);
    }
    moment.livePhotoType = QuickTimeMovieMuxer::hasLivePhotoInfo(*bytes) ? LivePhotoMovieType::LivePhotoInfo
                                                                         : LivePhotoMovieType::NoLivePhotoInfo;
    return moment;
}
