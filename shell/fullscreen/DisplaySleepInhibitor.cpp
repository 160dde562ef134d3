#include "shell/fullscreen/DisplaySleepInhibitor.h"

#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>

namespace {

const QString kScreenSaverService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kScreenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");
// A screen saver that does not answer within this time is taken as absent.
constexpr int kScreenSaverTimeoutMs = 1000;

std::optional<QDBusMessage> callScreenSaver(const QString& method, const QVariantList& arguments) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return std::nullopt;
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(kScreenSaverService, kScreenSaverPath, kScreenSaverService, method);
    call.setArguments(arguments);
    const QDBusMessage reply = bus.call(call, QDBus::Block, kScreenSaverTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        return std::nullopt;
    }
    return reply;
}

}   // namespace

DisplaySleepInhibitor::~DisplaySleepInhibitor() { release(); }

bool DisplaySleepInhibitor::inhibit(const QString& reason) {
    if (m_cookie) {
        return true;
    }
    const std::optional<QDBusMessage> reply =
        callScreenSaver(QStringLiteral("Inhibit"), {QStringLiteral("horaVane"), reason});
    if (!reply || reply->arguments().isEmpty()) {
        return false;
    }
    bool ok = false;
    const uint32_t cookie = reply->arguments().constFirst().toUInt(&ok);
    if (!ok) {
        return false;
    }
    m_cookie = cookie;
    return true;
}

bool DisplaySleepInhibitor::release() {
    if (!m_cookie) {
        return true;
    }
    if (!callScreenSaver(QStringLiteral("UnInhibit"), {QVariant::fromValue(*m_cookie)})) {
        return false;
    }
    m_cookie.reset();
    return true;
}
