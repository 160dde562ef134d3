// The sound of a playing movie through Qt Multimedia's audio sink, fed by the player ("push" mode).

#include "fullscreen/movie/MovieSoundOutput.h"

#include <QtCore/QIODevice>
#include <QtMultimedia/QAudioDevice>
#include <QtMultimedia/QAudioFormat>
#include <QtMultimedia/QAudioSink>
#include <QtMultimedia/QMediaDevices>

#include <algorithm>
#include <memory>

namespace {

constexpr int kSampleRate = 48000;
constexpr int kChannels = 2;
constexpr double kBytesPerSecond = kSampleRate * kChannels * 2.0;
// The device's buffer: a tenth of a second keeps the picture and the sound close.
constexpr qsizetype kDeviceBufferBytes = qsizetype(kBytesPerSecond / 10);

class QtMovieSoundOutput final : public MovieSoundOutput {
public:
    bool start() override {
        stop();
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull()) {
            return false;
        }
        QAudioFormat format;
        format.setSampleRate(kSampleRate);
        format.setChannelCount(kChannels);
        format.setSampleFormat(QAudioFormat::Int16);
        if (!device.isFormatSupported(format)) {
            return false;
        }
        m_sink = std::make_unique<QAudioSink>(device, format);
        m_sink->setBufferSize(kDeviceBufferBytes);
        m_device = m_sink->start();
        if (!m_device || m_sink->error() != QAudio::NoError) {
            m_sink.reset();
            m_device = nullptr;
            return false;
        }
        return true;
    }

    void stop() override {
        if (m_sink) {
            m_sink->stop();
        }
        m_sink.reset();
        m_device = nullptr;
        m_pending.clear();
    }

    void write(const QByteArray& samples) override {
        m_pending.append(samples);
        feed();
    }

    void feed() override {
        if (!m_sink || !m_device || m_pending.isEmpty()) {
            return;
        }
        const qsizetype free = std::min<qsizetype>(m_sink->bytesFree(), m_pending.size());
        const qsizetype whole = free - free % (kChannels * 2);
        if (whole <= 0) {
            return;
        }
        const qint64 written = m_device->write(m_pending.constData(), whole);
        if (written > 0) {
            m_pending.remove(0, written);
        }
    }

    [[nodiscard]] double playedSeconds() const override {
        if (!m_sink) {
            return 0;
        }
        const double processed = static_cast<double>(m_sink->processedUSecs()) / 1e6;
        const double inDevice = static_cast<double>(m_sink->bufferSize() - m_sink->bytesFree()) / kBytesPerSecond;
        return std::max(0.0, processed - inDevice);
    }

    [[nodiscard]] double queuedSeconds() const override {
        const double inDevice = m_sink ? static_cast<double>(m_sink->bufferSize() - m_sink->bytesFree()) : 0.0;
        return (static_cast<double>(m_pending.size()) + inDevice) / kBytesPerSecond;
    }

private:
    std::unique_ptr<QAudioSink> m_sink;
    QIODevice* m_device = nullptr;
    QByteArray m_pending;
};

}   // namespace

extern "C" Q_DECL_EXPORT MovieSoundOutput* horavaneMakeMovieSoundOutput() { return new QtMovieSoundOutput; }
