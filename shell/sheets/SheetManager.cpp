#include "shell/sheets/SheetManager.h"

#include "shell/window/dimming/DimmOverlay.h"

#include <QtCore/QEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QMainWindow>

#include <algorithm>

SheetManager::SheetManager(QWidget& window, QObject* parent) : QObject(parent), m_window(window) {
    m_window.installEventFilter(this);
}

SheetManager::~SheetManager() {
    for (const QPointer<QDialog>& sheet : m_sheets) {
        if (sheet) {
            sheet->disconnect(this);
        }
    }
}

bool SheetManager::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_window && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        for (const QPointer<QDialog>& sheet : m_sheets) {
            if (sheet && sheet->isVisible()) {
                centreOverWindow(*sheet);
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

void SheetManager::centreOverWindow(QDialog& sheet) const {
    const QRect window = m_window.frameGeometry();
    const QSize size = sheet.frameGeometry().size();
    sheet.move(window.center().x() - size.width() / 2, window.center().y() - size.height() / 2);
}

QDialog* SheetManager::currentSheet() const { return m_sheets.empty() ? nullptr : m_sheets.back().data(); }

void SheetManager::beginSheet(QDialog* sheet, std::function<void(int result)> ended) {
    if (m_sheets.empty()) {
        m_focusBefore = m_window.focusWidget();
        // The overlay covers the content under the toolbars and menus of a main window.
        auto* mainWindow = qobject_cast<QMainWindow*>(&m_window);
        QWidget* content = mainWindow && mainWindow->centralWidget() ? mainWindow->centralWidget() : &m_window;
        m_overlay = new DimmOverlay(content);
        m_overlay->show();
        m_overlay->raise();
    }
    if (sheet->parentWidget() != &m_window) {
        sheet->setParent(&m_window, sheet->windowFlags() | Qt::Dialog);
    }
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_sheets.emplace_back(sheet);
    connect(sheet, &QDialog::finished, this, [this, sheet, ended = std::move(ended)](int result) {
        sheetFinished(sheet);
        if (ended) {
            ended(result);
        }
    });
    sheet->open();
    if (m_sheets.size() == 1) {
        Q_EMIT sheetsChanged(true);
    }
}

void SheetManager::endSheet(QDialog* sheet, int result) {
    if (sheet) {
        sheet->done(result);
    }
}

void SheetManager::endAllSheets() {
    while (QDialog* sheet = currentSheet()) {
        sheet->done(QDialog::Rejected);
    }
    m_sheets.clear();
}

void SheetManager::sheetFinished(QDialog* sheet) {
    std::erase_if(m_sheets, [sheet](const QPointer<QDialog>& s) { return !s || s == sheet; });
    if (!m_sheets.empty()) {
        return;
    }
    if (m_overlay) {
        m_overlay->hide();
        m_overlay->deleteLater();
    }
    if (m_focusBefore && m_window.isVisible()) {
        m_window.activateWindow();
        m_focusBefore->setFocus(Qt::OtherFocusReason);
    }
    m_focusBefore = nullptr;
    Q_EMIT sheetsChanged(false);
}
