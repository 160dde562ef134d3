#include "media/readers/MovieContainerFacts.h"

#include "media/readers/BoxWalk.h"

#include <QtCore/QByteArray>
#include <QtCore/QHash>

#include <array>
#include <cmath>
#include <vector>

namespace movie_container_walk {

using box_walk::Box;
using box_walk::fourcc;
using box_walk::Range;
using platform::ByteOrder;
using platform::PositionedReader;

// Real movies have a handful of top-level boxes and tens of children in a box; the bounds only stop damaged files.
constexpr uint32_t kMaxTopLevelBoxes = 4096;
constexpr uint32_t kMaxChildren = 1024;
constexpr uint32_t kMaxKeys = 1024;
constexpr uint64_t kMaxKeyLength = 1024;
// A value longer than this many bytes cannot decode to a text within the length the item keeps.
constexpr uint64_t kMaxValueBytes = 4 * MovieContainerFacts::kMaxTextLength;
constexpr uint32_t kTitleAtom = 0xA96E616D;   // "\xA9nam"

using Matrix = std::array<std::array<int32_t, 3>, 3>;

constexpr Matrix kIdentity{{{1 << 16, 0, 0}, {0, 1 << 16, 0}, {0, 0, 1 << 30}}};

// The metadata keys the item asks for, lower-case: the demuxer's dictionary compares keys without case.
bool isAskedKey(const QByteArray& lower) {
    static const std::array<QByteArray, 9> kKeys{"title",
                                                 "com.apple.quicktime.title",
                                                 "com.apple.quicktime.location.iso6709",
                                                 "com.apple.quicktime.make",
                                                 "com.apple.quicktime.model",
                                                 "com.apple.quicktime.content.identifier",
                                                 "com.apple.quicktime.creationdate",
                                                 "com.apple.quicktime.software",
                                                 "software"};
    return std::find(kKeys.cbegin(), kKeys.cend(), lower) != kKeys.cend();
}

class MovieWalk {
public:
    explicit MovieWalk(const PositionedReader& file) : m_file(file) {}

    std::optional<MovieContainerFacts> run() {
        std::optional<Box> moov;
        bool unknownTopLevel = false;
        box_walk::forEachBox(m_file, Range{0, m_file.size()}, kMaxTopLevelBoxes, [&](const Box& box) {
            switch (box.type) {
            case fourcc("moov"):
                if (!moov) {
                    moov = box;   // a second one is skipped by the demuxer as well
                }
                return true;
            case fourcc("ftyp"):
            case fourcc("mdat"):
            case fourcc("free"):
            case fourcc("skip"):
            case fourcc("wide"):
            case fourcc("uuid"):
            case fourcc("pnot"):
                return true;
            default:
                unknownTopLevel = true;   // fragments, top-level metadata and the like
                return false;
            }
        });
        if (!moov || unknownTopLevel) {
            return std::nullopt;
        }
        box_walk::forEachBox(m_file, moov->content(), kMaxChildren, [&](const Box& child) {
            readMovieChild(child);
            return !m_failed;
        });
        if (m_failed || !m_duration) {
            return std::nullopt;
        }
        MovieContainerFacts facts;
        facts.duration = double(*m_duration) / 1'000'000.0;
        facts.naturalSize = m_naturalSize;
        facts.displaySize = m_displaySize;
        facts.title = firstText({"title", "com.apple.quicktime.title"});
        facts.location = text("com.apple.quicktime.location.iso6709");
        facts.make = text("com.apple.quicktime.make");
        facts.model = text("com.apple.quicktime.model");
        facts.contentIdentifier = text("com.apple.quicktime.content.identifier");
        facts.creationDate = text("com.apple.quicktime.creationdate");
        facts.software = firstText({"com.apple.quicktime.software", "software"});
        return facts;
    }

private:
    void readMovieChild(const Box& child) {
        switch (child.type) {
        case fourcc("mvhd"):
            readMovieHeader(child);
            break;
        case fourcc("trak"):
            readTrack(child);
            break;
        case fourcc("udta"):
            readUserData(child);
            break;
        case fourcc("meta"):
            readMeta(child);
            break;
        case fourcc("mvex"):   // fragmented: the duration comes from elsewhere
        case fourcc("cmov"):   // compressed header
        case fourcc("ilst"):
        case fourcc("keys"):
            m_failed = true;
            break;
        default:
            break;
        }
    }

