#pragma once

#include <cstdint>

// Which field of its file gave an item its date. The numbers are the item's own (the archive stores other codes,
// see MySinglePic::savedValueForActualValue); they are compared only through the predicates below.
enum class DateSource : int32_t {
    None = 0,   // a bare item not dated yet
    ExifOriginal = 1,   // EXIF DateTimeOriginal (from XMP when isCreaXmp)
    ExifDigitized = 2,   // EXIF DateTimeDigitized (from XMP when isDigiXmp)
    TiffModify = 3,   // the TIFF DateTime, the modify date (from XMP when isModiXmp)
    TiffPreferringFileDate = 4,   // as TiffModify, later than the file's creation date: that date was taken
    EmptyOriginalFileDate = 5,   // the first present date tag is empty; dated by the file's creation date
    EmptyDigitizedFileDate = 6,
    EmptyModifyFileDate = 7,
    EmptyOriginalSequence = 8,   // as 5 to 7, dated by the import's date sequence
    EmptyDigitizedSequence = 9,
    EmptyModifySequence = 10,
    StillFileDate = 11,   // no date tags: the file's creation date
    StillImportOption = 12,   // no date tags: an import option (older states)
    StillMetadataIgnored = 13,   // a still in a folder that ignores embedded metadata
    MovieFileDate = 14,   // no usable movie dates: the file's creation date
    AviDate = 15,   // the RIFF date
    MovieHeaderCreation = 16,   // the movie header creation time
    MovieHeaderModification = 17,   // the movie header modification time (the creation time is zero)
    MoviePreferringFileDate = 18,   // as 17, later than the file's creation date: that date was taken
    EmptyMovieHeaderFileDate = 19,   // both header times are zero; dated by the file's creation date
    EmptyMovieHeaderSequence = 20,   // as 19, dated by the import's date sequence
    MovieMetadata = 21,   // the QuickTime metadata creation date
    MovieMetadataIgnored = 22,   // a movie in a folder that ignores embedded metadata
};

