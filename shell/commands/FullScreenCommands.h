#pragma once

#include "shell/commands/CommandHost.h"

#include <cstdint>

class AppFullScreenPreview;
class CommandTable;
class SelectionListPlace;
namespace HubModeQueries {
struct PreviewState;
}
namespace platform {
class ObserverToken;
}

// The full-screen preview: opening and closing it, the RAW preview types, the loupe and sizes, the slideshow, the
// shown movie's navigation and speed, the markers during playback, upscaling; and the ratings and the Trash commands
// while it is in front, which go through the preview before the commands' own handlers.
class FullScreenCommands {
public:
    class Host : public CommandHost {
    public:
        // The preview, made on first use once the window exists; the one made or none.
        [[nodiscard]] virtual AppFullScreenPreview* fullScreenPreview() = 0;
        [[nodiscard]] virtual AppFullScreenPreview* existingFullScreenPreview() const = 0;
        // The selection list's place; none before the window is made.
        [[nodiscard]] virtual SelectionListPlace* selectionListPlace() const = 0;
        [[nodiscard]] virtual HubModeQueries::PreviewState previewState() const = 0;
        // The information popover closed for the preview comes back after it closed towards `goingTo`.
        virtual void redisplayPicInfosIfGuestFor(int64_t goingTo) = 0;
        virtual void redisplayPicInfos() = 0;
        // Keeps an observer for the application's life.
        virtual void keepObserver(platform::ObserverToken token) = 0;

    protected:
        ~Host() = default;
    };

    static void registerInto(CommandTable& commands, Host& host);
    // The rating commands registered so far are wrapped: while the preview is in front it rates first.
    static void routeRatingsInto(CommandTable& commands, Host& host);
    // The Trash commands registered so far are wrapped: refused during the preview's opening or closing and for a key
    // that came before the shown item; the slideshow pauses for them.
    static void routeTrashInto(CommandTable& commands, Host& host);
    // The Live Photo compensation's choice, once stored, shows in the preview in front.
    static void routeLivePhotoCompensationInto(CommandTable& commands, Host& host);
};
