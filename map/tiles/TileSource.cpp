#include "map/tiles/TileSource.h"

#include <algorithm>

bool TileSource::isUsableTemplate(const QString& urlTemplate) {
    for (const char* placeholder : {"{z}", "{x}", "{y}"}) {
        if (!urlTemplate.contains(QLatin1String(placeholder))) {
            return false;
        }
    }
    // Scheme, user, host and port end where the path, query or fragment starts; no brace before that.
    const qsizetype authority = urlTemplate.indexOf(QLatin1String("://"));
    if (authority < 0) {
        return false;
    }
    qsizetype pathStart = urlTemplate.size();
    for (const QChar c : {QLatin1Char('/'), QLatin1Char('?'), QLatin1Char('#')}) {
        const qsizetype at = urlTemplate.indexOf(c, authority + 3);
        if (at >= 0) {
            pathStart = std::min(pathStart, at);
        }
    }
    const QStringView head = QStringView(urlTemplate).left(pathStart);
    if (head.contains(QLatin1Char('{')) || head.contains(QLatin1Char('}'))) {
        return false;
    }
    const QUrl url = TileSource{urlTemplate}.urlFor(TileKey{});
    return url.isValid() && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http")) &&
           !url.host().isEmpty();
}

QUrl TileSource::urlFor(const TileKey& key) const {
    QString text = urlTemplate;
    text.replace(QLatin1String("{z}"), QString::number(key.z));
    text.replace(QLatin1String("{x}"), QString::number(key.x));
    text.replace(QLatin1String("{y}"), QString::number(key.y));
    return QUrl(text, QUrl::StrictMode);
}
