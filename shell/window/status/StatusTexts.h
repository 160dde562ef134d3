#pragma once

#include <QtCore/QString>

#include <cstdint>
#include <memory>
#include <vector>

class QTimer;

// What the status strip says: the open folders' summary (or, while filters narrow the media, what they hide), a
// selection's count text, the map's own text while the map is the active pane, and a text shown for a moment. It
// decides the texts; its host puts them on the strip. Main thread.
class StatusTexts {
public:
    class Host {
    public:
        // The media count of every open folder, one entry a folder; empty without open folders.
        [[nodiscard]] virtual std::vector<int64_t> openFolderMediaCounts() const = 0;
        // The map is the active pane: it writes its own status text.
        [[nodiscard]] virtual bool isMapActive() const = 0;
        // In the mode that changes media one by one the folder bar writes the selection's count text; false when it
        // did not (another mode, or no bar).
        virtual bool refreshSelectionText() = 0;
        // The strip shows `text` (a selection's, the map's, a moment's) with `toolTip` (none: no tool tip).
        virtual void showText(const QString& text, const QString& toolTip) = 0;
        // The strip shows the open folders' summary, and the window follows their count (its hint while none).
        virtual void showSummary(const QString& text, int64_t folderCount) = 0;
        // A short text in the open folders window, where it shows one (the window open, the folder bar shown).
        virtual void showFoldersWindowText(const QString& text) = 0;

    protected:
        ~Host() = default;
    };

    explicit StatusTexts(Host& host);
    ~StatusTexts();
    StatusTexts(const StatusTexts&) = delete;
    StatusTexts& operator=(const StatusTexts&) = delete;

    // What the strip says about the open folders: "No folders", the filters' text while they hide media, or the
    // count of media and folders.
    [[nodiscard]] QString statusText() const;
    // The filters' text ("2 items hidden by Keepers"); empty while no filter hides media.
    [[nodiscard]] const QString& filteredText() const { return m_filteredText; }
    void setFilteredText(const QString& text) { m_filteredText = text; }
    // The open folders' summary again on the strip.
    void refreshStatusBar();
    // A selection's count text, or (empty) the open folders' summary again. Nothing while the map is the active pane.
    void setStatusTextString(const QString& text);
    // The map's own text while it is the active pane; empty: the open folders' summary.
    void setMapStatusText(const QString& text, const QString& toolTip = {});
    // During a drag: the text of the gap between folders the drag is over, else the selection's text.
    void updateStatusTextDuringDrag(const QString& outerGapText);
    // A short status in the open folders window.
    void showTempStatus(const QString& text);
    // A text shown for a moment: after `durationMs` it ends (tempStatusObjectWasShown). An empty text shows nothing.
    void showTempStatusObject(const QString& text, int durationMs);
    // Ends the moment's text: the selection's text again in single mode, else the open folders' summary.
    void tempStatusObjectWasShown();
    // Drops the moment's text and its timer without touching the strip.
    void clearTempStatusObject();
    // Drops the moment's text and its timer and leaves the strip's text empty.
    void clearTempStatus();
    [[nodiscard]] const QString& tempStatusObject() const { return m_tempStatusObject; }

private:
    void showSelectionOrSummary();

    Host& m_host;
    QString m_filteredText;
    QString m_tempStatusObject;
    std::unique_ptr<QTimer> m_tempStatusTimer;
};
