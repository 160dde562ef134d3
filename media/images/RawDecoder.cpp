#include "media/images/RawDecoder.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QStringList>

#include <algorithm>

namespace raw_decoder {

namespace {

const QString kRawDecoderProgram = QStringLiteral("horavane-rawdecode");
constexpr int kRawDecoderPollMs = 50;
// "P6", two numbers of at most nine digits, "255" and their separators.
constexpr qsizetype kMaxPictureHeaderBytes = 32;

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

bool isPictureHeaderSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// The picture's samples as the 32-bit image the views draw.
QImage rgbImage(const PictureHeader& header, const QByteArray& picture) {
    QImage image(header.width, header.height, QImage::Format_RGB32);
    if (image.isNull()) {
        return {};
    }
    const auto* samples = reinterpret_cast<const uchar*>(picture.constData() + header.headerBytes);
    for (int y = 0; y < header.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < header.width; ++x, samples += 3) {
            line[x] = qRgb(samples[0], samples[1], samples[2]);
        }
    }
    return image;
}

}   // namespace

PictureHeader readPictureHeader(QByteArrayView start) {
    PictureHeader header;
    // Four words, each ended by white space: "P6", the width, the height, "255"; the samples start one byte after.
    const qsizetype limit = std::min(start.size(), kMaxPictureHeaderBytes);
    QByteArrayView words[4];
    qsizetype at = 0;
    for (QByteArrayView& word : words) {
        while (at > 0 && at < limit && isPictureHeaderSpace(start[at])) {
            ++at;
        }
        const qsizetype begin = at;
        while (at < limit && !isPictureHeaderSpace(start[at])) {
            ++at;
        }
        if (at == limit) {
            // Not ended yet: more may come, unless the header is already longer than any it may be.
            header.status = start.size() >= kMaxPictureHeaderBytes ? PictureHeader::Status::Refused
                                                                   : PictureHeader::Status::Incomplete;
            return header;
        }
        word = start.sliced(begin, at - begin);
    }
    const auto number = [](QByteArrayView word) -> long long {
        if (word.isEmpty() || word.size() > 9 ||
            !std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            return 0;
        }
        return word.toLongLong();
    };
    const long long width = number(words[1]);
    const long long height = number(words[2]);
    header.status = PictureHeader::Status::Refused;
    // Below 10⁹ each, the product fits in 64 bits.
    if (words[0] != "P6" || words[3] != "255" || width == 0 || height == 0 || width * height * 3 > kMaxPictureSamples) {
        return header;
    }
    header.status = PictureHeader::Status::Valid;
    header.width = static_cast<int>(width);
    header.height = static_cast<int>(height);
    header.headerBytes = at + 1;
    header.sampleBytes = width * height * 3;
    return header;
}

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
    PictureHeader header;
    // Takes what the child wrote so far; false once it wrote anything but the picture it declares.
    const auto take = [&decoder, &picture, &header] {
        const QByteArray more = decoder.readAllStandardOutput();
        if (header.status == PictureHeader::Status::Valid) {
            if (more.size() > header.headerBytes + header.sampleBytes - picture.size()) {
                return false;
            }
            picture += more;
            return true;
        }
        picture += more;
        header = readPictureHeader(picture);
        if (header.status == PictureHeader::Status::Refused ||
            (header.status == PictureHeader::Status::Valid &&
             picture.size() > header.headerBytes + header.sampleBytes)) {
            return false;
        }
        if (header.status == PictureHeader::Status::Valid) {
            picture.reserve(header.headerBytes + header.sampleBytes);
        }
        return true;
    };
    QElapsedTimer clock;
    clock.start();
    bool usable = true;
    while (usable && decoder.state() != QProcess::NotRunning) {
        if ((cancelled && cancelled()) || clock.elapsed() >= kTimeLimitMs) {
            usable = false;
            break;
        }
        decoder.waitForReadyRead(kRawDecoderPollMs);
        usable = take();
    }
    if (!usable) {
        decoder.kill();
        decoder.waitForFinished();
        return {};
    }
    if (!take() || decoder.exitStatus() != QProcess::NormalExit || decoder.exitCode() != 0 ||
        header.status != PictureHeader::Status::Valid || picture.size() != header.headerBytes + header.sampleBytes) {
        return {};
    }
    QImage image = rgbImage(header, picture);
    picture = QByteArray();
    if (!image.isNull() && maxPixelSize > 0 && std::max(image.width(), image.height()) > maxPixelSize) {
        image = image.scaled(maxPixelSize, maxPixelSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    return image;
}

}   // namespace raw_decoder
