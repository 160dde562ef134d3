#pragma once

#include "media/item/ForcedPreview.h"
#include "media/readers/ImageProperties.h"
#include "platform/Bytes.h"

#include <QtCore/QSize>
#include <QtGui/QImage>

#include <cstdint>
#include <memory>
#include <optional>

class ImageSource;
class MySinglePic;
class QWindow;

// The item renders an image of its current file at a side for the previews bar, the full-screen view, movie
// thumbnails and placeholders, choosing the embedded image, the
// full image or the cached-size thumbnail by its preview type, and keeps its stored pixel size in step with
// what the decoded images show. Runs on the caller's thread, which should not be the main thread; one render
// per item at a time (tempImageSource and tempMaxSide belong to the render in progress).
// Part of a media item, which owns it and which it reads and writes.
class ItemCurrentImage {
public:
    explicit ItemCurrentImage(MySinglePic& pic) : m_pic(pic) {}
    ItemCurrentImage(const ItemCurrentImage&) = delete;
    ItemCurrentImage& operator=(const ItemCurrentImage&) = delete;

    // How the caller holds the item's folder.
    enum class OpenState : uint8_t {
        OpenHere,   // the render reaches the folder itself
        HeldOpen,   // the caller did
        HeldOpenWithoutIcon,   // the caller did, and wants no icon for a missing frame
    };
    // Levels of sizeVerificationLevel: what confirmed the stored pixel size.
    struct SizeLevel {
        static constexpr int32_t kNone = 0;
        static constexpr int32_t kThumbnail = 1;
        static constexpr int32_t kRawDecode = 2;
        static constexpr int32_t kFullImage = 3;
    };
    // An embedded preview longer than this is not read: no camera writes one, and the recorded offsets may come
    // from an archive.
    static constexpr uint64_t kMaxInternalPreviewLength = 64 * 1024 * 1024;

    // The image at the side (0: as decoded) for the target's window (the main window's scale without one), or
    // none. The source, when given, is used instead of opening the file.
    QImage newCurrentImageWithTargetSide(int64_t side, std::shared_ptr<ImageSource> source, OpenState openState,
                                         const QWindow* target);
    QImage newCurrentImageWithTargetSide(int64_t side, std::shared_ptr<ImageSource> source, OpenState openState,
                                         ForcedPreview forcedPreview, const QWindow* target);
    // The render itself at a scale factor (device pixels per point): a side above 0 is doubled for a factor
    // above 1; a HEIF file's odd side is raised by one.
    QImage newCurrentImageWithTargetSide(int64_t side, std::shared_ptr<ImageSource> source, OpenState openState,
                                         ForcedPreview forcedPreview, double scaleFactor);
    // The side an image gets in a square space: 93 % of it for a nearly square image (edges less than 10 %
    // apart), the whole side otherwise. isErrorPic changes nothing.
    [[nodiscard]] int64_t imageMaxForSpaceMax(int64_t side, bool isErrorPic) const;
    // Images from tempImageSource for the render in progress: the cached-size thumbnail (embedded when it is
    // large enough, else made from the full image), the embedded image at tempMaxSide, the full image at
    // tempMaxSide (the embedded image standing in when the full image cannot be decoded).
    QImage newThumbUsingImageSource();
    QImage newExifImageUsingImageSource();
    QImage newFullImageUsingImageSource();
    // A RAW file whose full image cannot be decoded: marked isUnsupportedRaw, with its embedded image's size as
    // pivInternalPreviewSize_specialCase.
    void updateIsUnsupportedRawUsingImageSource(const ImageSource& source);
    // The embedded JPEG preview of a RAW file at the recorded offsets, as an image (which marks the item
    // isUnsupportedRaw and records the preview's size) or as its bytes. None without recorded offsets, or when
    // the offsets do not lie in order inside the file, the preview is longer than kMaxInternalPreviewLength, or
    // it does not decode.
    QImage internalPreview();
    platform::Bytes internalPreviewData();
    // The image source a thumbnail or the current image is made from: the group partner's file when the partner
    // is not a movie and the folder shows RAW+JPEG pairs by their JPEG, else the item's own file. None when it
    // cannot be opened.
    [[nodiscard]] std::shared_ptr<ImageSource> newImageSourceForThumb() const;
    // Placeholders: the embedded preview or a generic picture of a file (none, and isMoved set, when the file is
    // gone); the same fitted to the cached side with alpha, and fitted to 1024 pixels.
    QImage tempImage();
    QImage unsupportedIconImage();
    QImage newUnsupportedIconRef();
    // Confirms the stored pixel size with an image's size at a level: only while sizeVerificationLevel is at most
    // 1 (it then takes the new level); when the two sizes disagree in orientation, width and height are exchanged.
    void verifySizeWithImageSize(QSize size, int32_t level) { verifySizeWithImageSize(size, level, false); }
    void verifySizeWithImageSize(QSize size, int32_t level, bool isImport);
    // The sizes views lay the item out with: a Live Photo movie takes its still's; the embedded preview's size
    // of an unsupported RAW file stands in for display.
    [[nodiscard]] int32_t groupImageWidth() const;
    [[nodiscard]] int32_t groupImageHeight() const;
    [[nodiscard]] int32_t displayImageWidth() const;
    [[nodiscard]] int32_t displayImageHeight() const;

    // Where the recorded largest embedded preview lies: empty unless its start comes before its end and it is
    // not longer than kMaxInternalPreviewLength (whether it lies in the file is checked when it is read).
    [[nodiscard]] ImageProperties::Span recordedPreviewSpan() const;

private:
    // The preview's bytes at the recorded offsets, when they pass the checks of internalPreview().
    [[nodiscard]] std::optional<platform::Bytes> boundedInternalPreviewBytes() const;
    // The image scaled as step 6 of the render draws it; unchanged when no scaling is due.
    [[nodiscard]] QImage scaledCurrentImage(const QImage& image, int64_t side) const;

    MySinglePic& m_pic;
};
