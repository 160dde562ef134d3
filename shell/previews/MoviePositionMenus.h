#pragma once

#include "previews/MoviePositionCommands.h"
#include "previews/MoviePositionMenu.h"

#include <QtCore/QObject>
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <vector>

class MainWindow;
class MoviePlayback;
class MovieStillExportController;
class MySinglePic;
class MyTimeline;
class PreviewsBarController;
class QMenu;
class QWidget;

namespace platform {
class OperationQueue;
class UserDefaults;
}   // namespace platform

// A movie's positions menu in the application: built from `movie_position_menu` for the previews bar's tiles, the
// grid and the main menu's "Movie Positions" submenu. Each position shows its stored thumbnail at once; missing
// ones are made from the movie's frames on a queue of the menus' own, outwards from the current position, while the
// menu is open, and are kept with the item (the previews bar cancels its own queue at each refresh, which a new
// thumbnail arriving while the menu is open causes). The Alt and Shift alternates (remove, make chapter) show in place of
// the positions while their key is held. The commands find their item by identity when they run and beep when it is
// gone.
class MoviePositionMenus : public QObject, private MoviePositionCommands::Host {
    Q_OBJECT
public:
    // What the menus need of the application.
    class Host {
    public:
        [[nodiscard]] virtual platform::UserDefaults& userDefaults() const = 0;
        [[nodiscard]] virtual bool isAppBlocked() const = 0;
        // Where an item is found by identity: the timeline the previews follow, and every open folder's media.
        [[nodiscard]] virtual MyTimeline& previewOrigin() const = 0;
        [[nodiscard]] virtual std::vector<MySinglePic*> openMediaOfFolders() const = 0;
        // The previews bar's controller (its queue, its caches); none while there is no bar.
        [[nodiscard]] virtual PreviewsBarController* previewsBarController() const = 0;
        // The playback of the full-screen preview while it is in front showing `pic`'s movie; none otherwise.
        [[nodiscard]] virtual MoviePlayback* fullScreenPlaybackOf(const MySinglePic& pic) const = 0;
        // Stills can be exported (the saving screen exists), and the export that makes them.
        [[nodiscard]] virtual bool canExportStills() const = 0;
        virtual MovieStillExportController& movieStillExportController() = 0;
        // The window the file dialog and alerts belong to; none before it is made.
        [[nodiscard]] virtual MainWindow* mainWindow() const = 0;

    protected:
        ~Host() = default;
    };

    explicit MoviePositionMenus(Host& hub, QObject* parent = nullptr);
    ~MoviePositionMenus() override;

    // The pop-up menu of an item (owned by `parent`); none without positions. A movie whose chapters were never
    // looked for reads them first, once. Closing it stops the thumbnails that are still waiting.
    [[nodiscard]] QMenu* menuForPic(MySinglePic& pic, QWidget* parent);
    // Fills a submenu with the item's positions (closing it stops nothing), without the chapter text and still
    // export items for the main menu, which has them beside it. Answers whether there were positions.
    bool fillMenu(QMenu& menu, MySinglePic& pic, bool withChapterItems = false);
    // The chapter text of the item goes to a text file the user names; its positions count as saved afterwards.
    void saveChapterText(MySinglePic& pic);

    [[nodiscard]] MoviePositionCommands& commands() { return m_commands; }
    // Replaces the file dialog (tests): the path the text goes to for a proposed one; empty cancels.
    std::function<QString(const QString& proposed)> chapterTextTargetForTests;

Q_SIGNALS:
    // A position thumbnail was made and stored while a menu was open.
    void positionThumbStored(const QString& key);

private:
    // --- MoviePositionCommands::Host.
    bool loadInFullScreenPreview(MySinglePic& pic, double seconds) override;
    void rebuildThumbAtCurrentTime(MySinglePic& pic) override;
    void clearCachesForImage(const MySinglePic& pic) override;
    void refreshJustImages() override;
    void post(QLatin1StringView name, std::optional<ExpertChange> change) override;

    void build(QMenu& menu, MySinglePic& pic, bool popUp, bool withChapterItems);
    void perform(const movie_position_menu::Item& item, bool thumbUsable);
    [[nodiscard]] MySinglePic* resolve(const movie_position_menu::PicRef& ref) const;
    // The previews bar's queue (a rebuilt item thumbnail), or the menus' own while there is no bar.
    [[nodiscard]] platform::OperationQueue& queue();
    [[nodiscard]] platform::OperationQueue& ownQueue();
    void menuClosed();

    Host& m_hub;
    MoviePositionCommands m_commands;
    // The position thumbnails of an open menu.
    std::unique_ptr<platform::OperationQueue> m_ownQueue;
    bool m_buildsPositionThumbs = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
