#include "media/stills/QuickTimeMovieMuxer.h"

#include <cmath>
#include <functional>

namespace {

// Big-endian fields and boxes.
class QtBytes {
public:
    QtBytes& u8(uint32_t v) {
        m_data.append(static_cast<char>(v & 0xff));
        return *this;
    }
    QtBytes& u16(uint32_t v) { return u8(v >> 8).u8(v); }
    QtBytes& u24(uint32_t v) { return u8(v >> 16).u8(v >> 8).u8(v); }
    QtBytes& u32(uint32_t v) { return u16(v >> 16).u16(v); }
    QtBytes& fourcc(const char* code) {
        m_data.append(code, 4);
        return *this;
    }
    QtBytes& bytes(const QByteArray& data) {
        m_data.append(data);
        return *this;
    }
    QtBytes& zeros(int count) {
        m_data.append(QByteArray(count, '\0'));
        return *this;
    }
    [[nodiscard]] const QByteArray& data() const { return m_data; }

private:
    QByteArray m_data;
};

QByteArray qtBox(const char* type, const QByteArray& payload) {
    QtBytes b;
    b.u32(static_cast<uint32_t>(payload.size() + 8)).fourcc(type).bytes(payload);
    return b.data();
}

QByteArray qtFullBox(const char* type, uint8_t version, uint32_t flags, const QByteArray& payload) {
    QtBytes b;
    b.u8(version).u24(flags).bytes(payload);
    return qtBox(type, b.data());
}

QByteArray matrixBytes(const std::array<int32_t, 9>& matrix) {
    QtBytes b;
    for (int32_t v : matrix) {
        b.u32(static_cast<uint32_t>(v));
    }
    return b.data();
}

constexpr std::array<int32_t, 9> kIdentity{0x10000, 0, 0, 0, 0x10000, 0, 0, 0, 0x40000000};

struct TrackLayout {
    uint32_t id = 0;
    const char* handler = "vide";
    uint32_t timeScale = 600;
    QByteArray sampleEntry;
    const std::vector<QuickTimeMovieMuxer::Sample>* samples = nullptr;
    std::vector<uint32_t> offsets;   // absolute file offset of each sample
    uint32_t emptyEditMovieUnits = 0;   // a leading empty edit (the metadata sample's time)
    int width = 0;
    int height = 0;
    std::array<int32_t, 9> matrix = kIdentity;
    bool isAudio = false;
};

uint64_t mediaDuration(const TrackLayout& t) {
    uint64_t sum = 0;
    for (const auto& s : *t.samples) {
        sum += s.duration;
    }
    return sum;
}

uint32_t movieUnits(uint64_t mediaUnits, uint32_t timeScale) {
    return static_cast<uint32_t>(
        std::llround(static_cast<double>(mediaUnits) * QuickTimeMovieMuxer::kMovieTimeScale / timeScale));
}

QByteArray sampleTable(const TrackLayout& t) {
    const auto& samples = *t.samples;
    // stts: runs of equal durations.
    std::vector<std::pair<uint32_t, uint32_t>> runs;
    for (const auto& s : samples) {
        if (!runs.empty() && runs.back().second == s.duration) {
            ++runs.back().first;
        } else {
            runs.emplace_back(1, s.duration);
        }
    }
    QtBytes stts;
    stts.u32(static_cast<uint32_t>(runs.size()));
    for (const auto& [count, duration] : runs) {
        stts.u32(count).u32(duration);
    }
    QtBytes stsd;
    stsd.u32(1).bytes(t.sampleEntry);
    QtBytes stsc;   // one sample per chunk
    stsc.u32(1).u32(1).u32(1).u32(1);
    QtBytes stsz;
    stsz.u32(0).u32(static_cast<uint32_t>(samples.size()));
    for (const auto& s : samples) {
        stsz.u32(static_cast<uint32_t>(s.data.size()));
    }
    QtBytes stco;
    stco.u32(static_cast<uint32_t>(t.offsets.size()));
    for (uint32_t offset : t.offsets) {
        stco.u32(offset);
    }
    QByteArray stbl = qtFullBox("stsd", 0, 0, stsd.data()) + qtFullBox("stts", 0, 0, stts.data());
    bool allSync = true;
    for (const auto& s : samples) {
        allSync = allSync && s.isSync;
    }
    if (!allSync) {
        QtBytes stss;
        std::vector<uint32_t> sync;
        for (size_t i = 0; i < samples.size(); ++i) {
            if (samples[i].isSync) {
                sync.push_back(static_cast<uint32_t>(i + 1));
            }
        }
        stss.u32(static_cast<uint32_t>(sync.size()));
        for (uint32_t n : sync) {
            stss.u32(n);
        }
        stbl += qtFullBox("stss", 0, 0, stss.data());
    }
    stbl += qtFullBox("stsc", 0, 0, stsc.data()) + qtFullBox("stsz", 0, 0, stsz.data()) +
            qtFullBox("stco", 0, 0, stco.data());
    return qtBox("stbl", stbl);
}

QByteArray trackBox(const TrackLayout& t, uint32_t creationTime) {
    const uint64_t media = mediaDuration(t);
    const uint32_t duration = t.emptyEditMovieUnits + movieUnits(media, t.timeScale);
    QtBytes tkhd;
    tkhd.u32(creationTime).u32(creationTime).u32(t.id).u32(0).u32(duration).zeros(8);
    tkhd.u16(0).u16(0).u16(t.isAudio ? 0x0100 : 0).u16(0);
    tkhd.bytes(matrixBytes(t.matrix));
    tkhd.u32(static_cast<uint32_t>(t.width) << 16).u32(static_cast<uint32_t>(t.height) << 16);

    QtBytes elst;
    if (t.emptyEditMovieUnits > 0) {
        elst.u32(2).u32(t.emptyEditMovieUnits).u32(0xFFFFFFFF).u32(0x00010000);
    } else {
        elst.u32(1);
    }
    elst.u32(movieUnits(media, t.timeScale)).u32(0).u32(0x00010000);

    QtBytes mdhd;
    mdhd.u32(creationTime).u32(creationTime).u32(t.timeScale).u32(static_cast<uint32_t>(media)).u16(0x55c4).u16(0);
    QtBytes hdlr;
    hdlr.fourcc("mhlr").fourcc(t.handler).u32(0).u32(0).u32(0).u8(0);
    QByteArray header;
    if (QByteArray(t.handler) == "vide") {
        QtBytes vmhd;
        vmhd.u16(0).u16(0).u16(0).u16(0);
        header = qtFullBox("vmhd", 0, 1, vmhd.data());
    } else if (t.isAudio) {
        QtBytes smhd;
        smhd.u16(0).u16(0);
        header = qtFullBox("smhd", 0, 0, smhd.data());
    } else {
        header = qtFullBox("nmhd", 0, 0, {});
    }
    QtBytes dref;
    dref.u32(1).bytes(qtFullBox("alis", 0, 1, {}));
    QtBytes dhlr;
    dhlr.fourcc("dhlr").fourcc("alis").u32(0).u32(0).u32(0).u8(0);
    const QByteArray minf = qtBox("minf", header + qtFullBox("hdlr", 0, 0, dhlr.data()) +
                                              qtBox("dinf", qtFullBox("dref", 0, 0, dref.data())) + sampleTable(t));
    const QByteArray mdia =
        qtBox("mdia", qtFullBox("mdhd", 0, 0, mdhd.data()) + qtFullBox("hdlr", 0, 0, hdlr.data()) + minf);
    return qtBox("trak",
                 qtFullBox("tkhd", 0, 0x3, tkhd.data()) + qtBox("edts", qtFullBox("elst", 0, 0, elst.data())) + mdia);
}

QByteArray avc1Entry(const QuickTimeMovieMuxer::VideoTrack& v) {
    QtBytes e;
    e.zeros(6).u16(1);   // reserved, data reference index
    e.u16(0).u16(0).u32(0).u32(0).u32(0);   // version, revision, vendor, temporal and spatial quality
    e.u16(static_cast<uint32_t>(v.width)).u16(static_cast<uint32_t>(v.height));
    e.u32(0x00480000).u32(0x00480000).u32(0).u16(1);
    QByteArray name(32, '\0');
    const QByteArray compressor = QByteArrayLiteral("H.264");
    name[0] = static_cast<char>(compressor.size());
    name.replace(1, compressor.size(), compressor);
    e.bytes(name).u16(0x18).u16(0xFFFF);
    e.bytes(qtBox("avcC", v.avcC));
    return qtBox("avc1", e.data());
}

QByteArray esDescriptor(uint8_t tag, const QByteArray& payload) {
    QtBytes d;
    d.u8(tag).u8(static_cast<uint32_t>(payload.size())).bytes(payload);
    return d.data();
}

QByteArray mp4aEntry(const QuickTimeMovieMuxer::AudioTrack& a) {
    QtBytes config;
    config.u8(0x40).u8(0x15).u24(0).u32(static_cast<uint32_t>(a.bitRate)).u32(static_cast<uint32_t>(a.bitRate));
    const QByteArray decoderConfig = esDescriptor(0x04, config.data() + esDescriptor(0x05, a.audioSpecificConfig));
    QtBytes es;
    es.u16(0).u8(0).bytes(decoderConfig).bytes(esDescriptor(0x06, QByteArray(1, '\x02')));
    const QByteArray esds = qtFullBox("esds", 0, 0, esDescriptor(0x03, es.data()));
    QtBytes e;
    e.zeros(6).u16(1);
    e.u16(0).u16(0).u32(0);
    e.u16(static_cast<uint32_t>(a.channels)).u16(16).u16(0).u16(0).u32(a.sampleRate << 16);
    e.bytes(esds);
    return qtBox("mp4a", e.data());
}

QByteArray mebxEntry() {
    QtBytes keyd;
    keyd.fourcc("mdta").bytes(QuickTimeMovieMuxer::kStillImageTimeKey);
    QtBytes dtyp;
    dtyp.u32(0).u32(65);
    QtBytes key;   // the key's local id is the box type: 1
    const QByteArray inner = qtBox("keyd", keyd.data()) + qtBox("dtyp", dtyp.data());
    key.u32(static_cast<uint32_t>(inner.size() + 8)).u32(1).bytes(inner);
    QtBytes e;
    e.zeros(6).u16(1).bytes(qtBox("keys", key.data()));
    return qtBox("mebx", e.data());
}

QByteArray movieMetadata(const QList<std::pair<QString, QString>>& items) {
    QtBytes hdlr;
    hdlr.u32(0).fourcc("mdta").u32(0).u32(0).u32(0).u8(0);
    QtBytes keys;
    keys.u32(static_cast<uint32_t>(items.size()));
    QByteArray ilst;
    uint32_t index = 0;
    for (const auto& [key, value] : items) {
        const QByteArray k = key.toUtf8();
        keys.u32(static_cast<uint32_t>(k.size() + 8)).fourcc("mdta").bytes(k);
        QtBytes data;
        data.u32(1).u32(0).bytes(value.toUtf8());   // well-known type 1: UTF-8; no locale
        QtBytes item;
        const QByteArray dataBox = qtBox("data", data.data());
        item.u32(static_cast<uint32_t>(dataBox.size() + 8)).u32(++index).bytes(dataBox);
        ilst += item.data();
    }
    return qtBox("meta",
                 qtFullBox("hdlr", 0, 0, hdlr.data()) + qtFullBox("keys", 0, 0, keys.data()) + qtBox("ilst", ilst));
}

// --- Reading back -----------------------------------------------------------------------------------------------

struct QtBoxView {
    QByteArray type;
    qsizetype payload = 0;   // offset of the payload in the file
    qsizetype end = 0;
};

uint32_t readU32(const QByteArray& d, qsizetype at) {
    if (at < 0 || at + 4 > d.size()) {
        return 0;
    }
    const auto* p = reinterpret_cast<const uint8_t*>(d.constData() + at);
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// The boxes between two offsets; a box that does not fit ends the list.
std::vector<QtBoxView> childBoxes(const QByteArray& d, qsizetype from, qsizetype to) {
    std::vector<QtBoxView> boxes;
    qsizetype at = from;
    while (at + 8 <= to && boxes.size() < 4096) {
        uint64_t size = readU32(d, at);
        qsizetype header = 8;
        if (size == 1) {
            size = (uint64_t(readU32(d, at + 8)) << 32) | readU32(d, at + 12);
            header = 16;
        } else if (size == 0) {
            size = static_cast<uint64_t>(to - at);
        }
        if (size < static_cast<uint64_t>(header) || size > static_cast<uint64_t>(to - at)) {
            break;
        }
        boxes.push_back({d.mid(at + 4, 4), at + header, at + static_cast<qsizetype>(size)});
        at += static_cast<qsizetype>(size);
    }
    return boxes;
}

const QtBoxView* findBox(const std::vector<QtBoxView>& boxes, const char* type) {
    for (const QtBoxView& b : boxes) {
        if (b.type == type) {
            return &b;
        }
    }
    return nullptr;
}

}   // namespace

QByteArray QuickTimeMovieMuxer::build() const {
    QtBytes ftyp;
    ftyp.fourcc("qt  ").u32(0).fourcc("qt  ");
    const QByteArray ftypBox = qtBox("ftyp", ftyp.data());

    std::vector<TrackLayout> tracks;
    TrackLayout videoTrack;
    videoTrack.id = 1;
    videoTrack.handler = "vide";
    videoTrack.timeScale = video.timeScale;
    videoTrack.sampleEntry = avc1Entry(video);
    videoTrack.samples = &video.samples;
    videoTrack.width = video.width;
    videoTrack.height = video.height;
    videoTrack.matrix = video.matrix;
    tracks.push_back(videoTrack);
    if (audio) {
        TrackLayout audioTrack;
        audioTrack.id = 2;
        audioTrack.handler = "soun";
        audioTrack.isAudio = true;
        audioTrack.timeScale = audio->sampleRate;
        audioTrack.sampleEntry = mp4aEntry(*audio);
        audioTrack.samples = &audio->samples;
        tracks.push_back(audioTrack);
    }
    // The still-image-time sample: the key's local id 1, an int8 0, lasting 1/100 s.
    QtBytes stillSample;
    stillSample.u32(9).u32(1).u8(0);
    const std::vector<Sample> metadataSamples = {{stillSample.data(), 6, true}};
    TrackLayout metadataTrack;
    metadataTrack.id = audio ? 3 : 2;
    metadataTrack.handler = "meta";
    metadataTrack.timeScale = kMovieTimeScale;
    metadataTrack.sampleEntry = mebxEntry();
    metadataTrack.samples = &metadataSamples;
    metadataTrack.emptyEditMovieUnits =
        static_cast<uint32_t>(std::llround(std::max(0.0, stillImageTimeSeconds) * kMovieTimeScale));
    tracks.push_back(metadataTrack);

    // The media data: every sample, track after track.
    QByteArray mdat;
    const auto base = static_cast<uint32_t>(ftypBox.size() + 8);
    for (TrackLayout& t : tracks) {
        for (const Sample& s : *t.samples) {
            t.offsets.push_back(base + static_cast<uint32_t>(mdat.size()));
            mdat += s.data;
        }
    }
    uint32_t movieDuration = 0;
    for (const TrackLayout& t : tracks) {
        movieDuration = std::max(movieDuration, t.emptyEditMovieUnits + movieUnits(mediaDuration(t), t.timeScale));
    }
    QtBytes mvhd;
    mvhd.u32(creationTime).u32(modificationTime != 0 ? modificationTime : creationTime);
    mvhd.u32(kMovieTimeScale).u32(movieDuration);
    mvhd.u32(0x00010000).u16(0x0100).zeros(10).bytes(matrixBytes(kIdentity)).zeros(24);
    mvhd.u32(static_cast<uint32_t>(tracks.size() + 1));
    QByteArray moov = qtFullBox("mvhd", 0, 0, mvhd.data());
    for (const TrackLayout& t : tracks) {
        moov += trackBox(t, creationTime);
    }
    if (!metadata.isEmpty()) {
        moov += movieMetadata(metadata);
    }
    QtBytes mdatHeader;
    mdatHeader.u32(static_cast<uint32_t>(mdat.size() + 8)).fourcc("mdat");
    return ftypBox + mdatHeader.data() + mdat + qtBox("moov", moov);
}

std::optional<double> QuickTimeMovieMuxer::stillImageTime(const QByteArray& file) {
    const auto top = childBoxes(file, 0, file.size());
    const QtBoxView* moov = findBox(top, "moov");
    if (!moov) {
        return std::nullopt;
    }
    const auto moovChildren = childBoxes(file, moov->payload, moov->end);
    const QtBoxView* mvhd = findBox(moovChildren, "mvhd");
    const uint32_t movieScale = mvhd ? readU32(file, mvhd->payload + 12) : 0;
    for (const QtBoxView& trak : moovChildren) {
        if (trak.type != "trak") {
            continue;
        }
        const auto trakChildren = childBoxes(file, trak.payload, trak.end);
        const QtBoxView* mdia = findBox(trakChildren, "mdia");
        if (!mdia) {
            continue;
        }
        const auto mdiaChildren = childBoxes(file, mdia->payload, mdia->end);
        const QtBoxView* hdlr = findBox(mdiaChildren, "hdlr");
        const QtBoxView* minf = findBox(mdiaChildren, "minf");
        if (!hdlr || !minf || file.mid(hdlr->payload + 8, 4) != "meta") {
            continue;
        }
        const auto minfChildren = childBoxes(file, minf->payload, minf->end);
        const QtBoxView* stbl = findBox(minfChildren, "stbl");
        const auto stblChildren = stbl ? childBoxes(file, stbl->payload, stbl->end) : std::vector<QtBoxView>{};
        const QtBoxView* stsd = findBox(stblChildren, "stsd");
        // The sample entries (after version, flags and the count) and, in a 'mebx' entry, its 'keys' with 'keyd'.
        bool hasKey = false;
        const auto entries = stsd ? childBoxes(file, stsd->payload + 8, stsd->end) : std::vector<QtBoxView>{};
        for (const QtBoxView& entry : entries) {
            if (entry.type != "mebx") {
                continue;
            }
            // findBox points into the list it is given: each list is kept while its boxes are read.
            const auto entryChildren = childBoxes(file, entry.payload + 8, entry.end);
            const QtBoxView* keys = findBox(entryChildren, "keys");
            const auto keyList = keys ? childBoxes(file, keys->payload, keys->end) : std::vector<QtBoxView>{};
            for (const QtBoxView& key : keyList) {
                const auto keyChildren = childBoxes(file, key.payload, key.end);
                const QtBoxView* keyd = findBox(keyChildren, "keyd");
                hasKey = hasKey ||
                         (keyd && file.mid(keyd->payload + 4, keyd->end - keyd->payload - 4) == kStillImageTimeKey);
            }
        }
        if (!hasKey) {
            continue;
        }
        // The first sample's presentation time: the leading empty edits, then the first edit's media start.
        double seconds = 0;
        const QtBoxView* edts = findBox(trakChildren, "edts");
        const auto edtsChildren = edts ? childBoxes(file, edts->payload, edts->end) : std::vector<QtBoxView>{};
        const QtBoxView* elst = findBox(edtsChildren, "elst");
        if (elst && movieScale > 0) {
            const uint32_t count = readU32(file, elst->payload + 4);
            for (uint32_t i = 0; i < count && i < 64; ++i) {
                const qsizetype at = elst->payload + 8 + 12 * static_cast<qsizetype>(i);
                if (readU32(file, at + 4) != 0xFFFFFFFF) {
                    break;
                }
                seconds += static_cast<double>(readU32(file, at)) / movieScale;
            }
        }
        return seconds;
    }
    return std::nullopt;
}

bool QuickTimeMovieMuxer::hasLivePhotoInfo(const QByteArray& file) {
    static const QByteArray kLivePhotoInfoKey = QByteArrayLiteral("com.apple.quicktime.live-photo-info");
    const auto top = childBoxes(file, 0, file.size());
    const QtBoxView* moov = findBox(top, "moov");
    return moov &&
           QByteArrayView(file).sliced(moov->payload, moov->end - moov->payload).indexOf(kLivePhotoInfoKey) >= 0;
}
