#include "shell/state/MyTrayTableModel.h"

#include "platform/Localized.h"
#include "platform/RegularFile.h"
#include "state/StateLocations.h"

#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QLocale>
#include <QtGui/QPalette>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtGui/QTextDocumentFragment>
#include <QtGui/QGuiApplication>

#include <cmath>

namespace {

// A preview picture is a small JPEG or PNG; anything larger is not read.
constexpr qint64 kMaxPreviewBytes = 8 * 1024 * 1024;

QImage blankPreview() {
    QImage image(126, 126, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

}   // namespace

MyTrayTableModel::MyTrayTableModel(MyAppStateTrayController& tray, QObject* parent)
    : QAbstractListModel(parent), m_tray(tray) {}

int MyTrayTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant MyTrayTableModel::data(const QModelIndex& index, int role) const {
    const int row = index.row();
    if (!index.isValid() || row >= rowCount()) {
        return {};
    }
    const Shown& shown = m_rows[static_cast<size_t>(row)];
    const auto& tray = shown.row;
    switch (role) {
    case Qt::DisplayRole:
        if (row == 0 && tray.kind == MyAppStateTrayController::RowKind::Superfolder && m_tray.showsRootFolder()) {
            return platform::localized(QStringLiteral("trayWindow_title"));
        }
        return tray.kind == MyAppStateTrayController::RowKind::State ? tray.data.sortName : tray.data.displayName;
    case Qt::SizeHintRole: {
        const double scale = look ? look(row).height : 1.0;
        const int gap = gapAbove ? gapAbove(row) : 0;
        return QSize(200, static_cast<int>(std::lround(shown.height * scale)) + gap);
    }
    case FullHeightRole:
        return shown.height;
    case GapAboveRole:
        return gapAbove ? gapAbove(row) : 0;
    case ShiftRole:
        return look ? look(row).shift : 0.0;
    case OpacityRole:
        return look ? look(row).opacity : 1.0;
    case KindRole:
        return static_cast<int>(tray.kind);
    case DimmedRole:
        return shown.dimmed;
    case LoadedRole:
        return shown.loaded;
    case SelectedRole:
        return shown.selected;
    default:
        return {};
    }
}

void MyTrayTableModel::reload() {
    beginResetModel();
    m_skimmedRow = -1;
    m_rows.clear();
    const auto& rows = m_tray.rows();
    m_rows.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const int row = static_cast<int>(i);
        m_rows.push_back({rows[i], m_tray.rowHeight(row), m_tray.isRowDimmed(row), m_tray.isLoadedStateRow(row),
                          m_tray.selectedRow() == row});
    }
    endResetModel();
}

QStringList MyTrayTableModel::keys() const {
    QStringList keys;
    keys.reserve(static_cast<qsizetype>(m_rows.size()));
    for (const Shown& shown : m_rows) {
        keys.append(shown.row.kind == MyAppStateTrayController::RowKind::Empty ? QString() : shown.row.data.statePath);
    }
    return keys;
}

QImage MyTrayTableModel::previewImage(int row) const {
    if (row < 0 || row >= rowCount()) {
        return {};
    }
    if (row == m_skimmedRow && !m_skimmedImage.isNull()) {
        return m_skimmedImage;
    }
    const QString path = m_rows[static_cast<size_t>(row)].row.data.statePath;
    if (path.isEmpty()) {
        return {};
    }
    const auto cached = m_previews.constFind(path);
    if (cached != m_previews.constEnd()) {
        return *cached;
    }
    QImage image;
    // A regular file only, never waited for (the row is painted on the main thread).
    if (const auto bytes =
            platform::readRegularFile(StateLocations::packageMembers(path).previewImage, kMaxPreviewBytes)) {
        image = QImage::fromData(*bytes);
    }
    // The clear 10 x 10 picture of a state without thumbnails counts as none.
    if (image.isNull() || image.width() <= 10) {
        image = blankPreview();
    }
    m_previews.insert(path, image);
    return image;
}

void MyTrayTableModel::setSkimmedImage(int row, const QImage& image) {
    const int old = m_skimmedRow;
    m_skimmedRow = image.isNull() ? -1 : row;
    m_skimmedImage = image;
    for (const int changed : {old, m_skimmedRow}) {
        if (changed >= 0 && changed < rowCount()) {
            Q_EMIT dataChanged(index(changed), index(changed));
        }
    }
}

void MyTrayTableModel::layOutSummary(int row, QTextDocument& document, const QPalette& palette) const {
    document.clear();
    if (row < 0 || row >= rowCount()) {
        return;
    }
    const auto& tray = m_rows[static_cast<size_t>(row)].row;
    StateSummaryText::Options options;
    options.sizeMode = m_tray.sizeMode();
    options.isShownFolderEmpty = tray.kind == MyAppStateTrayController::RowKind::Empty;
    options.locale = QLocale();
    options.dateText = [](platform::Date date) {
        const QDateTime moment = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(date.secondsSince1970() * 1000.0));
        return QLocale().toString(moment.date(), QLocale::ShortFormat);
    };
    QVariantMap data = options.isShownFolderEmpty ? StateSummaryText::emptyFolderData()
                                                  : tray.data.previewData.value_or(QVariantMap());
    if (!options.isShownFolderEmpty && !tray.data.previewData) {
        data.insert(QStringLiteral("activeFolderName"), tray.data.sortName);
    }
    const StateSummaryText::Text text = StateSummaryText::build(data, options);
    const bool dimmed = m_rows[static_cast<size_t>(row)].dimmed;
    const bool dark = palette.color(QPalette::Window).lightness() < 128;
    const QColor base = palette.color(QPalette::Text);
    QColor secondary = base;
    secondary.setAlphaF(0.6);
    QColor faint = dark ? QColor(255, 255, 255) : QColor(0, 0, 0);
    faint.setAlphaF(0.4);
    QTextCursor cursor(&document);
    for (const StateSummaryText::Span& span : text.spans) {
        QTextCharFormat format;
        format.setFontPointSize(span.style == StateSummaryText::Style::Title ? 12.5 : 11);
        format.setFontWeight(span.style == StateSummaryText::Style::Title ? QFont::Bold : QFont::Normal);
        format.setFontItalic(span.style == StateSummaryText::Style::Italic ||
                             span.style == StateSummaryText::Style::Note);
        format.setForeground(dimmed || options.isShownFolderEmpty          ? faint
                             : span.style == StateSummaryText::Style::Note ? secondary
                                                                           : base);
        // Line breaks start new blocks so that the note wraps as a paragraph of its own.
        const QStringList lines = span.text.split(u'\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0) {
                cursor.insertBlock();
            }
            cursor.insertText(lines.at(i), format);
        }
    }
    // The search text is marked where it first occurs.
    if (m_tray.isSearchActive() && m_tray.isSearchTermHighlighting()) {
        QTextCursor found = document.find(m_tray.searchText());
        if (!found.isNull()) {
            QTextCharFormat mark;
            mark.setBackground(QColor(255, 255, 0));
            mark.setForeground(Qt::black);
            found.mergeCharFormat(mark);
        }
    }
}