    // mvhd: the time scale, the duration (rounded to microseconds, halves away from zero) and the movie's matrix.
    void readMovieHeader(const Box& box) {
        if (m_duration) {
            m_failed = true;
            return;
        }
        const uint64_t at = box.contentBegin();
        const auto version = m_file.u8At(at);
        if (!version || *version > 1) {
            m_failed = true;
            return;
        }
        const uint64_t scaleAt = at + (*version == 1 ? 20 : 12);
        const auto scale = m_file.u32At(scaleAt, ByteOrder::Big);
        const std::optional<uint64_t> duration =
            *version == 1 ? m_file.u64At(scaleAt + 4, ByteOrder::Big)
                          : std::optional<uint64_t>(m_file.u32At(scaleAt + 4, ByteOrder::Big));
        const uint64_t matrixAt = scaleAt + (*version == 1 ? 12 : 8) + 4 + 2 + 10;
        const auto matrix = readMatrix(matrixAt, box.end);
        if (!scale || *scale == 0 || *scale > INT32_MAX || !duration || *duration > uint64_t(INT64_MAX) / 4 ||
            !matrix) {
            m_failed = true;
            return;
        }
        const auto product = static_cast<unsigned __int128>(*duration) * 1'000'000u + *scale / 2;
        m_duration = static_cast<int64_t>(product / *scale);
        m_movieMatrix = *matrix;
    }

