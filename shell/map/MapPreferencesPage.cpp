#include "shell/map/MapPreferencesPage.h"

#include "map/MapDisplaySettings.h"
#include "map/search/NominatimGeocoder.h"
#include "map/tiles/TileSource.h"
#include "platform/Localized.h"
#include "platform/UserDefaults.h"

#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

namespace {

// One template field: shows the stored template (or the default), stores a usable one when editing ends, and says
// when one is not.
QLineEdit* mapTemplateField(platform::UserDefaults& defaults, const QString& key, const QString& fallback,
                            QLabel* problem, QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(key);
    field->setPlaceholderText(fallback.isEmpty() ? platform::localized(QStringLiteral("prefMap_noImagery")) : fallback);
    field->setText(defaults.hasStoredValue(key) ? defaults.stringForKey(key) : fallback);
    field->setClearButtonEnabled(true);
    QObject::connect(field, &QLineEdit::editingFinished, field, [&defaults, key, fallback, field, problem] {
        const QString text = field->text().trimmed();
        if (text.isEmpty() || text == fallback) {
            defaults.removeValue(key);
            problem->clear();
            return;
        }
        if (!TileSource::isUsableTemplate(text)) {
            problem->setText(platform::localized(QStringLiteral("prefMap_badTemplate")));
            return;
        }
        problem->clear();
        if (defaults.stringForKey(key) != text) {
            defaults.setValue(key, text);
        }
    });
    return field;
}

}   // namespace

QWidget* makeMapPreferencesPage(platform::UserDefaults& defaults, QWidget* parent) {
    auto* page = new QWidget(parent);
    page->setObjectName(QStringLiteral("mapPreferences"));
    auto* form = new QFormLayout(page);
    auto* problem = new QLabel(page);
    problem->setObjectName(QStringLiteral("mapTemplateProblem"));
    problem->setStyleSheet(QStringLiteral("color: #b00020;"));
    problem->setWordWrap(true);
    form->addRow(
        platform::localized(QStringLiteral("prefMap_tiles")),
        mapTemplateField(defaults, mapdisplay::kTileTemplateKey, mapdisplay::kDefaultTileTemplate, problem, page));
    form->addRow(platform::localized(QStringLiteral("prefMap_imagery")),
                 mapTemplateField(defaults, mapdisplay::kImageryTemplateKey, QString(), problem, page));
    form->addRow(problem);
    // The place search's service: an http(s) address, or empty for the offline places alone.
    auto* endpoint = new QLineEdit(page);
    const QString endpointKey = QStringLiteral("locationSearchEndpoint");
    endpoint->setObjectName(endpointKey);
    endpoint->setText(defaults.stringForKey(endpointKey));
    endpoint->setClearButtonEnabled(true);
    QObject::connect(endpoint, &QLineEdit::editingFinished, endpoint, [&defaults, endpointKey, endpoint, problem] {
        const QString text = endpoint->text().trimmed();
        if (!text.isEmpty() && !geosearch::NominatimGeocoder::searchUrl(text, QStringLiteral("x"), QString())) {
            problem->setText(platform::localized(QStringLiteral("prefMap_badEndpoint")));
            return;
        }
        problem->clear();
        if (defaults.stringForKey(endpointKey) != text) {
            defaults.setValue(endpointKey, text);
        }
    });
    form->addRow(platform::localized(QStringLiteral("map_search_endpoint")), endpoint);
    auto* endpointNote = new QLabel(platform::localized(QStringLiteral("map_search_endpointNote")), page);
    endpointNote->setWordWrap(true);
    form->addRow(endpointNote);
    auto* note = new QLabel(platform::localized(QStringLiteral("prefMap_note")), page);
    note->setWordWrap(true);
    form->addRow(note);
    return page;
}
