#include "shell/packagepreview/PackagePreviewWindow.h"

#include "platform/TimeZone.h"

#include <QtCore/QFileInfo>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

namespace {

// The picture fitted into the room it is given, proportions kept, centred; nothing drawn without one.
class PackagePictureView : public QWidget {
public:
    PackagePictureView(QImage picture, QWidget* parent) : QWidget(parent), m_picture(std::move(picture)) {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        setMinimumSize(64, 64);
    }
    [[nodiscard]] QSize sizeHint() const override { return m_picture.isNull() ? QSize(64, 64) : m_picture.size(); }

protected:
    void paintEvent(QPaintEvent*) override {
        if (m_picture.isNull()) {
            return;
        }
        const QSizeF fitted = QSizeF(m_picture.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
        const QRectF target(QPointF((width() - fitted.width()) / 2.0, (height() - fitted.height()) / 2.0), fitted);
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, m_picture);
    }

private:
    QImage m_picture;
};

// The summary's lines, centred, each cut in the middle when it is wider than the view; line spacing 1.0, 12 points.
class PackageSummaryView : public QWidget {
public:
    PackageSummaryView(PackagePreviewText::Text text, QWidget* parent)
        : QWidget(parent), m_lines(PackagePreviewText::lines(text)) {
        QFont base = font();
        base.setPointSizeF(12.0);
        setFont(base);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    [[nodiscard]] QSize sizeHint() const override {
        const QFontMetricsF metrics(font());
        return {200, int(std::ceil(metrics.lineSpacing() * double(m_lines.size())))};
    }
    [[nodiscard]] QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }
    // The lines as the view's width shows them.
    [[nodiscard]] std::vector<PackagePreviewText::Line> shownLines() const {
        std::vector<PackagePreviewText::Line> shown;
        for (const PackagePreviewText::Line& line : m_lines) {
            shown.push_back(PackagePreviewText::elidedInTheMiddle(line, width(), [this](const QString& t, auto style) {
                return QFontMetricsF(fontFor(style)).horizontalAdvance(t);
            }));
        }
        return shown;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QFontMetricsF metrics(font());
        double baseline = metrics.ascent();
        for (const PackagePreviewText::Line& line : shownLines()) {
            double lineWidth = 0.0;
            for (const PackagePreviewText::Span& span : line) {
                lineWidth += QFontMetricsF(fontFor(span.style)).horizontalAdvance(span.text);
            }
            double x = (width() - lineWidth) / 2.0;
            for (const PackagePreviewText::Span& span : line) {
                const QFont spanFont = fontFor(span.style);
                painter.setFont(spanFont);
                painter.setPen(palette().color(span.style == PackagePreviewText::Style::Secondary
                                                   ? QPalette::PlaceholderText
                                                   : QPalette::WindowText));
                painter.drawText(QPointF(x, baseline), span.text);
                x += QFontMetricsF(spanFont).horizontalAdvance(span.text);
            }
            baseline += metrics.lineSpacing();
        }
    }

private:
    [[nodiscard]] QFont fontFor(PackagePreviewText::Style style) const {
        QFont styled = font();
        styled.setBold(style == PackagePreviewText::Style::Title);
        styled.setItalic(style == PackagePreviewText::Style::Italic || style == PackagePreviewText::Style::Secondary);
        return styled;
    }

    std::vector<PackagePreviewText::Line> m_lines;
};

}   // namespace

PackagePreviewWindow::PackagePreviewWindow(const QString& packagePath, QWidget* parent)
    : QWidget(parent), m_picture(PackageReader::image(packagePath)),
      m_text(PackagePreviewText::build(PackageReader::summary(packagePath), QLocale(), platform::TimeZone::system())) {
    if (m_text.spans.empty() && m_picture.isNull()) {
        m_text = PackagePreviewText::noSummary();   // not an empty window
    }
    setWindowTitle(QFileInfo(packagePath).completeBaseName());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(kTextGap);
    if (!m_picture.isNull()) {
        layout->addWidget(new PackagePictureView(m_picture, this), 1);
    }
    auto* summary = new PackageSummaryView(m_text, this);
    summary->setObjectName(QStringLiteral("packagePreviewText"));
    summary->setVisible(!m_text.spans.empty());
    layout->addWidget(summary, 0);
    if (m_picture.isNull()) {
        layout->addStretch(1);
    }
    resize(560, m_picture.isNull() ? 240 : 560);
}

void PackagePreviewWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
