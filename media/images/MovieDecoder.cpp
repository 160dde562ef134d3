#include "media/images/MovieDecoder.h"

#include "media/images/MovieFrames.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include <deque>

namespace {

using platform::MediaTime;

// An exact seek decodes from the key frame before the time: at most this many packets (a key frame every few seconds
// means hundreds at most).
constexpr int kMaxPacketsPerSeek = 20'000;
// Decoding threads of one movie: a 1080p movie plays on two cores.
constexpr int kDecoderThreads = 2;
// Packets read without a frame coming out before the end is assumed (a damaged or sound-only stretch).
constexpr int kMaxPacketsPerFrame = 5'000;

struct ResamplerFree {
    void operator()(SwrContext* context) const { swr_free(&context); }
};
using ResamplerPtr = std::unique_ptr<SwrContext, ResamplerFree>;

MovieFrames::CodecPtr openDecoder(const AVStream* stream, int threads) {
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    MovieFrames::CodecPtr decoder(codec ? avcodec_alloc_context3(codec) : nullptr);
    if (!decoder || avcodec_parameters_to_context(decoder.get(), stream->codecpar) < 0) {
        return nullptr;
    }
    decoder->thread_count = threads;
    if (avcodec_open2(decoder.get(), codec, nullptr) < 0) {
        return nullptr;
    }
    return decoder;
}

// The stream's start, which times in the movie are counted from.
int64_t startOf(const AVStream* stream) {
    return stream->start_time != AV_NOPTS_VALUE && stream->start_time > 0 ? stream->start_time : 0;
}

}   // namespace

struct MovieDecoder::State {
    platform::FormatContextPtr format;
    int video = -1;
    int audio = -1;
    MovieFrames::CodecPtr videoDecoder;
    MovieFrames::CodecPtr audioDecoder;
    ResamplerPtr resampler;
    std::array<double, 4> matrix{1, 0, 0, 1};
    MovieFrames::PacketPtr packet;
    MovieFrames::FramePtr frame;
    std::deque<MovieFrames::FramePtr> ready;
    std::vector<Sound> sound;
    bool readEnded = false;
    bool drained = false;
    // The frame handed out last: a seek to a later time before the next key frame goes on from it.
    MovieFrames::FramePtr last;
    // While seeking: the target (video ticks) and the latest start at or before it of the packets sent so far.
    int64_t seekTarget = AV_NOPTS_VALUE;
    // Frames that start before this (video ticks) are never handed out: one that no other frame refers to is not
    // decoded at all.
    int64_t passBelow = AV_NOPTS_VALUE;
};

MovieDecoder::MovieDecoder() : m(std::make_unique<State>()) {}
MovieDecoder::~MovieDecoder() = default;

std::unique_ptr<MovieDecoder> MovieDecoder::open(const QString& path, bool withSound) {
    platform::FormatContextPtr format = MovieFrames::openFormat(path);
    if (!format) {
        return nullptr;
    }
    avformat_find_stream_info(format.get(), nullptr);
    auto decoder = std::unique_ptr<MovieDecoder>(new MovieDecoder);
    State& s = *decoder->m;
    s.format = std::move(format);
    for (unsigned i = 0; i < s.format->nb_streams; ++i) {
        const AVStream* stream = s.format->streams[i];
        if (s.video < 0 && MovieFrames::isVideo(stream)) {
            s.video = int(i);
        } else if (s.audio < 0 && stream->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) {
            s.audio = int(i);
        }
    }
    if (s.video >= 0) {
        s.videoDecoder = openDecoder(s.format->streams[s.video], kDecoderThreads);
        s.matrix = MovieFrames::displayMatrix(s.format->streams[s.video]);
    }
    if (withSound && s.audio >= 0) {
        s.audioDecoder = openDecoder(s.format->streams[s.audio], 1);
    }
    if (s.audioDecoder) {
        AVChannelLayout in{};
        if (s.audioDecoder->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || s.audioDecoder->ch_layout.nb_channels == 0) {
            av_channel_layout_default(&in, std::max(1, s.audioDecoder->ch_layout.nb_channels));
        } else {
            in = s.audioDecoder->ch_layout;
        }
        AVChannelLayout out{};
        av_channel_layout_default(&out, kChannels);
        SwrContext* resampler = nullptr;
        if (swr_alloc_set_opts2(&resampler, &out, AV_SAMPLE_FMT_S16, kSampleRate, &in, s.audioDecoder->sample_fmt,
                                s.audioDecoder->sample_rate, 0, nullptr) >= 0 &&
            resampler && swr_init(resampler) >= 0) {
            s.resampler.reset(resampler);
        } else {
            swr_free(&resampler);
            s.audioDecoder.reset();
        }
    }
    s.packet.reset(av_packet_alloc());
    s.frame.reset(av_frame_alloc());
    if (!s.packet || !s.frame) {
        return nullptr;
    }
    return decoder;
}

bool MovieDecoder::hasVideo() const { return m->videoDecoder != nullptr; }

