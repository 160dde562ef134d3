#pragma once

#include "shell/commands/CommandHost.h"

#include <vector>

class AppDateEngines;
class CommandTable;
class MyDroppedFolders;
class MySingleFolder;
class MyTimelineView;
class ThumbsController;
class VQSController;
namespace platform {
struct Notification;
class ObserverToken;
}   // namespace platform

// How the shown media are sorted and grouped and given their thumbnails: the Live Photo sort of the application,
// the grouping of express-imported folders among equal dates, the selected folders' own movie-header zone, Live Photo
// sort and RAW+JPEG options, the automatic thumbnails; and the views following new colour settings.
class SourceOptionCommands {
public:
    class Host : public CommandHost {
    public:
        [[nodiscard]] virtual MyDroppedFolders& theDataSource() const = 0;
        // The selected folder's members: one folder, every member of a compound folder, or none.
        [[nodiscard]] virtual std::vector<MySingleFolder*> selectedFolders() const = 0;
        [[nodiscard]] virtual AppDateEngines& dateEngines() const = 0;
        [[nodiscard]] virtual ThumbsController& thumbsController() const = 0;
        // The strips now shown, main timeline first; the main grid's controller (none before the window exists).
        [[nodiscard]] virtual std::vector<MyTimelineView*> timelineStrips() const = 0;
        [[nodiscard]] virtual VQSController* vqsController() const = 0;
        // The shown source built again from the open folders.
        virtual void buildNewSource(const platform::Notification* notification) = 0;
        virtual void revalidateMenus() = 0;
        // New folder colours: the collection and every view that draws them follow.
        virtual void prefsChanged() = 0;
        // Keeps an observer for the application's life.
        virtual void keepObserver(platform::ObserverToken token) = 0;

    protected:
        ~Host() = default;
    };

    static void registerInto(CommandTable& commands, Host& host);
    // The grouping of express-imported folders applied again with the stored mode (a folder was renamed).
    static void reapplySlideshowOnlyMode(Host& host);
};
