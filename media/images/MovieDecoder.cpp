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

} // namespace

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
    const int32_t scale =
        m->video >= 0 && m->format->streams[m->video]->time_base.num == 1 && m->format->streams[m->video]->time_base.den > 0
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
    const int64_t start = frame.best_effort_timestamp == AV_NOPTS_VALUE ? 0 : frame.best_effort_timestamp - startOf(stream);
    return {MovieFrames::image(frame, m->matrix), MovieFrames::mediaTimeOf(std::max<int64_t>(0, start), stream->time_base)};
}

// Reads one packet and decodes it; at the end of the file the video decoder gives out what it holds. False when
// nothing more comes.
bool MovieDecoder::readPacket() {
    State& s = *m;
    if (s.drained) {
        return false;
    }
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
            if (avcodec_send_packet(s.videoDecoder.get(), s.packet.get()) >= 0) {
                receive();
            }
        } else if (s.packet->stream_index == s.audio && s.audioDecoder) {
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
            const int64_t at = frame.best_effort_timestamp == AV_NOPTS_VALUE ? 0 : frame.best_effort_timestamp - startOf(stream);
            s.sound.push_back({std::move(samples), double(at) * stream->time_base.num / stream->time_base.den});
        }
        av_frame_unref(s.frame.get());
    }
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
    return frameOf(*frame);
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
    av_seek_frame(s.format.get(), s.video, target, AVSEEK_FLAG_BACKWARD);
    avcodec_flush_buffers(s.videoDecoder.get());
    if (s.audioDecoder) {
        avcodec_flush_buffers(s.audioDecoder.get());
    }
    s.ready.clear();
    s.sound.clear();
    s.readEnded = false;
    s.drained = false;
    // The last frame that starts at or before the target; the first after it stays for `next`.
    MovieFrames::FramePtr best;
    for (int n = 0; n < kMaxPacketsPerSeek; ++n) {
        while (!s.ready.empty()) {
            const int64_t start = s.ready.front()->best_effort_timestamp;
            if (best && start != AV_NOPTS_VALUE && start > target) {
                return frameOf(*best);
            }
            best = std::move(s.ready.front());
            s.ready.pop_front();
            if (start != AV_NOPTS_VALUE && start > target) {
                return frameOf(*best);   // nothing before the target: the first frame
            }
        }
        if (!readPacket()) {
            break;
        }
    }
    if (!best) {
        return std::nullopt;
    }
    return frameOf(*best);
}

std::vector<MovieDecoder::Sound> MovieDecoder::takeSound() {
    std::vector<Sound> taken;
    taken.swap(m->sound);
    return taken;
}