    std::optional<Matrix> readMatrix(uint64_t at, uint64_t end) const {
        if (!platform::fitsIn(at, 36, end)) {
            return std::nullopt;
        }
        Matrix matrix{};
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                const auto value = m_file.u32At(at + 4 * (3 * i + j), ByteOrder::Big);
                if (!value) {
                    return std::nullopt;
                }
                matrix[i][j] = static_cast<int32_t>(*value);
            }
        }
        return matrix;
    }

    struct Track {
        std::optional<Matrix> matrix;
        uint32_t handler = 0;
        uint32_t format = 0;
        uint32_t entries = 0;
        QSize size{0, 0};
    };

    void readTrack(const Box& trak) {
        if (!m_duration) {
            m_failed = true;   // the movie's matrix is not known yet
            return;
        }
        Track track;
        box_walk::forEachBox(m_file, trak.content(), kMaxChildren, [&](const Box& child) {
            if (child.type == fourcc("tkhd")) {
                const auto version = m_file.u8At(child.contentBegin());
                if (!version || *version > 1) {
                    m_failed = true;
                } else {
                    track.matrix = readMatrix(child.contentBegin() + (*version == 1 ? 52 : 40), child.end);
                    m_failed = !track.matrix;
                }
            } else if (child.type == fourcc("mdia")) {
                readMedia(child, track);
            } else if (child.type == fourcc("udta") || child.type == fourcc("meta")) {
                m_failed = true;   // a track's own metadata goes into the movie's too
            }
            return !m_failed;
        });
        if (m_failed || m_haveVideo) {
            return;
        }
        if (track.handler == fourcc("vide")) {
            if (track.entries != 1 || track.size.isEmpty()) {
                m_failed = true;   // the demuxer would look at the frames for the size
                return;
            }
            m_haveVideo = true;
            m_naturalSize = track.size;
            m_displaySize = displaySize(track);
        } else if (track.handler != fourcc("soun") && track.format != 0 && track.format != fourcc("mebx") &&
                   track.format != fourcc("tmcd")) {
            m_failed = true;   // a sample format the demuxer might take for video
        }
    }

    void readMedia(const Box& mdia, Track& track) {
        box_walk::forEachBox(m_file, mdia.content(), kMaxChildren, [&](const Box& child) {
            if (child.type == fourcc("hdlr")) {
                const auto type = m_file.u32At(child.contentBegin() + 8, ByteOrder::Big);
                m_failed = !type;
                track.handler = type.value_or(0);
            } else if (child.type == fourcc("minf")) {
                readMediaInformation(child, track);
            }
            return !m_failed;
        });
    }

    void readMediaInformation(const Box& minf, Track& track) {
        box_walk::forEachBox(m_file, minf.content(), kMaxChildren, [&](const Box& child) {
            if (child.type == fourcc("hdlr")) {
                // A data handler ("alis", "url "); one naming a media kind would change the track's.
                const auto type = m_file.u32At(child.contentBegin() + 8, ByteOrder::Big);
                m_failed = !type || *type == fourcc("vide") || *type == fourcc("soun") || *type == fourcc("subp") ||
                           *type == fourcc("clcp") || *type == fourcc("m1a ");
            } else if (child.type == fourcc("stbl")) {
                const auto stsd = firstChild(child.content(), fourcc("stsd"));
                if (stsd) {
                    readSampleDescription(*stsd, track);
                }
            }
            return !m_failed;
        });
    }

    // stsd: the entry count, and of the first entry its format and, for video, width and height.
    void readSampleDescription(const Box& stsd, Track& track) {
        const uint64_t at = stsd.contentBegin();
        const auto entries = m_file.u32At(at + 4, ByteOrder::Big);
        if (!entries) {
            m_failed = true;
            return;
        }
        track.entries = *entries;
        if (*entries == 0) {
            return;
        }
        const auto entry = box_walk::boxAt(m_file, at + 8, stsd.end);
        if (!entry) {
            m_failed = true;
            return;
        }
        track.format = entry->type;
        if (entry->end - entry->offset >= 36) {
            const auto width = m_file.u16At(entry->offset + 32, ByteOrder::Big);
            const auto height = m_file.u16At(entry->offset + 34, ByteOrder::Big);
            if (width && height) {
                track.size = QSize(*width, *height);
            }
        }
    }

    // The track's size turned by its matrix times the movie's, in the demuxer's fixed-point steps.
    QSize displaySize(const Track& track) const {
        Matrix result{};
        if (track.matrix) {
            for (int i = 0; i < 3; ++i) {
                constexpr std::array<int, 3> kShift{16, 16, 30};
                for (int j = 0; j < 3; ++j) {
                    int64_t sum = 0;
                    for (int e = 0; e < 3; ++e) {
                        sum += (int64_t((*track.matrix)[i][e]) * m_movieMatrix[e][j]) >> kShift[e];
                    }
                    result[i][j] = static_cast<int32_t>(sum);
                }
            }
        }
        double a = 1;
        double b = 0;
        double c = 0;
        double d = 1;
        if (track.matrix && result != kIdentity) {
            a = result[0][0] / 65536.0;
            b = result[0][1] / 65536.0;
            c = result[1][0] / 65536.0;
            d = result[1][1] / 65536.0;
        }
        const double w = track.size.width();
        const double h = track.size.height();
        return QSize(int(std::fabs(a * w + c * h)), int(std::fabs(b * w + d * h)));
    }

    std::optional<Box> firstChild(Range range, uint32_t type) const {
        std::optional<Box> found;
        box_walk::forEachBox(m_file, range, kMaxChildren, [&](const Box& child) {
            if (child.type == type) {
                found = child;
            }
            return !found;
        });
        return found;
    }

    // udta: a metadata box, an item list, or text atoms of which only the title is asked for.
    void readUserData(const Box& udta) {
        box_walk::forEachBox(m_file, udta.content(), kMaxChildren, [&](const Box& child) {
            if (child.type == fourcc("meta")) {
                readMeta(child);
            } else if (child.type == fourcc("ilst")) {
                readItemList(child);
            } else if (child.type == kTitleAtom) {
                m_failed = true;   // a QuickTime text atom, possibly in a Mac encoding
            }
            return !m_failed;
        });
    }

    // meta: with or without version and flags; its children begin with the handler.
    void readMeta(const Box& meta) {
        Range children = meta.content();
        if (m_file.u32At(children.begin, ByteOrder::Big) == 0u) {
            children.begin += 4;
        }
        const auto first = box_walk::boxAt(m_file, children.begin, children.end);
        if (!first || first->type != fourcc("hdlr")) {
            m_failed = true;
            return;
        }
        box_walk::forEachBox(m_file, children, kMaxChildren, [&](const Box& child) {
            if (child.type == fourcc("hdlr")) {
                if (m_file.u32At(child.contentBegin() + 8, ByteOrder::Big) == fourcc("mdta")) {
                    m_keyedItems = true;
                }
            } else if (child.type == fourcc("keys")) {
                readKeys(child);
            } else if (child.type == fourcc("ilst")) {
                readItemList(child);
            }
            return !m_failed;
        });
    }

    // keys: every key in the "mdta" name space, each read up to its first zero byte.
    void readKeys(const Box& keys) {
        const uint64_t at = keys.contentBegin();
        const auto count = m_file.u32At(at + 4, ByteOrder::Big);
        if (!count || *count > kMaxKeys) {
            m_failed = true;
            return;
        }
        std::vector<QByteArray> names;
        uint64_t position = at + 8;
        for (uint32_t i = 0; i < *count; ++i) {
            const auto size = m_file.u32At(position, ByteOrder::Big);
            const auto space = m_file.u32At(position + 4, ByteOrder::Big);
            if (!size || !space || *space != fourcc("mdta") || *size < 8 || *size - 8 > kMaxKeyLength ||
                !platform::fitsIn(position, *size, keys.end)) {
                m_failed = true;
                return;
            }
            const auto name = m_file.bytesAt(position + 8, *size - 8);
            if (!name) {
                m_failed = true;
                return;
            }
            const qsizetype zero = name->indexOf('\0');
            names.push_back(zero < 0 ? *name : name->left(zero));
            position += *size;
        }
        m_keys = std::move(names);
    }

    // ilst: of every item the first "data" box's text, under the key its type names.
    void readItemList(const Box& ilst) {
        box_walk::forEachBox(m_file, ilst.content(), kMaxChildren, [&](const Box& item) {
            readItem(item);
            return !m_failed;
        });
    }

    void readItem(const Box& item) {
        const uint64_t contentLength = item.end - item.contentBegin();
        if (contentLength <= 8) {
            m_failed = item.type == kTitleAtom;
            return;
        }
        const auto dataSize = m_file.u32At(item.contentBegin(), ByteOrder::Big);
        const auto tag = m_file.u32At(item.contentBegin() + 4, ByteOrder::Big);
        if (!dataSize || !tag) {
            m_failed = true;
            return;
        }
        if (*tag != fourcc("data") || *dataSize > contentLength) {
            return;   // skipped by the demuxer too
        }
        if (*dataSize < 16) {
            m_failed = true;   // the demuxer refuses the whole file
            return;
        }
        QByteArray key;
        if (item.type == kTitleAtom) {
            key = "title";
        } else if (item.type == fourcc("covr")) {
            return;   // cover art
        } else if (m_keyedItems && m_keys && item.type >= 1 && item.type <= m_keys->size()) {
            key = (*m_keys)[item.type - 1].toLower();
        }
        if (key.isEmpty() || !isAskedKey(key)) {
            return;
        }
        const auto type = m_file.u32At(item.contentBegin() + 8, ByteOrder::Big);
        if (!type || (*type != 1 && *type != 4) || *dataSize - 16 > kMaxValueBytes) {
            m_failed = true;   // texts in other encodings, numbers, or a text too long to keep
            return;
        }
        auto value = m_file.bytesAt(item.contentBegin() + 16, *dataSize - 16);
        if (!value) {
            m_failed = true;
            return;
        }
        if (const qsizetype zero = value->indexOf('\0'); zero >= 0) {
            value->truncate(zero);
        }
        m_texts.insert(key, *value);
    }

    std::optional<QString> text(const QByteArray& key) const {
        const auto it = m_texts.constFind(key);
        if (it == m_texts.cend()) {
            return std::nullopt;
        }
        QString decoded = QString::fromUtf8(*it);
        if (decoded.size() > MovieContainerFacts::kMaxTextLength) {
            return std::nullopt;
        }
        return decoded;
    }

    std::optional<QString> firstText(std::initializer_list<const char*> keys) const {
        for (const char* key : keys) {
            if (auto found = text(QByteArray(key))) {
                return found;
            }
        }
        return std::nullopt;
    }

    const PositionedReader& m_file;
    bool m_failed = false;
    std::optional<int64_t> m_duration;   // microseconds
    Matrix m_movieMatrix{};
    bool m_haveVideo = false;
    QSize m_naturalSize{0, 0};
    QSize m_displaySize{0, 0};
    bool m_keyedItems = false;   // a movie-level metadata handler of keyed items was seen
    std::optional<std::vector<QByteArray>> m_keys;
    QHash<QByteArray, QByteArray> m_texts;   // by lower-case key; a later item replaces an earlier one
};

}   // namespace movie_container_walk

std::optional<MovieContainerFacts> MovieContainerFacts::read(const platform::PositionedReader& file) {
    return movie_container_walk::MovieWalk(file).run();
}

std::optional<MovieContainerFacts> MovieContainerFacts::readAtPath(const QString& path) {
    const auto file = platform::PositionedReader::open(path);
    return file ? read(*file) : std::nullopt;
}
