#include "map/tiles/TileSource.h"

bool TileSource::isUsableTemplate(const QString& urlTemplate) {
    for (const char* placeholder : {"{z}", "{x}", "{y}"}) {
        if (!urlTemplate.contains(QLatin1String(placeholder))) {
            return false;
        }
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
