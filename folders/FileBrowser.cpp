#include "folders/FileBrowser.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QLoggingCategory>
#include <QtCore/QStringList>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusConnectionInterface>
#include <QtDBus/QDBusMessage>
#include <QtGui/QDesktopServices>

Q_LOGGING_CATEGORY(lcFileBrowser, "horavane.folders.filebrowser")

namespace {

const QString kFileManagerService = QStringLiteral("org.freedesktop.FileManager1");
const QString kFileManagerPath = QStringLiteral("/org/freedesktop/FileManager1");
// A file manager that does not answer within this time is taken as absent; the folders are opened instead.
constexpr int kShowItemsTimeoutMs = 3000;

QList<QUrl> fileUrlsOf(const QList<QUrl>& urls) {
    QList<QUrl> files;
    for (const QUrl& url : urls) {
        if (url.isLocalFile()) {
            files.append(url);
        }
    }
    return files;
}

bool showItemsOverSessionBus(const QList<QUrl>& files) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return false;
    }
    // A service that is neither running nor activatable would only time out.
    const auto* daemon = bus.interface();
    const auto activatable = daemon ? daemon->activatableServiceNames() : QDBusReply<QStringList>();
    const bool registered = daemon && daemon->isServiceRegistered(kFileManagerService).value();
    if (!registered && !(activatable.isValid() && activatable.value().contains(kFileManagerService))) {
        return false;
    }
    QStringList uris;
    for (const QUrl& file : files) {
        uris.append(QString::fromLatin1(file.toEncoded()));
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(kFileManagerService, kFileManagerPath, kFileManagerService, "ShowItems");
    call.setArguments({uris, QString()});
    const QDBusMessage reply = bus.call(call, QDBus::Block, kShowItemsTimeoutMs);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        qCDebug(lcFileBrowser) << "ShowItems failed:" << reply.errorMessage();
        return false;
    }
    return true;
}

// The containing folders of the files, each once, in the files' order.
QList<QUrl> containingFolders(const QList<QUrl>& files) {
    QList<QUrl> folders;
    for (const QUrl& url : files) {
        const QUrl folder = QUrl::fromLocalFile(QFileInfo(url.toLocalFile()).absolutePath());
        if (!folders.contains(folder)) {
            folders.append(folder);
        }
    }
    return folders;
}

}   // namespace

void DesktopFileBrowser::revealUrls(const QList<QUrl>& urls) {
    const QList<QUrl> files = fileUrlsOf(urls);
    if (files.isEmpty() || showItemsOverSessionBus(files)) {
        return;
    }
    for (const QUrl& folder : containingFolders(files)) {
        if (!QDesktopServices::openUrl(folder)) {
            qCDebug(lcFileBrowser) << "no handler opened" << folder;
        }
    }
}