bool MovieDecoder::hasSound() const { return m->resampler != nullptr; }

MediaTime MovieDecoder::duration() const {
    const int64_t duration = m->format->duration;
    const int32_t scale = m->video >= 0 && m->format->streams[m->video]->time_base.num == 1 &&
                                  m->format->streams[m->video]->time_base.den > 0
                              ? m->format->streams[m->video]->time_base.den
                              : 600;
    if (duration == AV_NOPTS_VALUE || duration <= 0) {
        return {0, scale, MediaTime::kValid, 0};
    }
    return {av_rescale_q(duration, AVRational{1, AV_TIME_BASE}, AVRational{1, scale}), scale, MediaTime::kValid, 0};
}

double MovieDecoder::nominalFrameRate() const {
    if (m->video < 0) {
        return 0;
    }
    const AVRational rate = m->format->streams[m->video]->avg_frame_rate;
    return rate.num > 0 && rate.den > 0 ? double(rate.num) / rate.den : 0;
}

MovieDecoder::Frame MovieDecoder::frameOf(const AVFrame& frame) const {
    const AVStream* stream = m->format->streams[m->video];
    const int64_t start =
        frame.best_effort_timestamp == AV_NOPTS_VALUE ? 0 : frame.best_effort_timestamp - startOf(stream);
    return {MovieFrames::image(frame, m->matrix),
            MovieFrames::mediaTimeOf(std::max<int64_t>(0, start), stream->time_base)};
}

// Reads one packet and decodes it; at the end of the file the video decoder gives out what it holds. False when
// nothing more comes.
bool MovieDecoder::readPacket() {
    State& s = *m;
    if (s.drained) {
        return false;
    }
    // While seeking, sound that ends before the target is not decoded: nobody hears it.
    const auto soundBeforeSeekTarget = [](const State& s, const AVPacket& packet) {
        if (s.seekTarget == AV_NOPTS_VALUE || packet.pts == AV_NOPTS_VALUE || packet.duration <= 0) {
            return false;
        }
        const AVStream* video = s.format->streams[s.video];
        const AVStream* audio = s.format->streams[s.audio];
        const int64_t target =
            av_rescale_q(s.seekTarget - startOf(video), video->time_base, audio->time_base) + startOf(audio);
        return packet.pts + packet.duration < target;
    };
    const auto receive = [&s] {
        while (avcodec_receive_frame(s.videoDecoder.get(), s.frame.get()) == 0) {
            MovieFrames::FramePtr taken(av_frame_alloc());
            if (!taken) {
                return;
            }
            av_frame_move_ref(taken.get(), s.frame.get());
            s.ready.push_back(std::move(taken));
        }
    };
    if (!s.readEnded && av_read_frame(s.format.get(), s.packet.get()) >= 0) {
        if (s.packet->stream_index == s.video) {
            const int64_t start = s.packet->pts;
            const bool passed = start != AV_NOPTS_VALUE && s.passBelow != AV_NOPTS_VALUE && start < s.passBelow;
            s.videoDecoder->skip_frame = passed ? AVDISCARD_NONREF : AVDISCARD_DEFAULT;
            if (s.seekTarget != AV_NOPTS_VALUE && start != AV_NOPTS_VALUE && start <= s.seekTarget &&
                (s.passBelow == AV_NOPTS_VALUE || start > s.passBelow)) {
                // A frame that starts later but still at or before the target follows: this one is not the answer.
                s.passBelow = start;
            }
            if (avcodec_send_packet(s.videoDecoder.get(), s.packet.get()) >= 0) {
                receive();
            }
        } else if (s.packet->stream_index == s.audio && s.audioDecoder && !soundBeforeSeekTarget(s, *s.packet)) {
            decodeSound(*s.packet);
        }
        av_packet_unref(s.packet.get());
        return true;
    }
    s.readEnded = true;
    avcodec_send_packet(s.videoDecoder.get(), nullptr);
    receive();
    s.drained = true;
    return !s.ready.empty();
}

void MovieDecoder::decodeSound(const AVPacket& packet) {
    State& s = *m;
    if (avcodec_send_packet(s.audioDecoder.get(), &packet) < 0) {
        return;
    }
    const AVStream* stream = s.format->streams[s.audio];
    while (avcodec_receive_frame(s.audioDecoder.get(), s.frame.get()) == 0) {
        const AVFrame& frame = *s.frame;
        const int64_t capacity =
            int64_t(frame.nb_samples) * kSampleRate / std::max(1, s.audioDecoder->sample_rate) + 256;
        QByteArray samples(qsizetype(capacity * kBytesPerFrame), Qt::Uninitialized);
        auto* out = reinterpret_cast<uint8_t*>(samples.data());
        const int converted = swr_convert(s.resampler.get(), &out, int(capacity),
                                          const_cast<const uint8_t**>(frame.extended_data), frame.nb_samples);
        if (converted > 0) {
            samples.truncate(qsizetype(converted) * kBytesPerFrame);
            const int64_t at =
                frame.best_effort_timestamp == AV_NOPTS_VALUE ? 0 : frame.best_effort_timestamp - startOf(stream);
            s.sound.push_back({std::move(samples), double(at) * stream->time_base.num / stream->time_base.den});
        }
        av_frame_unref(s.frame.get());
    }
}

