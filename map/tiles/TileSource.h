#pragma once

#include <QtCore/QHashFunctions>
#include <QtCore/QString>
#include <QtCore/QUrl>

// One tile of the XYZ pyramid: zoom z, column x and row y (0 ≤ x, y < 2^z).
struct TileKey {
    int z = 0;
    int x = 0;
    int y = 0;
    bool operator==(const TileKey&) const = default;
    // The tile one level up that holds this one.
    [[nodiscard]] TileKey parent() const { return {z - 1, x / 2, y / 2}; }
};

inline size_t qHash(const TileKey& key, size_t seed = 0) { return qHashMulti(seed, key.z, key.x, key.y); }

// Where tiles come from: an http(s) URL template with {z}, {x} and {y} after its one fixed host (no placeholder in
// the scheme, host or port: every tile comes from the same server), the deepest zoom it serves, the attribution it
// requires.
struct TileSource {
    QString urlTemplate;
    int maxZoom = 19;
    QString attribution;

    // A template is usable when it is an http(s) URL naming all three of {z}, {x} and {y}, none of them (nor any
    // other brace) before the path: the host never changes with the tile.
    [[nodiscard]] static bool isUsableTemplate(const QString& urlTemplate);
    [[nodiscard]] bool isUsable() const { return isUsableTemplate(urlTemplate); }
    [[nodiscard]] QUrl urlFor(const TileKey& key) const;
    bool operator==(const TileSource&) const = default;
};
