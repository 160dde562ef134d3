#pragma once

#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class MySinglePic;

// The positions menu of a movie as data: which items it has, their titles, commands, states and alternates, and the
// order in which missing position thumbnails are built. The shell turns it into a QMenu
// (shell/previews/MoviePositionMenuPresenter). No display needed.
namespace movie_position_menu {

// What a menu item names. The item is found by its identity when the command runs; the index in the preview
// origin's filtered source is only a hint (the source may change while the menu is open, or the menu may come from a
// view that shows another source).
struct PicRef {
    uint32_t picId = 0;
    int64_t indexHint = -1;
};
// The item a reference names: the hinted element of `source` when it is the item, else the item wherever it is in
// `source` or in `elsewhere` (the open folders' media); null when it is gone.
[[nodiscard]] MySinglePic* resolve(const PicRef& ref, const std::vector<MySinglePic*>& source,
                                   const std::vector<MySinglePic*>& elsewhere = {});

enum class Kind { Heading, Position, Remove, Fix, Separator, ChapterText, ExportStills };
// The modifier while held the item shows in place of its position item.
enum class Alternate { None, Option, Shift };
enum class State { Off, On, Mixed };

// The item a pop-up menu is positioned on.
constexpr int64_t kOpensAtTag = 100;

struct Item {
    Kind kind = Kind::Heading;
    QString titleKey;   // a localized title's key; empty for position items
    QString title;   // a position item's own title
    QString action;   // the command; empty for a disabled item
    Alternate alternate = Alternate::None;
    State state = State::Off;
    int64_t tag = 0;
    PicRef pic;
    double seconds = 0;   // the position's seconds (position, remove and fix items)
    QString positionKey;
    int64_t entry = -1;   // the position's index in `Menu::keys`
    bool thumbKnown = false;   // a stored thumbnail was found for the position
};

struct Menu {
    std::vector<Item> items;
    std::vector<QString> keys;   // the positions in ascending order of their seconds
    std::vector<size_t> thumbBuildOrder;   // indexes into `keys` of the positions that need a thumbnail, in order
};

// The menu of a movie: nil without a positions record; items for an empty record only in its defensive form (none).
// `hasUsableThumb`: the stored thumbnail under a key decodes (it shows at once and is not built again).
[[nodiscard]] std::optional<Menu> menuFor(const MySinglePic& pic, int64_t indexHint,
                                          const std::function<bool(const QString& key)>& hasUsableThumb);

// The order in which the positions that need a thumbnail are built: from the first at or after the current position
// (an index into the list of all positions), then alternately the next later and the next earlier; in list order
// without a current position or when none lies at or after it. Answers indexes into `needsThumb`.
[[nodiscard]] std::vector<size_t> positionThumbOrder(const std::vector<bool>& needsThumb,
                                                     std::optional<size_t> current);

// The size in points of the thumbnails in the menu: a longer side of 126 ("chapterThumbSize" 0), 190 (1) or 252
// (other), the shorter one in the movie's proportions rounded down; a square for an unknown pixel size.
[[nodiscard]] QSize thumbSizeFor(int64_t chapterThumbSize, int64_t pixelWidth, int64_t pixelHeight);

// One line of the chapter text: "hh:mm:ss.fff <title> <counter>\n", the time rounded to whole milliseconds first.
[[nodiscard]] QString chapterStringFromSeconds(double seconds, int64_t counter, const QString& title);
// The chapter text of a movie: one line per position in ascending order, counted from 1.
[[nodiscard]] QString chapterText(const QVariantMap& positions, const QString& title);

}   // namespace movie_position_menu
