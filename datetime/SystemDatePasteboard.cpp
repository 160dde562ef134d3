#include "datetime/SystemDatePasteboard.h"

#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

namespace {

// A copy of the clipboard's present contents to add to: the clipboard owns what it holds and takes a new whole.
QMimeData* copiedContents() {
    auto* copy = new QMimeData;
    if (const QMimeData* current = QGuiApplication::clipboard()->mimeData()) {
        for (const QString& format : current->formats()) {
            copy->setData(format, current->data(format));
        }
    }
    return copy;
}

}   // namespace

void SystemDatePasteboard::clearContents() { QGuiApplication::clipboard()->clear(); }

void SystemDatePasteboard::setData(const QString& type, const QByteArray& data) {
    QMimeData* contents = copiedContents();
    contents->setData(type, data);
    QGuiApplication::clipboard()->setMimeData(contents);
}

std::optional<QByteArray> SystemDatePasteboard::data(const QString& type) const {
    const QMimeData* current = QGuiApplication::clipboard()->mimeData();
    if (!current || !current->hasFormat(type)) {
        return std::nullopt;
    }
    return current->data(type);
}

void SystemDatePasteboard::addString(const QString& text) {
    QMimeData* contents = copiedContents();
    contents->setText(text);
    QGuiApplication::clipboard()->setMimeData(contents);
}

QString SystemDatePasteboard::string() const { return QGuiApplication::clipboard()->text(); }
