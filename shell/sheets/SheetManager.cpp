#include "shell/sheets/SheetManager.h"

#include "shell/window/dimming/DimmOverlay.h"

#include <QtCore/QEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QMainWindow>

#include <algorithm>
#include <utility>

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

QWidget& SheetManager::sheetWindow() const { return m_sheetWindow ? *m_sheetWindow : m_window; }

bool SheetManager::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &sheetWindow() && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        for (const QPointer<QDialog>& sheet : m_sheets) {
            if (sheet && sheet->isVisible()) {
                centreOverWindow(*sheet);
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

void SheetManager::centreOverWindow(QDialog& sheet) const {
    const QRect window = sheetWindow().frameGeometry();
    const QSize size = sheet.frameGeometry().size();
    sheet.move(window.center().x() - size.width() / 2, window.center().y() - size.height() / 2);
}

QDialog* SheetManager::currentSheet() const { return m_sheets.empty() ? nullptr : m_sheets.back().data(); }

void SheetManager::beginSheet(QDialog* sheet, std::function<void(int result)> ended) {
    beginSheetOn(m_window, sheet, std::move(ended));
}

void SheetManager::beginSheetOn(QWidget& window, QDialog* sheet, std::function<void(int result)> ended) {
    if (m_sheets.empty()) {
        if (&window != &m_window) {
            m_sheetWindow = &window;
            window.installEventFilter(this);
        }
        QWidget& on = sheetWindow();
        m_focusBefore = on.focusWidget();
        // The overlay covers the content under the toolbars and menus of a main window.
        auto* mainWindow = qobject_cast<QMainWindow*>(&on);
        QWidget* content = mainWindow && mainWindow->centralWidget() ? mainWindow->centralWidget() : &on;
        m_overlay = new DimmOverlay(content);
        m_overlay->show();
        m_overlay->raise();
    }
    QWidget& on = sheetWindow();
    if (sheet->parentWidget() != &on) {
        sheet->setParent(&on, sheet->windowFlags() | Qt::Dialog);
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
    QWidget& on = sheetWindow();
    if (m_focusBefore && on.isVisible()) {
        on.activateWindow();
        m_focusBefore->setFocus(Qt::OtherFocusReason);
    }
    m_focusBefore = nullptr;
    if (m_sheetWindow) {
        m_sheetWindow->removeEventFilter(this);
        m_sheetWindow = nullptr;
    }
    Q_EMIT sheetsChanged(false);
}
