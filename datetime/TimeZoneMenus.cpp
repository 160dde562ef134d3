#include "datetime/TimeZoneMenus.h"

#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QRegularExpression>

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/strenum.h>
#include <unicode/timezone.h>
#include <unicode/tznames.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>

namespace tzmenus {

namespace {

QMap<QString, QString> stringMap(const QJsonObject& object) {
    QMap<QString, QString> out;
    for (auto it = object.begin(); it != object.end(); ++it) {
        out.insert(it.key(), it.value().toString());
    }
    return out;
}

const QMap<QString, QString>& regionTranslation() {
    static const QMap<QString, QString> table{{QStringLiteral("Africa"), QStringLiteral("Afrika")},
                                              {QStringLiteral("America"), QStringLiteral("Amerika")},
                                              {QStringLiteral("Antarctica"), QStringLiteral("Antarktis")},
                                              {QStringLiteral("Arctic"), QStringLiteral("Arktis")},
                                              {QStringLiteral("Argentina"), QStringLiteral("Argentinien")},
                                              {QStringLiteral("Asia"), QStringLiteral("Asien")},
                                              {QStringLiteral("Atlantic"), QStringLiteral("Atlantik")},
                                              {QStringLiteral("Australia"), QStringLiteral("Australien")},
                                              {QStringLiteral("Europe"), QStringLiteral("Europa")},
                                              {QStringLiteral("Indian"), QStringLiteral("Indien")},
                                              {QStringLiteral("Pacific"), QStringLiteral("Pazifik")}};
    return table;
}

icu::UnicodeString toUnicode(const QString& s) {
    return icu::UnicodeString(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<int32_t>(s.size()));
}

int nearest(double x) { return static_cast<int>(std::round(x)); }

}   // namespace

ZoneResources ZoneResources::fromJson(const QByteArray& json) {
    ZoneResources out;
    const QJsonObject root = QJsonDocument::fromJson(json).object();
    const QJsonObject all = root.value(QStringLiteral("TZC_data_ALL")).toObject();
    for (auto it = all.begin(); it != all.end(); ++it) {
        const QJsonObject city = it.value().toObject();
        out.all.insert(it.key(), {city.value(QStringLiteral("timezone")).toString(),
                                  city.value(QStringLiteral("name")).toString()});
    }
    out.namesEn = stringMap(root.value(QStringLiteral("TZC_data_EN")).toObject());
    out.namesDe = stringMap(root.value(QStringLiteral("TZC_data_DE")).toObject());
    out.placesEn = stringMap(root.value(QStringLiteral("TZC_localized_EN")).toObject());
    out.placesDe = stringMap(root.value(QStringLiteral("TZC_localized_DE")).toObject());
    return out;
}

const ZoneResources& ZoneResources::builtIn() {
    static const ZoneResources resources = [] {
        QFile file(QStringLiteral(":/tz/tz-cities.json"));
        return file.open(QIODevice::ReadOnly) ? fromJson(file.readAll()) : ZoneResources{};
    }();
    return resources;
}

const QStringList& knownZoneIdentifiers() {
    static const QStringList ids = [] {
        QStringList out;
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::StringEnumeration> zones(
            icu::TimeZone::createTimeZoneIDEnumeration(UCAL_ZONE_TYPE_CANONICAL_LOCATION, nullptr, nullptr, status));
        while (U_SUCCESS(status)) {
            const icu::UnicodeString* id = zones->snext(status);
            if (!id) {
                break;
            }
            out.append(QString(reinterpret_cast<const QChar*>(id->getBuffer()), id->length()));
        }
        out.append(QStringLiteral("GMT"));
        return out;
    }();
    return ids;
}

QMap<QString, QString> localizeTimeZoneNames(const QStringList& identifiers, bool english,
                                             const QMap<QString, QString>& placeNames, const QString& systemZone) {
    QStringList ids = identifiers;
    if (!systemZone.isEmpty() && !ids.contains(systemZone)) {
        ids.append(systemZone);
    }
    const auto region = [english](const QString& part) {
        return english ? part : regionTranslation().value(part, part);
    };
    QMap<QString, QString> out;
    for (const QString& id : ids) {
        QString cleaned = id;
        cleaned.replace(u'/', QStringLiteral(" / ")).replace(u'_', u' ');
        const QStringList parts = cleaned.split(QStringLiteral(" / "));
        if (parts.size() == 2) {
            out.insert(id, region(parts[0]) + QStringLiteral(" / ") + placeNames.value(id, parts[1]));
        } else if (parts.size() == 3) {
            out.insert(id, region(parts[0]) + QStringLiteral(" / ") + region(parts[1]) + QStringLiteral(" / ") +
                               placeNames.value(id, parts[2]));
        } else {
            out.insert(id, cleaned);
        }
    }
    return out;
}

QString genericZoneName(const QString& identifier, bool english) {
    static std::mutex mutex;
    static std::unique_ptr<icu::TimeZoneNames> names[2];
    std::lock_guard lock(mutex);
    std::unique_ptr<icu::TimeZoneNames>& table = names[english ? 0 : 1];
    if (!table) {
        UErrorCode status = U_ZERO_ERROR;
        table.reset(icu::TimeZoneNames::createInstance(icu::Locale(english ? "en" : "de"), status));
        if (U_FAILURE(status)) {
            table.reset();
            return {};
        }
    }
    icu::UnicodeString out;
    const UDate now = icu::Calendar::getNow();
    table->getDisplayName(toUnicode(identifier), UTZNM_LONG_GENERIC, now, out);
    if (out.isEmpty()) {
        table->getDisplayName(toUnicode(identifier), UTZNM_LONG_STANDARD, now, out);
    }
    return QString(reinterpret_cast<const QChar*>(out.getBuffer()), out.length());
}

const MenuNode* MenuNode::child(const QString& childTitle) const {
    for (const MenuNode& node : children) {
        if (node.title == childTitle) {
            return &node;
        }
    }
    return nullptr;
}

MenuNode zoneMenuTree(const QMap<QString, QString>& displayPaths, const QMap<QString, QString>& genericNames) {
    std::vector<std::pair<QString, QString>> pairs;   // (display path, identifier)
    for (auto it = displayPaths.begin(); it != displayPaths.end(); ++it) {
        pairs.emplace_back(it.value(), it.key());
    }
    std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    MenuNode root;
    for (const auto& [path, id] : pairs) {
        const QStringList parts = path.split(QStringLiteral(" / "));
        MenuNode* menu = &root;
        for (int i = 0; i + 1 < parts.size(); ++i) {
            auto found = std::find_if(menu->children.begin(), menu->children.end(),
                                      [&](const MenuNode& node) { return node.title == parts[i]; });
            if (found == menu->children.end()) {
                menu->children.push_back(MenuNode{parts[i], {}, {}, {}});
                menu = &menu->children.back();
            } else {
                // An entry of that title becomes a submenu when it was a zone.
                found->identifier.clear();
                found->detail.clear();
                menu = &*found;
            }
        }
        const QString generic = genericNames.value(id);
        const QString detail = generic.isEmpty() ? QString() : QStringLiteral("  ") + generic;
        const QString title = parts.last();
        const bool duplicate = std::any_of(menu->children.begin(), menu->children.end(), [&](const MenuNode& node) {
            return node.title + node.detail == title + detail;
        });
        if (!duplicate) {
            menu->children.push_back(MenuNode{title, detail, id, {}});
        }
    }
    return root;
}

int storedSizeMode(int stored) { return std::clamp(stored, 0, kMaxSizeMode); }

std::optional<int> increasedSizeMode(int mode) {
    if (mode >= kMaxSizeMode) {
        return std::nullopt;
    }
    return std::min(mode + 5, kMaxSizeMode);
}

std::optional<int> decreasedSizeMode(int mode) {
    if (mode <= 0) {
        return std::nullopt;
    }
    return std::max(mode - 5, 0);
}

QString sizeModeKey(bool fullScreen) {
    return fullScreen ? QStringLiteral("tzcUISizeMode_FS") : QStringLiteral("tzcUISizeMode");
}

QString sheetSizeKey(bool fullScreen) {
    return fullScreen ? QStringLiteral("tzcSheetSizeFS") : QStringLiteral("tzcSheetSizeStd");
}

QString sheetSizeString(QSize size) { return QStringLiteral("{%1, %2}").arg(size.width()).arg(size.height()); }

QSize standardSheetSize(const QString& storedFullScreen, const QString& storedStandard, bool fullScreen,
                        QSize minimumSize, QSize defaultSize) {
    const QString stored = fullScreen && !storedFullScreen.isEmpty() ? storedFullScreen : storedStandard;
    if (stored.isEmpty()) {
        return defaultSize;
    }
    static const QRegularExpression number(QStringLiteral("-?\\d+(?:\\.\\d+)?"));
    QRegularExpressionMatchIterator numbers = number.globalMatch(stored);
    QSize size(0, 0);
    if (const QRegularExpressionMatch width = numbers.hasNext() ? numbers.next() : QRegularExpressionMatch();
        width.hasMatch() && numbers.hasNext()) {
        size = QSize(static_cast<int>(width.captured().toDouble()),
                     static_cast<int>(numbers.next().captured().toDouble()));
    }
    return size.expandedTo(minimumSize);
}

std::array<int, 5> columnWidths(double tableWidth, bool overlayScrollers, int mode) {
    std::array<int, 5> out{};
    out[0] = std::clamp(nearest(tableWidth * 2.8 / 100.0), 10, 30);
    out[1] = std::clamp(nearest(tableWidth * 14.8 / 100.0), mode + 60, mode + 120);
    const int rest = static_cast<int>(tableWidth) - (overlayScrollers ? 32 : 47) - out[0] - out[1];
    out[2] = out[3] = static_cast<int>(std::floor(rest / 3.0));
    out[4] = rest - 2 * out[2];
    return out;
}

int rowHeight(int mode, bool twoLines) { return mode + (twoLines ? 34 : 25); }
int detailThumbSize(int mode) { return mode + 90; }

DisabledSliderLook disabledSliderLook(const QRectF& bar, const QRectF& knobRect, double controlWidth, double value,
                                      double minimum, double maximum, double backingScale) {
    DisabledSliderLook look;
    const double span = maximum == minimum ? 1.0 : maximum - minimum;
    const double fraction = std::clamp((value - minimum) / span, 0.0, 1.0);
    const QRectF line(bar.x() + 1.0, bar.y() + 1.0, std::max(0.0, bar.width() - 2.0), 1.0);
    const double filled = std::min(line.width(), fraction * std::max(0.0, controlWidth - 8.0));
    look.filledBar = QRectF(line.x(), line.y(), filled, 1.0);
    look.restBar = QRectF(line.x() + filled, line.y(), line.width() - filled, 1.0);
    QRectF knob = knobRect.adjusted(2.0, 2.0, -2.0, -2.0).translated(0.0, 0.5);
    knob.setSize(knob.size() - QSizeF(1.0, 1.0));
    knob.adjust(2.5, 2.5, -2.5, -2.5);
    if (backingScale >= 2.0) {
        knob.translate(0.5, 0.0);
    }
    look.knob = knob;
    return look;
}

}   // namespace tzmenus
