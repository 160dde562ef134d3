#pragma once

#include <QtCore/QBuffer>
#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QTimer>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include <algorithm>

namespace testing_support {

// A tile server on 127.0.0.1 for the tests: answers every /z/x/y.png with a small PNG after a short delay (so that
// requests overlap), keeps connections alive, and records what it saw. `cacheControl` is sent with each tile;
// with `etag` set it answers a matching If-None-Match with 304.
class LocalTileServer : public QObject {
public:
    QByteArray cacheControl = "max-age=3600";
    QByteArray etag;
    int delayMs;

    int requests = 0;
    int notModified = 0;
    int openConnections = 0;
    int maxOpenConnections = 0;
    int pending = 0;
    int maxPending = 0;
    QList<QByteArray> userAgents;

    explicit LocalTileServer(int delay = 30) : delayMs(delay) {
        QImage image(256, 256, QImage::Format_RGB32);
        image.fill(QColor(200, 30, 30));
        QBuffer buffer(&m_png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] { accept(); });
        listen();
    }
    bool listen() { return m_server.listen(QHostAddress::LocalHost, m_port); }
    void stop() {
        m_port = m_server.serverPort();
        m_server.close();
        for (QTcpSocket* socket : m_server.findChildren<QTcpSocket*>()) {
            socket->abort();
        }
    }
    [[nodiscard]] QString urlTemplate() const {
        return QStringLiteral("http://127.0.0.1:%1/{z}/{x}/{y}.png").arg(m_port ? m_port : m_server.serverPort());
    }

private:
    void accept() {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            ++openConnections;
            maxOpenConnections = std::max(maxOpenConnections, openConnections);
            QObject::connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                --openConnections;
                socket->deleteLater();
            });
            QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        }
    }
    void read(QTcpSocket* socket) {
        QByteArray& buffer = m_buffers[socket];
        buffer += socket->readAll();
        int end = 0;
        while ((end = static_cast<int>(buffer.indexOf("\r\n\r\n"))) >= 0) {
            const QByteArray head = buffer.left(end);
            buffer.remove(0, end + 4);
            ++requests;
            ++pending;
            maxPending = std::max(maxPending, pending);
            QByteArray userAgent;
            QByteArray ifNoneMatch;
            for (const QByteArray& line : head.split('\n')) {
                const QByteArray lower = line.trimmed().toLower();
                if (lower.startsWith("user-agent:")) {
                    userAgent = line.trimmed().mid(11).trimmed();
                } else if (lower.startsWith("if-none-match:")) {
                    ifNoneMatch = line.trimmed().mid(14).trimmed();
                }
            }
            userAgents << userAgent;
            QTimer::singleShot(delayMs, socket, [this, socket, ifNoneMatch] { answer(socket, ifNoneMatch); });
        }
    }
    void answer(QTcpSocket* socket, const QByteArray& ifNoneMatch) {
        --pending;
        QByteArray response;
        const QByteArray common =
            "Cache-Control: " + cacheControl + "\r\n" + (etag.isEmpty() ? QByteArray() : "ETag: " + etag + "\r\n");
        if (!etag.isEmpty() && ifNoneMatch == etag) {
            ++notModified;
            response = "HTTP/1.1 304 Not Modified\r\n" + common + "Content-Length: 0\r\n\r\n";
        } else {
            response = "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\n" + common +
                       "Content-Length: " + QByteArray::number(m_png.size()) + "\r\n\r\n" + m_png;
        }
        socket->write(response);
    }

    QTcpServer m_server;
    quint16 m_port = 0;
    QByteArray m_png;
    QHash<QTcpSocket*, QByteArray> m_buffers;
};

}   // namespace testing_support