MovieDecoder::Frame MovieDecoder::hand(AVFrame* frame) {
    m->last.reset(frame);
    return frameOf(*frame);
}

std::optional<MovieDecoder::Frame> MovieDecoder::next() {
    if (!hasVideo()) {
        return std::nullopt;
    }
    for (int n = 0; m->ready.empty() && n < kMaxPacketsPerFrame; ++n) {
        if (!readPacket()) {
            break;
        }
    }
    if (m->ready.empty()) {
        return std::nullopt;
    }
    MovieFrames::FramePtr frame = std::move(m->ready.front());
    m->ready.pop_front();
    return hand(frame.release());
}

std::optional<MovieDecoder::Frame> MovieDecoder::nextAtOrAfter(MediaTime time) {
    State& s = *m;
    if (!hasVideo()) {
        return std::nullopt;
    }
    const AVStream* stream = s.format->streams[s.video];
    s.passBelow = MovieFrames::ticksAtOrBefore(time, stream->time_base) + startOf(stream);
    std::optional<Frame> found;
    for (int n = 0; !found && n < kMaxPacketsPerSeek; ++n) {
        while (!found && !s.ready.empty()) {
            MovieFrames::FramePtr frame = std::move(s.ready.front());
            s.ready.pop_front();
            const int64_t start = frame->best_effort_timestamp;
            if (start == AV_NOPTS_VALUE || start >= s.passBelow) {
                found = hand(frame.release());
            }
        }
        if (!found && !readPacket()) {
            break;
        }
    }
    s.passBelow = AV_NOPTS_VALUE;
    s.videoDecoder->skip_frame = AVDISCARD_DEFAULT;
    return found;
}

// Whether the frames that follow the one handed out last lead to the target without a key frame in between: then
// decoding on is never longer than seeking to that key frame and decoding from there.
bool MovieDecoder::canDecodeForwardTo(int64_t target) const {
    const State& s = *m;
    if (!s.last || s.drained || s.last->best_effort_timestamp == AV_NOPTS_VALUE ||
        s.last->best_effort_timestamp > target) {
        return false;
    }
    AVStream* stream = s.format->streams[s.video];
    const AVIndexEntry* key = avformat_index_get_entry_from_timestamp(stream, target, AVSEEK_FLAG_BACKWARD);
    return key && key->timestamp <= s.last->best_effort_timestamp;
}

std::optional<MovieDecoder::Frame> MovieDecoder::seek(MediaTime time) {
    State& s = *m;
    if (!hasVideo()) {
        return std::nullopt;
    }
    const AVStream* stream = s.format->streams[s.video];
    int64_t target = 0;
    if (time.isValid() && time.timeScale > 0) {
        target = MovieFrames::ticksAtOrBefore(time, stream->time_base);
    }
    target += startOf(stream);
    // The last frame that starts at or before the target; the first after it stays for `next`.
    MovieFrames::FramePtr best;
    if (canDecodeForwardTo(target)) {
        best = std::move(s.last);
    } else {
        av_seek_frame(s.format.get(), s.video, target, AVSEEK_FLAG_BACKWARD);
        avcodec_flush_buffers(s.videoDecoder.get());
        if (s.audioDecoder) {
            avcodec_flush_buffers(s.audioDecoder.get());
        }
        s.ready.clear();
        s.last.reset();
        s.readEnded = false;
        s.drained = false;
    }
    s.sound.clear();
    s.seekTarget = target;
    s.passBelow = best ? best->best_effort_timestamp : AV_NOPTS_VALUE;
    const auto found = [&s, this](MovieFrames::FramePtr frame) {
        s.seekTarget = AV_NOPTS_VALUE;
        s.passBelow = AV_NOPTS_VALUE;
        s.videoDecoder->skip_frame = AVDISCARD_DEFAULT;
        return frame ? std::optional<Frame>(hand(frame.release())) : std::nullopt;
    };
    for (int n = 0; n < kMaxPacketsPerSeek; ++n) {
        while (!s.ready.empty()) {
            const int64_t start = s.ready.front()->best_effort_timestamp;
            if (best && start != AV_NOPTS_VALUE && start > target) {
                return found(std::move(best));
            }
            best = std::move(s.ready.front());
            s.ready.pop_front();
            if (start != AV_NOPTS_VALUE && start > target) {
                return found(std::move(best));   // nothing before the target: the first frame
            }
        }
        if (!readPacket()) {
            break;
        }
    }
    return found(std::move(best));
}

std::vector<MovieDecoder::Sound> MovieDecoder::takeSound() {
    std::vector<Sound> taken;
    taken.swap(m->sound);
    return taken;
}
