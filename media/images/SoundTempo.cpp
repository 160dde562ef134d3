#include "media/images/SoundTempo.h"

#include "media/images/MovieDecoder.h"

#include "platform/FfmpegHandles.h"

extern "C" {
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/frame.h>
}

#include <cstring>

struct SoundTempo::Graph {
    struct GraphFree {
        void operator()(AVFilterGraph* graph) const { avfilter_graph_free(&graph); }
    };
    std::unique_ptr<AVFilterGraph, GraphFree> graph;
    AVFilterContext* source = nullptr;   // owned by the graph
    AVFilterContext* sink = nullptr;
    platform::FramePtr in;
    platform::FramePtr out;
};

SoundTempo::SoundTempo(double rate) : m(std::make_unique<Graph>()), m_rate(rate) {}
SoundTempo::~SoundTempo() = default;

std::unique_ptr<SoundTempo> SoundTempo::make(double rate) {
    if (!(rate >= kSlowest && rate <= kFastest)) {
        return nullptr;
    }
    auto tempo = std::unique_ptr<SoundTempo>(new SoundTempo(rate));
    Graph& g = *tempo->m;
    g.graph.reset(avfilter_graph_alloc());
    g.in.reset(av_frame_alloc());
    g.out.reset(av_frame_alloc());
    const AVFilter* buffer = avfilter_get_by_name("abuffer");
    const AVFilter* atempo = avfilter_get_by_name("atempo");
    const AVFilter* sink = avfilter_get_by_name("abuffersink");
    if (!g.graph || !g.in || !g.out || !buffer || !atempo || !sink) {
        return nullptr;
    }
    const QByteArray sourceArguments = QByteArrayLiteral("sample_rate=") +
                                       QByteArray::number(MovieDecoder::kSampleRate) +
                                       QByteArrayLiteral(":sample_fmt=s16:channel_layout=stereo:time_base=1/") +
                                       QByteArray::number(MovieDecoder::kSampleRate);
    const QByteArray tempoArguments = QByteArrayLiteral("tempo=") + QByteArray::number(rate, 'f', 4);
    AVFilterContext* stretch = nullptr;
    if (avfilter_graph_create_filter(&g.source, buffer, "in", sourceArguments.constData(), nullptr, g.graph.get()) <
            0 ||
        avfilter_graph_create_filter(&stretch, atempo, "tempo", tempoArguments.constData(), nullptr, g.graph.get()) <
            0 ||
        avfilter_graph_create_filter(&g.sink, sink, "out", nullptr, nullptr, g.graph.get()) < 0 ||
        avfilter_link(g.source, 0, stretch, 0) < 0 || avfilter_link(stretch, 0, g.sink, 0) < 0 ||
        avfilter_graph_config(g.graph.get(), nullptr) < 0) {
        return nullptr;
    }
    return tempo;
}

QByteArray SoundTempo::process(const QByteArray& samples) {
    Graph& g = *m;
    const int frames = int(samples.size() / MovieDecoder::kBytesPerFrame);
    QByteArray result;
    if (frames <= 0) {
        return result;
    }
    AVFrame* in = g.in.get();
    av_frame_unref(in);
    in->format = AV_SAMPLE_FMT_S16;
    in->sample_rate = MovieDecoder::kSampleRate;
    av_channel_layout_default(&in->ch_layout, MovieDecoder::kChannels);
    in->nb_samples = frames;
    in->pts = m_written;
    if (av_frame_get_buffer(in, 0) < 0) {
        return result;
    }
    std::memcpy(in->data[0], samples.constData(), size_t(frames) * MovieDecoder::kBytesPerFrame);
    m_written += frames;
    if (av_buffersrc_add_frame_flags(g.source, in, 0) < 0) {
        av_frame_unref(in);
        return result;
    }
    AVFrame* out = g.out.get();
    while (av_buffersink_get_frame(g.sink, out) >= 0) {
        result.append(reinterpret_cast<const char*>(out->data[0]),
                      qsizetype(out->nb_samples) * MovieDecoder::kBytesPerFrame);
        av_frame_unref(out);
    }
    return result;
}
