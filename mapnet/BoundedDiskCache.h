#pragma once

#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtCore/QUrl>
#include <QtNetwork/QNetworkDiskCache>

// The tile fetcher's disk cache, bounded whatever the server sends. An answer is written through a device that takes
// at most `entryBytes` (with its stored headers); one that goes past it is dropped, never stored. At most
// kPreparedAtOnce answers are written at a time (another is answered, just not cached), and after every stored answer
// the oldest leave until the stored ones are within the limit less room for the answers being written: the folder
// never holds more than the limit given.
class BoundedDiskCache : public QNetworkDiskCache {
public:
    static constexpr int kPreparedAtOnce = 2;

    explicit BoundedDiskCache(QObject* parent = nullptr) : QNetworkDiskCache(parent) {}

    // The whole folder's limit and the largest answer it keeps.
    void setLimits(qint64 folderBytes, qint64 entryBytes);
    [[nodiscard]] qint64 entryBytes() const { return m_entryBytes; }

    QIODevice* prepare(const QNetworkCacheMetaData& metaData) override;
    void insert(QIODevice* device) override;
    bool remove(const QUrl& url) override;

private:
    struct Prepared {
        QPointer<QIODevice> inner;   // the base cache's device; gone when the base dropped the answer
        QUrl url;
    };
    void forgetGone();

    qint64 m_entryBytes = 0;
    QHash<QIODevice*, Prepared> m_prepared;   // our devices (children of this cache) and what they write into
};
