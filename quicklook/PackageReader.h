#pragma once

#include "platform/Date.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtGui/QImage>

#include <optional>

// Reads the two members of a state package that the file browser's previewers show: the summary
// ("savedTrayPreviewData", an XML property list) and the picture ("savedPreviewImage", JPEG or LZW TIFF). The
// desktop runs the previewers on any package the user browses, downloaded ones too, so everything is bounded:
// members are opened relative to the package's folder without following a link (a member that is a link is
// refused), only regular files of a limited size are read, the property list is read strictly and every known
// key's type is checked, and the picture decodes within the thumbnail codec's limits. Links only the codecs and
// Qt; any thread.
class PackageReader {
public:
    static constexpr qint64 kMaxSummaryBytes = 1024 * 1024;
    static constexpr qint64 kMaxImageBytes = 64 * 1024 * 1024;

    static inline const QString kSummaryMember = QStringLiteral("savedTrayPreviewData");
    static inline const QString kImageMember = QStringLiteral("savedPreviewImage");

    // The summary as the application writes it; every key is optional and a missing count is 0.
    struct Summary {
        qint64 folderCount = 0;
        qint64 slideshowFolderCount = 0;
        qint64 unsavedChanges = 0;
        qint64 images = 0;
        qint64 rawPlusJpgs = 0;
        qint64 livePhotos = 0;
        qint64 movies = 0;
        qint64 keepers = 0;
        qint64 rejects = 0;
        std::optional<QString> altFolderName;
        std::optional<QString> activeFolderName;
        std::optional<QString> additionalInfos;
        std::optional<QString> additionalText;
        bool isUndeletedState = false;   // the key is present
        // Both dates or neither: a first date without a last one is no range.
        std::optional<platform::Date> fromDate;
        std::optional<platform::Date> toDate;
        bool operator==(const Summary&) const = default;
    };

    // The member's bytes: a regular file of at most `maxBytes` inside the package folder, not a link. Nothing
    // when the package or the member cannot be opened, is of another kind, or is larger.
    [[nodiscard]] static std::optional<QByteArray> readMember(const QString& packagePath, const QString& member,
                                                              qint64 maxBytes);

    // The package's summary; nothing when the member is missing or unreadable, is not a dictionary, or a known
    // key holds a value of the wrong type or a negative count (a damaged summary is not shown in part).
    [[nodiscard]] static std::optional<Summary> summary(const QString& packagePath);
    [[nodiscard]] static std::optional<Summary> summaryFromData(const QByteArray& data);

    // The package's picture; null when it is missing, does not decode within the codec's limits, or is wholly
    // transparent (an empty state stores a transparent picture in place of one).
    [[nodiscard]] static QImage image(const QString& packagePath);
    [[nodiscard]] static QImage imageFromData(const QByteArray& data);
};
