#pragma once

#include "media/EditMode.h"
#include "folders/import/ImportSilenceHold.h"
#include "timeline/controller/DropDateChange.h"

#include <QtCore/QPointF>
#include <QtGui/QImage>

#include <cstdint>
#include <optional>
#include <vector>

class DraggingSession;
class MediaFolder;
class MySinglePic;
class MyTimeline;

// What the timelines ask of the application controller. The controller implements it.
class TimelinesHub {
public:
    virtual ~TimelinesHub() = default;

    // The sidebar's selected folder (a single or a compound folder); none.
    [[nodiscard]] virtual MediaFolder* selectedFolder() const = 0;
    // A sheet, a modal alert or the thumb date view is up.
    [[nodiscard]] virtual bool isAppBlocked() const = 0;
    // The selected folder's edit mode (`EditMode::SingleItem` when it changes items one by one).
    [[nodiscard]] virtual EditMode selectedFolderMode() const = 0;
    // The grid shows its selection mode.
    [[nodiscard]] virtual bool isVqsSelectionModeVisible() const = 0;
    // The full-screen preview or the full-screen grid is in front.
    [[nodiscard]] virtual bool isFspOrVqsFspInFront() const = 0;
    // The full-screen preview alone (without the grid inside it) is in front: the timeline it shows; else none.
    [[nodiscard]] virtual MyTimeline* fullScreenPreviewTimeline() const = 0;
    // The full-screen preview counts down before it switches off filters that hide every item.
    [[nodiscard]] virtual bool isFspAllFilteredCountdownRunning() const = 0;
    // The full-screen preview says which filters it shows (and counts down when they hide every item).
    virtual void fspShowFilterStatus() = 0;
    // The state tray is changing the working state.
    [[nodiscard]] virtual bool isStateChangingInProgress() const = 0;
    [[nodiscard]] virtual bool isRestoreInProgress() const = 0;
    // The sidebar selects the folder of the preview-origin's main item (or selection target) and shows its row.
    virtual void selectFolderWithCurrentImage() = 0;
    // A drag of the selection let go at a screen point: when the point lies over the map, the map places the
    // selected items there and the answer is true.
    virtual bool dropSelectionOnMap(double globalX, double globalY) = 0;
    // The same drag over the map: the offset (screen points) from the pointer to where the map's track snap puts
    // the dragged items; none away from the map or its visible track. A drag that ends without being let go over
    // the map drops the date the snap proposed.
    [[nodiscard]] virtual QPointF snapCorrectionForMouseLocation(double globalX, double globalY) = 0;
    virtual void selectionDragEndedOffMap() = 0;
    // The same drag hovering the map at a screen point: the pin that the drag shows there in place of its pictures
    // (the main item's head in its folder colour, the needle below it with its tip in the needle's picture); none
    // away from the map.
    struct MapDragPin {
        QImage head;
        QImage foot;
        QPointF tip;
    };
    [[nodiscard]] virtual std::optional<MapDragPin> mapDragPinAt(double globalX, double globalY,
                                                                 const MySinglePic& main) = 0;
    // Express imports (folders taken in without their metadata) in progress.
    [[nodiscard]] virtual int64_t expressImportsRunning() const = 0;
    // Imports pause while the keyboard move runs (no rebuild from an import lands between two steps); the
    // thumbnails go on loading. Imports resume once every hold is given back.
    [[nodiscard]] virtual ImportSilenceHold holdImportsWithoutBlockingThumbs() = 0;
    // The folder fields during a keyboard move of the selected folder: their values are kept when the move is
    // armed, after each step they show the stored shift marked where it differs from then, and the end shows them
    // plainly again.
    virtual void cacheFolderUIValues() = 0;
    virtual void updateFolderUIDuringKeyboardDragging() = 0;
    virtual void clearFullFolderUI() = 0;
    // The selection display: the single item's values, or the count in the status bar.
    virtual void updateSinglePicSelectionUI() = 0;
    virtual void clearNumberOfSelectionsString() = 0;
    // A drag's status: the outer-edge gap text while a drop would use it, none when it no longer would (or the
    // drag ended): the status shows the selection again.
    virtual void updateStatusTextDuringDrag(const QString& outerGapText) = 0;
    // The shown source is rebuilt (option 0).
    virtual void buildNewSource() = 0;
    // A drop's date change goes to the date correction, which applies it with undo (or refuses it with the alert
    // sound when it leaves the supported range).
    virtual void applyDropDateChange(const DropDateChange& change) = 0;
    // A move drag of a folder shifted as a whole was let go over a timeline where no drop lands (its own media, or
    // no other folder's): the user is told how such a folder moves.
    virtual void folderDropRefused() = 0;
    // How many previews the previews bar shows (the drop preview takes half as many neighbours on each side).
    [[nodiscard]] virtual int64_t visiblePreviewsCount() const = 0;
    // The selection list or the map shows: they place every item of the whole source, so a drag's preview gives
    // each item its place in the whole source as the previewed dates order it.
    [[nodiscard]] virtual bool isListOrMapOpen() const = 0;
    // The picture of a drag of thumbnails that begins, drawn over the whole window; it replaces the last drag's.
    // None where nothing draws it.
    virtual DraggingSession* newDraggingSession() = 0;
};
