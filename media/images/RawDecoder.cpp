#include "media/images/RawDecoder.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QStringList>

#include <algorithm>

namespace raw_decoder {

namespace {

const QString kRawDecoderProgram = QStringLiteral("horavane-rawdecode");
// Longer than any whole decode of a sane file takes on a slow machine; a decoder still at work then is stuck.
constexpr int kRawDecoderTimeLimitMs = 20000;
constexpr int kRawDecoderPollMs = 50;

QString rawDecoderPath() {
    QStringList candidates;
    if (QCoreApplication::instance()) {
        candidates << QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/horavane/") + kRawDecoderProgram;
    }
#ifdef HORAVANE_RAWDECODE_BUILD_DIR
    candidates << QStringLiteral(HORAVANE_RAWDECODE_BUILD_DIR "/") + kRawDecoderProgram;
#endif
    for (const QString& path : candidates) {
        if (QFileInfo(path).isExecutable()) {
            return path;
        }
    }
    return {};
}

} // namespace

bool isAvailable() { return !rawDecoderPath().isEmpty(); }

QImage decode(const QString& path, int maxPixelSize, const std::function<bool()>& cancelled) {
    const QString program = rawDecoderPath();
    if (program.isEmpty() || path.isEmpty()) {
        return {};
    }
    QProcess decoder;
    decoder.setProgram(program);
    // The path is one argument of its own; no shell reads it.
    decoder.setArguments({QFileInfo(path).absoluteFilePath(), QString::number(std::max(maxPixelSize, 0))});
    decoder.setProcessChannelMode(QProcess::SeparateChannels);
    decoder.setStandardErrorFile(QProcess::nullDevice());
    decoder.start(QIODevice::ReadOnly);
    if (!decoder.waitForStarted()) {
        return {};
    }
    QByteArray picture;
    int waited = 0;
    while (decoder.state() != QProcess::NotRunning) {
        if ((cancelled && cancelled()) || waited >= kRawDecoderTimeLimitMs) {
            decoder.kill();
            decoder.waitForFinished();
            return {};
        }
        decoder.waitForReadyRead(kRawDecoderPollMs);
        picture += decoder.readAllStandardOutput();
        waited += kRawDecoderPollMs;
    }
    picture += decoder.readAllStandardOutput();
    if (decoder.exitStatus() != QProcess::NormalExit || decoder.exitCode() != 0) {
        return {};
    }
    QImage image = QImage::fromData(picture, "PPM");
    if (!image.isNull() && maxPixelSize > 0 && std::max(image.width(), image.height()) > maxPixelSize) {
        image = image.scaled(maxPixelSize, maxPixelSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    return image;
}

} // namespace raw_decoder
