#include "shell/packagepreview/PackagePreviewWindow.h"

#include "platform/TimeZone.h"

#include <QtCore/QFileInfo>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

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

} // namespace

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
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("packagePreviewText"));
    m_label->setTextFormat(Qt::RichText);
    m_label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_label->setWordWrap(true);
    m_label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_label->setText(html(m_text, palette()));
    m_label->setVisible(!m_text.spans.empty());
    layout->addWidget(m_label, 0);
    if (m_picture.isNull()) {
        layout->addStretch(1);
    }
    resize(560, m_picture.isNull() ? 240 : 560);
}

QString PackagePreviewWindow::html(const PackagePreviewText::Text& text, const QPalette& palette) {
    QString out = QStringLiteral("<div style=\"font-size: 12pt; line-height: 100%;\">");
    const QString secondary = palette.color(QPalette::PlaceholderText).name();
    for (const PackagePreviewText::Span& span : text.spans) {
        QString escaped = span.text.toHtmlEscaped();
        escaped.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
        switch (span.style) {
        case PackagePreviewText::Style::Title: out += QStringLiteral("<b>%1</b>").arg(escaped); break;
        case PackagePreviewText::Style::Plain: out += escaped; break;
        case PackagePreviewText::Style::Italic: out += QStringLiteral("<i>%1</i>").arg(escaped); break;
        case PackagePreviewText::Style::Secondary:
            out += QStringLiteral("<i><span style=\"color: %1;\">%2</span></i>").arg(secondary, escaped);
            break;
        }
    }
    return out + QStringLiteral("</div>");
}

void PackagePreviewWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
