#pragma once

#include "platform/Bytes.h"
#include "platform/HeifHandles.h"

#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtGui/QImage>

#include <memory>

// The largest thumbnail image that a HEIF or AVIF file carries for its primary image (phones write one of
// about 320 pixels), read with libheif. Opening parses the file's boxes only; pixels are decoded on demand.
class HeifThumbnail {
public:
    // None when the file cannot be parsed or carries no thumbnail.
    static std::unique_ptr<HeifThumbnail> open(const QString& path);
    // The bytes must outlive the thumbnail.
    static std::unique_ptr<HeifThumbnail> openData(platform::ByteView data);

    // The size as decoded: the thumbnail's own rotation and mirror applied.
    [[nodiscard]] QSize size() const { return m_size; }
    // At most maxSide pixels on the longer edge (0: its own size), never enlarged; null when it does not decode.
    [[nodiscard]] QImage decode(int maxSide) const;

private:
    static std::unique_ptr<HeifThumbnail> fromContext(platform::HeifContextPtr context);

    platform::HeifContextPtr m_context;
    platform::HeifHandlePtr m_handle;
    QSize m_size;
};
