#pragma once

#include <QtCore/QString>

#include <cstdint>
#include <functional>

class MySinglePic;
class MySingleFolder;

// Texts that name the kind of media carry the placeholder "<MediaType>"; these functions put the localized
// word for an item, a folder or a media-type state in its place.
//
// Media-type states: below 1 the open-folders collection names the type; 1 still images, 2 movies, 3 both,
// 4 a pair whose partner is a movie (Live Photo), 5 a pair whose partner is not (RAW+JPEG).
namespace MediaTypeTexts {

inline constexpr auto kPlaceholder = "<MediaType>";

// The word the open-folders collection uses for all open media, singular or plural; until that collection
// answers, the word for still images and movies.
using GlobalWordProvider = std::function<QString(bool singular)>;
void setGlobalWordProvider(GlobalWordProvider provider);

[[nodiscard]] QString stringByAddingMediaTypeTo(const QString& text, int64_t state, bool needsSingular,
                                                bool forRunningText);
[[nodiscard]] QString stringByAddingMediaTypeTo(const QString& text, const MySinglePic* pic, bool needsSingular,
                                                bool forRunningText = false);
[[nodiscard]] QString stringByAddingMediaTypeTo(const QString& text, const MySingleFolder* folder, bool needsSingular,
                                                bool forRunningText = false);

// -1 without an item; with a group partner 4 when the partner is a movie, else 5; alone 2 for a movie, else 1.
[[nodiscard]] int64_t stateForPic(const MySinglePic* pic);
// The folder's mediaTypesState; -1 without a folder.
[[nodiscard]] int64_t stateForFolder(const MySingleFolder* folder);

}   // namespace MediaTypeTexts