namespace dateSource {

[[nodiscard]] constexpr int32_t number(DateSource s) { return static_cast<int32_t>(s); }
[[nodiscard]] constexpr DateSource fromNumber(int32_t n) { return static_cast<DateSource>(n); }

namespace detail {
[[nodiscard]] constexpr bool within(DateSource s, DateSource first, DateSource last) {
    return number(s) >= number(first) && number(s) <= number(last);
}
}   // namespace detail

// A movie (14 to 22).
[[nodiscard]] constexpr bool isMovie(DateSource s) {
    return detail::within(s, DateSource::MovieFileDate, DateSource::MovieMetadataIgnored);
}
// A QuickTime movie dated by its header or metadata, or with an empty header (16 to 21).
[[nodiscard]] constexpr bool isQtMovie(DateSource s) {
    return detail::within(s, DateSource::MovieHeaderCreation, DateSource::MovieMetadata);
}
// Dated by the QuickTime metadata creation date.
[[nodiscard]] constexpr bool hasMdtaDate(DateSource s) { return s == DateSource::MovieMetadata; }
// The movie header gave the date or is empty (16 to 20).
[[nodiscard]] constexpr bool isMovieHeader(DateSource s) {
    return detail::within(s, DateSource::MovieHeaderCreation, DateSource::EmptyMovieHeaderSequence);
}
// The movie header gave the date, or the file's creation date in place of a later modification (16 to 18).
[[nodiscard]] constexpr bool isMovieHeaderDated(DateSource s) {
    return detail::within(s, DateSource::MovieHeaderCreation, DateSource::MoviePreferringFileDate);
}
// A movie with date fields of its own: the RIFF date, a header or the metadata (15 to 21).
[[nodiscard]] constexpr bool isMovieWithDateFields(DateSource s) {
    return detail::within(s, DateSource::AviDate, DateSource::MovieMetadata);
}
// A still whose own EXIF or TIFF field holds the date (1 to 3).
[[nodiscard]] constexpr bool isStillFieldDated(DateSource s) {
    return detail::within(s, DateSource::ExifOriginal, DateSource::TiffModify);
}
// A still whose recorded date field is the TIFF DateTime (3, 4).
[[nodiscard]] constexpr bool isTiffDated(DateSource s) {
    return s == DateSource::TiffModify || s == DateSource::TiffPreferringFileDate;
}
// A still dated by an EXIF or TIFF field, or by the file's creation date in place of a later modify date (1 to 4).
[[nodiscard]] constexpr bool isStillTagDated(DateSource s) {
    return detail::within(s, DateSource::ExifOriginal, DateSource::TiffPreferringFileDate);
}
// A still with date tags of its own, empty ones included (1 to 10).
[[nodiscard]] constexpr bool hasStillDateTags(DateSource s) {
    return detail::within(s, DateSource::ExifOriginal, DateSource::EmptyModifySequence);
}
// A still whose first date tag is empty, dated by an import option (5 to 10).
[[nodiscard]] constexpr bool isEmptyStillTag(DateSource s) {
    return detail::within(s, DateSource::EmptyOriginalFileDate, DateSource::EmptyModifySequence);
}
// The still's date source names its DateTimeOriginal tag (1, 5, 8) or its DateTimeDigitized tag (2, 6, 9).
[[nodiscard]] constexpr bool namesOriginalTag(DateSource s) {
    return s == DateSource::ExifOriginal || s == DateSource::EmptyOriginalFileDate ||
           s == DateSource::EmptyOriginalSequence;
}
[[nodiscard]] constexpr bool namesDigitizedTag(DateSource s) {
    return s == DateSource::ExifDigitized || s == DateSource::EmptyDigitizedFileDate ||
           s == DateSource::EmptyDigitizedSequence;
}
// Empty date tags or header times dated by the import's date sequence (8 to 10, 20).
[[nodiscard]] constexpr bool isSequenceDated(DateSource s) {
    return detail::within(s, DateSource::EmptyOriginalSequence, DateSource::EmptyModifySequence) ||
           s == DateSource::EmptyMovieHeaderSequence;
}
// A still that reads its embedded metadata: dated by its tags, its file or an import option (1 to 12).
[[nodiscard]] constexpr bool isStillReadingMetadata(DateSource s) {
    return detail::within(s, DateSource::ExifOriginal, DateSource::StillImportOption);
}
// Dated without date fields of its own: a still without date tags, an ignored still, a movie without dates
// (11 to 14).
[[nodiscard]] constexpr bool isWithoutDateFields(DateSource s) {
    return detail::within(s, DateSource::StillFileDate, DateSource::MovieFileDate);
}
// Without embedded date metadata and dated by its file or an import option (11, 12, 14).
[[nodiscard]] constexpr bool isDatedWithoutMetadata(DateSource s) {
    return s == DateSource::StillFileDate || s == DateSource::StillImportOption || s == DateSource::MovieFileDate;
}
// The file's creation date was preferred to a later modify date (4, 18).
[[nodiscard]] constexpr bool isPreferringFileDate(DateSource s) {
    return s == DateSource::TiffPreferringFileDate || s == DateSource::MoviePreferringFileDate;
}
// Dated by the file's creation date where no field or a later modify field was there (4, 11, 12, 14, 18).
[[nodiscard]] constexpr bool isFileDated(DateSource s) { return isDatedWithoutMetadata(s) || isPreferringFileDate(s); }
// The date tags or header times are present but empty (5 to 10, 19, 20).
[[nodiscard]] constexpr bool isNullerFile(DateSource s) {
    return isEmptyStillTag(s) || s == DateSource::EmptyMovieHeaderFileDate || s == DateSource::EmptyMovieHeaderSequence;
}
// The date came from an import option (5 to 10, 12, 19, 20).
[[nodiscard]] constexpr bool hasImportOptionChanges(DateSource s) {
    return isNullerFile(s) || s == DateSource::StillImportOption;
}
// Dated by a modify date, or by the file's creation date in its place (3, 4, 17, 18).
[[nodiscard]] constexpr bool isModifyDated(DateSource s) {
    return s == DateSource::TiffModify || s == DateSource::MovieHeaderModification || isPreferringFileDate(s);
}
// In a folder that ignores embedded metadata (13, 22).
[[nodiscard]] constexpr bool isMetadataIgnored(DateSource s) {
    return s == DateSource::StillMetadataIgnored || s == DateSource::MovieMetadataIgnored;
}

}   // namespace dateSource
