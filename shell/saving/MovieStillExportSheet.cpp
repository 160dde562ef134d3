#include "shell/saving/MovieStillExportSheet.h"

#include "platform/Localized.h"
#include "platform/UserDefaults.h"
#include "saving/stills/MovieStillRules.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QToolTip>
#include <QtWidgets/QVBoxLayout>

namespace {

QString stillsText(const char* key) { return platform::localized(QLatin1String(key)); }

// A pop-up whose items carry the values of one integer default.
QComboBox* settingPopup(platform::UserDefaults& defaults, const QString& key,
                        const QList<std::pair<const char*, int>>& items, QWidget* parent) {
    auto* popup = new QComboBox(parent);
    for (const auto& [title, value] : items) {
        popup->addItem(stillsText(title), value);
    }
    const int index = popup->findData(static_cast<int>(defaults.integerForKey(key)));
    popup->setCurrentIndex(std::max(0, index));
    QObject::connect(popup, &QComboBox::activated, popup, [&defaults, key, popup](int i) {
        defaults.setValue(key, QString::number(popup->itemData(i).toInt()));
    });
    return popup;
}

}   // namespace

MovieStillExportSheet::MovieStillExportSheet(platform::UserDefaults& defaults, const QString& title,
                                             const QString& folderHeader, QWidget* parent)
    : QDialog(parent), m_defaults(defaults) {
    setObjectName(QStringLiteral("MovieStillExportSettings"));
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(title, this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    auto* top = new QHBoxLayout;
    top->addWidget(heading, 1);
    m_helpButton = new QToolButton(this);
    m_helpButton->setText(QStringLiteral("?"));
    top->addWidget(m_helpButton);
    layout->addLayout(top);
    m_helpLabel = new QLabel(stillsText("movie_stills_help"), this);
    m_helpLabel->setVisible(!m_defaults.boolForKey(MovieStillRules::kDidViewHelp));
    layout->addWidget(m_helpLabel);
    connect(m_helpButton, &QToolButton::clicked, this, &MovieStillExportSheet::showHelp);

    auto* form = new QFormLayout;
    m_format = new QComboBox(this);
    m_format->addItem(stillsText("movie_stills_format_tiff"), 0);
    m_format->addItem(stillsText("movie_stills_format_jpeg"), 1);
    form->addRow(stillsText("movie_stills_format"), m_format);
    connect(m_format, &QComboBox::activated, this, [this](int i) {
        m_defaults.setValue(MovieStillRules::kFormat, QString::number(m_format->itemData(i).toInt()));
        adaptUI();
    });

    m_tiffOptions = new QWidget(this);
    auto* tiffRow = new QHBoxLayout(m_tiffOptions);
    tiffRow->setContentsMargins(0, 0, 0, 0);
    m_compression = new QComboBox(m_tiffOptions);
    m_compression->addItem(stillsText("movie_stills_compression_none"), 0);
    m_compression->addItem(stillsText("movie_stills_compression_lzw"), 1);
    m_compression->setCurrentIndex(m_defaults.integerForKey(MovieStillRules::kQualityTiff) != 0 ? 1 : 0);
    connect(m_compression, &QComboBox::activated, this,
            [this](int i) { m_defaults.setValue(MovieStillRules::kQualityTiff, QString::number(i)); });
    tiffRow->addWidget(new QLabel(stillsText("movie_stills_compression"), m_tiffOptions));
    tiffRow->addWidget(m_compression, 1);

    m_jpegOptions = new QWidget(this);
    auto* jpegRow = new QHBoxLayout(m_jpegOptions);
    jpegRow->setContentsMargins(0, 0, 0, 0);
    m_quality = new QComboBox(m_jpegOptions);
    m_qualityText = new QLabel(m_jpegOptions);
    m_qualityText->setMinimumWidth(m_qualityText->fontMetrics().horizontalAdvance(QStringLiteral("100 %")) + 4);
    auto* down = new QToolButton(m_jpegOptions);
    down->setArrowType(Qt::DownArrow);
    auto* up = new QToolButton(m_jpegOptions);
    up->setArrowType(Qt::UpArrow);
    const auto option = [] { return (QApplication::keyboardModifiers() & Qt::AltModifier) != 0; };
    connect(up, &QToolButton::clicked, this, [this, option] { steppedQuality(true, option()); });
    connect(down, &QToolButton::clicked, this, [this, option] { steppedQuality(false, option()); });
    connect(m_quality, &QComboBox::activated, this, [this](int i) {
        const int tag = m_quality->itemData(i).toInt();
        if (tag < 1 || tag > static_cast<int>(MovieStillRules::kJpegPresets.size())) {
            return;   // the in-between item
        }
        m_defaults.setValue(MovieStillRules::kQualityJpeg,
                            QString::number(MovieStillRules::kJpegPresets[static_cast<size_t>(tag - 1)]));
        updateQualityControls();
    });
    jpegRow->addWidget(new QLabel(stillsText("movie_stills_quality"), m_jpegOptions));
    jpegRow->addWidget(m_quality, 1);
    jpegRow->addWidget(m_qualityText);
    jpegRow->addWidget(down);
    jpegRow->addWidget(up);
    form->addRow(m_tiffOptions);
    form->addRow(m_jpegOptions);

    m_livePhotos = new QCheckBox(stillsText("movie_stills_livePhotos"), this);
    m_livePhotos->setChecked(m_defaults.boolForKey(MovieStillRules::kExportAsLivePhotos));
    connect(m_livePhotos, &QCheckBox::toggled, this, [this](bool on) {
        m_defaults.setValue(MovieStillRules::kExportAsLivePhotos, on ? QStringLiteral("1") : QStringLiteral("0"));
        adaptUI();
    });
    form->addRow(m_livePhotos);
    m_livePhotoOptions = new QWidget(this);
    auto* live = new QFormLayout(m_livePhotoOptions);
    live->setContentsMargins(20, 0, 0, 0);
    live->addRow(stillsText("movie_stills_livePhoto_duration"),
                 settingPopup(m_defaults, MovieStillRules::kLivePhotoDuration,
                              {{"1 s", 0}, {"2 s", 1}, {"3 s", 2}, {"4 s", 3}, {"5 s", 4}}, m_livePhotoOptions));
    live->addRow(
        stillsText("movie_stills_livePhoto_quality"),
        settingPopup(m_defaults, MovieStillRules::kLivePhotoQuality,
                     {{"movie_stills_quality_2", 0}, {"movie_stills_quality_3", 1}, {"movie_stills_quality_4", 2}},
                     m_livePhotoOptions));
    live->addRow(stillsText("movie_stills_livePhoto_size"),
                 settingPopup(m_defaults, MovieStillRules::kLivePhotoSize,
                              {{"100 %", 0}, {"75 %", 1}, {"50 %", 2}, {"1920 × 1080", 3}, {"1280 × 720", 4}},
                              m_livePhotoOptions));
    auto* audio = new QCheckBox(stillsText("movie_stills_livePhoto_audio"), m_livePhotoOptions);
    audio->setChecked(m_defaults.integerForKey(MovieStillRules::kLivePhotoAudio) == 0);
    connect(audio, &QCheckBox::toggled, this, [this](bool on) {
        m_defaults.setValue(MovieStillRules::kLivePhotoAudio, on ? QStringLiteral("0") : QStringLiteral("1"));
    });
    live->addRow(audio);
    auto* rate = new QCheckBox(stillsText("movie_stills_livePhoto_rate"), m_livePhotoOptions);
    rate->setChecked(m_defaults.integerForKey(MovieStillRules::kLivePhotoRate) != 0);
    connect(rate, &QCheckBox::toggled, this, [this](bool on) {
        m_defaults.setValue(MovieStillRules::kLivePhotoRate, on ? QStringLiteral("1") : QStringLiteral("0"));
    });
    live->addRow(rate);
    form->addRow(m_livePhotoOptions);
    layout->addLayout(form);

    auto* folderTitle = new QLabel(folderHeader, this);
    folderTitle->setFont(bold);
    layout->addWidget(folderTitle);
    m_location = new QButtonGroup(this);
    auto* nextToMovie = new QRadioButton(stillsText("movie_stills_location_default"), this);
    auto* chosen = new QRadioButton(stillsText("movie_stills_location_custom"), this);
    m_location->addButton(nextToMovie, 1);
    m_location->addButton(chosen, 0);
    (m_defaults.boolForKey(MovieStillRules::kUsesDefaultLocation) ? nextToMovie : chosen)->setChecked(true);
    connect(m_location, &QButtonGroup::idClicked, this, [this](int id) {
        m_defaults.setValue(MovieStillRules::kUsesDefaultLocation, QString::number(id));
        adaptExportButton();
    });
    layout->addWidget(nextToMovie);
    layout->addWidget(chosen);
    layout->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = new QPushButton(stillsText("movie_stills_cancel"), this);
    m_export = new QPushButton(this);
    m_export->setDefault(true);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_export);
    layout->addLayout(buttons);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_export, &QPushButton::clicked, this, &QDialog::accept);
    adaptUI();
}

