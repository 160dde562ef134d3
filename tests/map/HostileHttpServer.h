#pragma once

#include <QtCore/QBuffer>
#include <QtCore/QHash>
#include <QtCore/QMutex>
#include <QtCore/QObject>
#include <QtCore/QRandomGenerator>
#include <QtCore/QThread>
#include <QtGui/QImage>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include <zlib.h>

#include <atomic>

namespace testing_support {

// An HTTP server on 127.0.0.1 that answers as a hostile or broken server would, from a thread of its own, so it
// sends as fast as the connection takes whatever the main thread does. A request under /ok/ gets a small PNG; any
// other the mode's answer. The server never holds more than about 1 MiB unsent per connection.
class HostileHttpServer {
public:
    enum class Mode {
        EndlessChunked,   // 200, chunked, bytes without end
        EndlessChunkedText,   // the same as text/plain, which a disk cache may keep in memory to compress it
        HugeContentLength,   // 200, Content-Length of 1.5 GB, bytes until the client leaves
        GzipBomb,   // 200, chunked and gzip-encoded: a few bytes that unpack into endless zeros
        SizedPng,   // 200, a valid PNG of about `pngBytes`, cacheable for an hour
        Redirect,   // 302 to `redirectTarget` ({port}: this server's) followed by the request's path
        EndlessHead,   // 200 and header lines without end
        EndlessUntilClose,   // 200 without a length or chunks: bytes until the client leaves
        DropsKeptConnections,   // a small PNG for the first request on a connection; at the second it closes it
    };

    explicit HostileHttpServer(Mode mode, QByteArray redirectTarget = {}, qint64 pngBytes = 0) {
        m_worker = new Worker(mode, std::move(redirectTarget), pngBytes);
        m_worker->moveToThread(&m_thread);
        QObject::connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
        m_thread.start();
        QMetaObject::invokeMethod(
            m_worker, [worker = m_worker] { worker->listen(); }, Qt::BlockingQueuedConnection);
    }
    ~HostileHttpServer() {
        QMetaObject::invokeMethod(
            m_worker, [worker = m_worker] { worker->stop(); }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    HostileHttpServer(const HostileHttpServer&) = delete;
    HostileHttpServer& operator=(const HostileHttpServer&) = delete;

    [[nodiscard]] quint16 port() const { return m_worker->port; }
    [[nodiscard]] QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }
    [[nodiscard]] QString urlTemplate() const { return baseUrl() + QStringLiteral("/{z}/{x}/{y}.png"); }
    [[nodiscard]] qint64 bytesSent() const { return m_worker->bytesSent; }
    [[nodiscard]] int requests() const { return m_worker->requests; }
    [[nodiscard]] int openConnections() const { return m_worker->openConnections; }
    // The Host headers of the requests, in order.
    [[nodiscard]] QList<QByteArray> hosts() const {
        const QMutexLocker lock(&m_worker->mutex);
        return m_worker->hosts;
    }

private:
    class Worker : public QObject {
    public:
        std::atomic<quint16> port{0};
        std::atomic<qint64> bytesSent{0};
        std::atomic<int> requests{0};
        std::atomic<int> openConnections{0};
        QMutex mutex;
        QList<QByteArray> hosts;

        Worker(Mode mode, QByteArray redirectTarget, qint64 pngBytes)
            : m_mode(mode), m_redirectTarget(std::move(redirectTarget)) {
            m_smallPng = png(8);
            if (pngBytes > 0) {
                // Noise does not compress: side² × 3 bytes make a PNG of about that size.
                int side = 8;
                while (static_cast<qint64>(side) * side * 3 < pngBytes) {
                    side += 8;
                }
                m_sizedPng = png(side);
            }
            if (mode == Mode::GzipBomb) {
                makeGzipBomb();
            }
        }
        void listen() {
            m_server = new QTcpServer(this);
            QObject::connect(m_server, &QTcpServer::newConnection, this, [this] { accept(); });
            m_server->listen(QHostAddress::LocalHost);
            port = m_server->serverPort();
        }
        void stop() {
            m_server->close();
            for (QTcpSocket* socket : m_server->findChildren<QTcpSocket*>()) {
                socket->abort();
            }
        }

    private:
        struct Connection {
            QByteArray request;
            bool streaming = false;
            qint64 streamLeft = -1;   // bytes left of a declared length; -1: without end
            int answered = 0;
        };

        static QByteArray png(int side) {
            QImage image(side, side, QImage::Format_RGB32);
            auto* random = QRandomGenerator::global();
            for (int y = 0; y < side; ++y) {
                auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
                for (int x = 0; x < side; ++x) {
                    line[x] = side <= 8 ? 0xffc81e1eU : (0xff000000U | random->generate());
                }
            }
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            return bytes;
        }

        // A gzip stream of zeros, sent as its start and then one block over and over: each block is a full flush, so
        // the same zeros make the same bytes.
        void makeGzipBomb() {
            z_stream stream{};
            deflateInit2(&stream, 9, Z_DEFLATED, 16 + 15, 9, Z_DEFAULT_STRATEGY);
            const QByteArray zeros(1024 * 1024, '\0');
            const auto flushBlock = [&stream, &zeros] {
                QByteArray out(64 * 1024, '\0');
                stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.constData()));
                stream.avail_in = static_cast<uInt>(zeros.size());
                stream.next_out = reinterpret_cast<Bytef*>(out.data());
                stream.avail_out = static_cast<uInt>(out.size());
                deflate(&stream, Z_FULL_FLUSH);
                out.resize(out.size() - stream.avail_out);
                return out;
            };
            m_bombStart = flushBlock();
            m_bombBlock = flushBlock();
            deflateEnd(&stream);
        }

