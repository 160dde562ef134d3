#pragma once

#include "shell/commands/CommandHost.h"

#include "timeline/controller/SecondTimeline.h"

#include <cstdint>

class CommandTable;
class MySinglePic;

// Timelines: the second timeline, the shelf, the selections mode, rating and jump markers.
class TimelineCommands {
public:
    class Host : public CommandHost {
    public:
        // Shows the mirror or the shelf; a shown second timeline is removed instead.
        virtual void addOrRemoveSecondTimeline(SecondTimeline kind) = 0;
        virtual void removeSecondTimeline() = 0;
        // The strips show the timelines as they are now.
        virtual void attachTimelineViews() = 0;
        virtual void markPhotoWithTag(MySinglePic* pic, int64_t n) = 0;
        virtual void showMarkedPhoto(int64_t n) = 0;

    protected:
        ~Host() = default;
    };

    static void registerInto(CommandTable& commands, Host& host);
};