int MovieStillExportSheet::format() const {
    return MovieStillRules::normalizedFormat(m_defaults.integerForKey(MovieStillRules::kFormat));
}

int MovieStillExportSheet::jpegQuality() const {
    return static_cast<int>(std::clamp<qint64>(m_defaults.integerForKey(MovieStillRules::kQualityJpeg), 1, 100));
}

void MovieStillExportSheet::adaptUI() {
    const bool jpeg = format() == 1;
    m_format->setCurrentIndex(jpeg ? 1 : 0);
    m_tiffOptions->setVisible(!jpeg);
    m_jpegOptions->setVisible(jpeg);
    m_livePhotos->setVisible(jpeg);
    m_livePhotoOptions->setVisible(jpeg && m_defaults.boolForKey(MovieStillRules::kExportAsLivePhotos));
    if (jpeg) {
        updateQualityControls();
    }
    adaptExportButton();
    adjustSize();
}

void MovieStillExportSheet::adaptExportButton() {
    m_export->setText(stillsText(m_defaults.boolForKey(MovieStillRules::kUsesDefaultLocation)
                                     ? "movie_stills_ok_defaultLocation"
                                     : "movie_stills_ok_customLocation"));
}

void MovieStillExportSheet::updateQualityControls() {
    const int value = jpegQuality();
    QStringList presets;
    for (const char* key :
         {"movie_stills_quality_1", "movie_stills_quality_2", "movie_stills_quality_3", "movie_stills_quality_4"}) {
        presets.append(stillsText(key));
    }
    const MovieStillRules::QualityPopup popup =
        MovieStillRules::qualityPopup(value, MovieStillRules::boundsForFormat(1), presets);
    m_quality->clear();
    for (qsizetype i = 0; i < popup.titles.size(); ++i) {
        m_quality->addItem(popup.titles[i], popup.tags[i]);
    }
    m_quality->setCurrentIndex(popup.selectedIndex);
    m_qualityText->setText(MovieStillRules::qualityText(value));
}

void MovieStillExportSheet::steppedQuality(bool up, bool option) {
    if (format() != 1) {
        return;
    }
    const int next = MovieStillRules::steppedQuality(jpegQuality(), up, option, MovieStillRules::boundsForFormat(1));
    m_defaults.setValue(MovieStillRules::kQualityJpeg, QString::number(next));
    updateQualityControls();
}

void MovieStillExportSheet::showHelp() {
    QToolTip::showText(m_helpButton->mapToGlobal(QPoint(0, m_helpButton->height())),
                       stillsText("movie_stills_helpText"), m_helpButton);
    if (m_helpLabel->isVisible()) {
        m_defaults.setValue(MovieStillRules::kDidViewHelp, QStringLiteral("1"));
        m_helpLabel->hide();
        adjustSize();
    }
}
