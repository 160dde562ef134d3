#pragma once

#include "media/AppHub.h"
#include "media/EditMode.h"
#include "saving/SaveRenameProcessType.h"

#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <optional>
#include <vector>

class MySinglePic;
namespace platform {
class UserDefaults;
}

// What the pre-save alert shows and answers, without its window: the rows (every problem item once, in source
// order), each row's problem texts, the headline, subline and confirm button by the run type, the details text of
// one item (the offending dates in the item's zone and the explanations), and the selection the main window gets
// when the user aborts. The alert's view (MyPreSaveAlertController) draws it. Main thread.
class PreSaveAlertModel {
public:
    using Errors = AppHub::PreSaveErrors;
    // The answer of the alert (lastAlertEndedWithType).
    static constexpr int kAborted = 1;
    static constexpr int kConfirmed = 2;

    // Text styles of the details: colours by appearance, a tiny margin line.
    enum class Style : uint8_t { Black, Dark, Medium, Light, Warning, Error, NonDate, MarginLine };
    struct Piece {
        QString text;
        Style style = Style::Black;
        bool operator==(const Piece&) const = default;
    };
    struct Details {
        std::vector<Piece> text;
        QStringList explanations;   // shown by the help button, as bullet paragraphs from the second on
        bool hasDateError = false;   // one of the four date problems: the details carry the main title
    };

    PreSaveAlertModel(Errors errors, SaveRenameProcessType processType);

    [[nodiscard]] const std::vector<const MySinglePic*>& allSortedPicsWithError() const { return m_rows; }
    // Items under two keys count twice.
    [[nodiscard]] int64_t problemCount() const { return m_problemCount; }
    // The keys whose set holds the item or its group partner, in the file browser's name order.
    [[nodiscard]] QStringList errorsForPic(const MySinglePic& pic) const;
    // The row's problem texts joined by ",  ".
    [[nodiscard]] QString problemsText(const MySinglePic& pic) const;
    [[nodiscard]] static QString tableTextForKey(const QString& key);
    [[nodiscard]] QString headline() const;
    [[nodiscard]] QString subline() const;
    [[nodiscard]] QString confirmButtonTitle() const;
    // The details of one item.
    [[nodiscard]] Details detailsForPic(const MySinglePic& pic) const;
    // The explanations as the help popover shows them: one as it stands, several as "•\t" paragraphs.
    [[nodiscard]] static QString alertText(const QStringList& explanations);
    // A help text with its date limit (1904 or 1970) in the user's short date format.
    [[nodiscard]] static QString completedHelpStringForKey(const QString& key);

    // The answer.
    void confirmPicker() { m_lastAlertEndedWithType = kConfirmed; }
    void abortPicker() { m_lastAlertEndedWithType = kAborted; }
    [[nodiscard]] int lastAlertEndedWithType() const { return m_lastAlertEndedWithType; }
    [[nodiscard]] const Errors& savingPreProcessErrors() const { return m_errors; }

    // The selection after an abort: the selected rows that the main timeline shows of the selected folder; two or
    // more in a one-by-one folder become the multi-selection with the first as main item, otherwise the first alone;
    // none of them shown: the first item of the filtered source that is among the rows. None: nothing to select.
    struct Selection {
        std::vector<MySinglePic*> multiSelection;
        MySinglePic* main = nullptr;
    };
    [[nodiscard]] static std::optional<Selection> selectionAfterAbort(
        const std::vector<MySinglePic*>& selectedRows, const std::vector<MySinglePic*>& visibleOfSelectedFolder,
        EditMode editMode, const std::vector<MySinglePic*>& filteredSource);

    // The size step of the rows and thumbnails, kept under "psaUISizeMode" ("psaUISizeMode_FS" in full screen): the
    // row height is step + 34, the thumbnail column step + 115 wide, the details thumbnail step + 90 square. Steps lie
    // in 0...29; increase and decrease move by 5 and stop at the ends.
    struct SizeStep {
        static constexpr int kMin = 0;
        static constexpr int kMax = 29;
        static constexpr int kMove = 5;
        [[nodiscard]] static int clamped(int64_t step);
        [[nodiscard]] static bool canIncrease(int step) { return step < kMax; }
        [[nodiscard]] static bool canDecrease(int step) { return step > kMin; }
        [[nodiscard]] static int increased(int step) { return clamped(int64_t{step} + kMove); }
        [[nodiscard]] static int decreased(int step) { return clamped(int64_t{step} - kMove); }
        [[nodiscard]] static int rowHeight(int step) { return step + 34; }
        [[nodiscard]] static int thumbColumnWidth(int step) { return step + 115; }
        [[nodiscard]] static int detailsThumbSide(int step) { return step + 90; }
        [[nodiscard]] static QString key(bool fullScreen) {
            return fullScreen ? QStringLiteral("psaUISizeMode_FS") : QStringLiteral("psaUISizeMode");
        }
    };

    // What the details area shows: the row under the pointer during a live preview, else the one selected row; a
    // summary for several rows; a prompt for none, or for a live preview with the pointer outside the table.
    struct DetailsChoice {
        enum class Kind : uint8_t { Single, Multi, None, LivePreviewNone };
        Kind kind = Kind::None;
        int row = -1;
        bool operator==(const DetailsChoice&) const = default;
    };
    // livePreviewIndex: the row under the pointer (-1 outside the table, -2 none).
    [[nodiscard]] static DetailsChoice detailsChoice(int livePreviewIndex, bool livePreviewRunning,
                                                     const std::vector<int>& selectedRows);
    // The text of the kinds other than Single: the selection's summary or the prompt, then (not during a live
    // preview) the line that tells how to start one, by the setting "UCLPType".
    [[nodiscard]] static std::vector<Piece> summaryDetails(DetailsChoice::Kind kind,
                                                           const std::vector<const MySinglePic*>& selected,
                                                           int uclpType);

    // The row under the pointer while the held modifiers ask for it (the live preview). The window polls it.
    class LivePreview {
    public:
        // The modifiers held and the row under the pointer (-1 outside the table's visible rows); true when the
        // details must be shown again.
        bool update(bool wanted, int rowUnderPointer);
        // While the context menu is open nothing changes.
        void setPaused(bool paused) { m_paused = paused; }
        [[nodiscard]] bool isRunning() const { return m_running; }
        [[nodiscard]] int index() const { return m_index; }

    private:
        bool m_running = false;
        bool m_paused = false;
        int m_index = -2;
    };

    // The context menu over a row offers to select it or add it to the selection; over a row already selected it
    // offers nothing.
    [[nodiscard]] static bool contextMenuShown(int clickedRow, const std::vector<int>& selectedRows);

    // The sheet's remembered size: "psaSheetSizeFS" in full screen (when absent, the standard one) or
    // "psaSheetSizeStd", at least the minimum size; without one, the layout's own size.
    [[nodiscard]] static QSize standardSize(const platform::UserDefaults& defaults, bool fullScreen, QSize minSize,
                                            QSize defaultSize);
    static void saveWindowSize(platform::UserDefaults& defaults, bool fullScreen, QSize size);

private:
    Errors m_errors;
    SaveRenameProcessType m_processType;
    std::vector<const MySinglePic*> m_rows;
    int64_t m_problemCount = 0;
    int m_lastAlertEndedWithType = 0;
};
