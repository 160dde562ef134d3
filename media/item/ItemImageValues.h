#pragma once

#include <QtCore/QVariantMap>

class ImageSource;
class MySinglePic;

// What views show about a still beyond what the save needs: pixel size, EXIF size, make and model, the TIFF and EXIF
// dictionaries, the IPTC title, the Live Photo identifier, and a location the recorded fields did not give. Completed
// once per item from the file's image properties (the system's own walk, ImagePropertiesReader): during import by its
// completion operations, or when a view or a save needs them. Any thread; one operation at a time per item. The values
// themselves are the item's.
class ItemImageValues {
public:
    explicit ItemImageValues(MySinglePic& pic) : m_pic(pic) {}
    ItemImageValues(const ItemImageValues&) = delete;
    ItemImageValues& operator=(const ItemImageValues&) = delete;

    void completeImageValuesDuringImport() { completeImageValues(true); }
    void completeImageValuesLater() { completeImageValues(false); }
    // Opens the item's file as an image source and completes from it; nothing when it cannot be opened.
    void completeImageValues(bool isImport);
    void lateCompleteImageValuesWithImageSource(const ImageSource& source) {
        lateCompleteImageValuesWithImageSource(source, false);
    }
    // The completion (once: isSpecDone, wasLocationDataSearched and metaDataIncludedState mark it done; later
    // calls refresh the property dictionaries only). Formats outside 1 to 15 get the size -1 by -1. A camera RAW
    // file, whose developed size only a RAW decoder knows, takes its size from its largest embedded JPEG when
    // its EXIF gives none.
    void lateCompleteImageValuesWithImageSource(const ImageSource& source, bool isImport);
    // Looks for a location in the file's embedded XMP: a PNG's packet, or a CR3's (whose packet offset is read
    // once when alsoReadCr3 is set).
    void lateSearchXmpLocation(bool alsoReadCr3);
    // gpsLat and gpsLong from image properties' GPS values ("Latitude", "LatitudeRef", "Longitude",
    // "LongitudeRef"); nothing for a missing part, 0/0 or a value out of range. A "HPositioningError" becomes the
    // XMP accuracy record when the file's GPS fields were not recorded.
    void saveValuesFromGpsDictionary(const QVariantMap& gps);
    // Asked of a Live Photo's still, as the item's isLivePhotoUUIDValidated(), reading a missing identifier from its
    // file first: the still's from its maker note (empty when none), the movie's from its metadata. Two files without
    // identifiers count as a pair.
    bool lateValidateLivePhoto();
    // The big image view refreshes its information when it shows this item (main thread, not waited for).
    void updateBivIfItsShownForSelf();

private:
    MySinglePic& m_pic;
};