        void accept() {
            while (QTcpSocket* socket = m_server->nextPendingConnection()) {
                ++openConnections;
                m_connections.insert(socket, {});
                QObject::connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                    --openConnections;
                    m_connections.remove(socket);
                    socket->deleteLater();
                });
                QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
                QObject::connect(socket, &QTcpSocket::bytesWritten, this, [this, socket](qint64 written) {
                    bytesSent += written;
                    pump(socket);
                });
            }
        }

        void read(QTcpSocket* socket) {
            m_connections[socket].request += socket->readAll();
            // An answer may close the connection: it is looked up again after each.
            for (auto it = m_connections.find(socket); it != m_connections.end(); it = m_connections.find(socket)) {
                const qsizetype end = it->request.indexOf("\r\n\r\n");
                if (it->streaming || end < 0) {
                    return;
                }
                answer(socket, *it, end);
            }
        }

        void answer(QTcpSocket* socket, Connection& connection, qsizetype end) {
            const QByteArray head = connection.request.left(end);
            connection.request.remove(0, end + 4);
            ++requests;
            const QList<QByteArray> lines = head.split('\n');
            const QByteArray path = lines.value(0).split(' ').value(1);
            for (const QByteArray& line : lines) {
                if (line.trimmed().toLower().startsWith("host:")) {
                    const QMutexLocker lock(&mutex);
                    hosts << line.trimmed().mid(5).trimmed();
                }
            }
            if (m_mode == Mode::DropsKeptConnections && connection.answered++ > 0) {
                socket->close();
                return;
            }
            if (path.startsWith("/ok/") || m_mode == Mode::DropsKeptConnections) {
                socket->write(
                    "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nCache-Control: max-age=3600\r\n"
                    "Content-Length: " +
                    QByteArray::number(m_smallPng.size()) + "\r\n\r\n" + m_smallPng);
                return;
            }
            const QByteArray common = "HTTP/1.1 200 OK\r\nCache-Control: max-age=3600\r\n";
            switch (m_mode) {
            case Mode::EndlessChunked:
            case Mode::EndlessChunkedText:
                socket->write(
                    common +
                    (m_mode == Mode::EndlessChunked ? "Content-Type: image/png\r\n" : "Content-Type: text/plain\r\n") +
                    "Transfer-Encoding: chunked\r\n\r\n");
                break;
            case Mode::HugeContentLength:
                connection.streamLeft = 1536LL * 1024 * 1024;
                socket->write(common + "Content-Type: image/png\r\nContent-Length: " +
                              QByteArray::number(connection.streamLeft) + "\r\n\r\n");
                break;
            case Mode::GzipBomb:
                socket->write(
                    common + "Content-Type: image/png\r\nContent-Encoding: gzip\r\nTransfer-Encoding: chunked\r\n\r\n" +
                    chunk(m_bombStart));
                break;
            case Mode::SizedPng:
                socket->write(common + "Content-Type: image/png\r\nContent-Length: " +
                              QByteArray::number(m_sizedPng.size()) + "\r\n\r\n" + m_sizedPng);
                return;
            case Mode::Redirect:
                socket->write("HTTP/1.1 302 Found\r\nLocation: " +
                              QByteArray(m_redirectTarget).replace("{port}", QByteArray::number(port)) + path +
                              "\r\nContent-Length: 0\r\n\r\n");
                return;
            case Mode::EndlessHead:
            case Mode::EndlessUntilClose:
                socket->write(common + "Content-Type: image/png\r\n");
                if (m_mode == Mode::EndlessUntilClose) {
                    socket->write("\r\n");
                }
                break;
            case Mode::DropsKeptConnections:
                return;
            }
            connection.streaming = true;
            pump(socket);
        }

        static QByteArray chunk(const QByteArray& data) {
            return QByteArray::number(data.size(), 16) + "\r\n" + data + "\r\n";
        }

        void pump(QTcpSocket* socket) {
            const auto it = m_connections.find(socket);
            if (it == m_connections.end() || !it->streaming) {
                return;
            }
            static const QByteArray block(64 * 1024, 'x');
            while (socket->bytesToWrite() < 1024 * 1024 && it->streamLeft != 0) {
                if (m_mode == Mode::EndlessHead) {
                    static const QByteArray line = "X-Filler: " + QByteArray(1000, 'h') + "\r\n";
                    socket->write(line.repeated(64));
                } else if (m_mode == Mode::HugeContentLength) {
                    const qint64 n = std::min<qint64>(block.size(), it->streamLeft);
                    socket->write(block.constData(), n);
                    it->streamLeft -= n;
                } else if (m_mode == Mode::EndlessUntilClose) {
                    socket->write(block);
                } else {
                    socket->write(chunk(m_mode == Mode::GzipBomb ? m_bombBlock : block));
                }
            }
        }

        Mode m_mode;
        QByteArray m_redirectTarget;
        QByteArray m_smallPng;
        QByteArray m_sizedPng;
        QByteArray m_bombStart;
        QByteArray m_bombBlock;
        QTcpServer* m_server = nullptr;
        QHash<QTcpSocket*, Connection> m_connections;
    };

    QThread m_thread;
    Worker* m_worker;
};

}   // namespace testing_support
