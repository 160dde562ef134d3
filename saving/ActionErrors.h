#pragma once

#include "media/ActionErrorId.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

class MySinglePic;

// The failures of file operations, collected per ActionErrorId until one alert shows them all (the hub's
// currentErrors): the failed media items, or paths where the operation knows only a file. The same item may be
// listed under several ids and several times under one.
//
// Collecting also keeps the items' error marks: rename-kind ids mark the item and its group partner
// (hasRenameError 1, or 2 for a move under a new name) and count one rename error on the group's folder, save-kind
// ids count one save error there, both only when the group had none yet. Ids of a group restored from an older
// state are listed apart (actionErrorId::ofOldState).
//
// Threads: the run, trash and move threads and the main thread add at the same time; every access takes the
// collection's lock.
class ActionErrors {
public:
    using Entry = std::variant<MySinglePic*, QString>;
    // One list per id.
    struct Lists {
        std::array<std::vector<Entry>, actionErrorId::count> byNumber;

        [[nodiscard]] std::vector<Entry>& operator[](ActionErrorId id) { return byNumber[actionErrorId::number(id)]; }
        [[nodiscard]] const std::vector<Entry>& operator[](ActionErrorId id) const {
            return byNumber[actionErrorId::number(id)];
        }
        [[nodiscard]] auto begin() const { return byNumber.begin(); }
        [[nodiscard]] auto end() const { return byNumber.end(); }
    };
    // Lists to show, each with the id whose description heads it, in the order shown.
    using Sections = std::vector<std::pair<ActionErrorId, std::vector<Entry>>>;

    // The texts of one error alert.
    struct Alert {
        int64_t errorCount = 0;
        int64_t itemCount = 0;
        QString informative;   // the summary sentence
        QString fullText;   // the dated summary and every list, for the alert's details and the error log
    };

    ActionErrors() = default;
    ActionErrors(const ActionErrors&) = delete;
    ActionErrors& operator=(const ActionErrors&) = delete;

    // Collects the item (with the group rules above); with an extension and an id that takes one, the item's path
    // with that extension is listed instead, and SidecarMissing lists the item's XMP sidecar path.
    void addErrorID(ActionErrorId id, MySinglePic& pic, const QString& extension = {});
    // Collects a path as it stands.
    void addErrorID(ActionErrorId id, const QString& path);
    // Why a whole folder was refused (it cannot be reached or written), in the user's language; each text once. The
    // alert shows the reasons under its summary.
    void addReason(const QString& text);
    [[nodiscard]] QStringList takeReasons();

    // The number of entries of all lists.
    [[nodiscard]] int32_t actionErrorsToShow() const;
    [[nodiscard]] static int32_t actionErrorsToShowInList(const Lists& lists);
    [[nodiscard]] Lists lists() const;
    // Every entry, taken out of the collection: showing empties the lists, so each entry is reported once.
    [[nodiscard]] Lists takeAll();

    // The non-empty lists in id order.
    [[nodiscard]] static Sections sections(const Lists& lists);
    // A folder's three import-error lists, shown under ImportFirstList, ImportSidecarAmbiguous and
    // ImportSidecarOrphan.
    [[nodiscard]] static Sections importSections(const std::array<std::vector<Entry>, 3>& lists);

    // The summary sentence: "errorPanelInformativeText_front_single" or "..._front_multi" with the error count, then
    // "." without items, else one space and "errorPanelInformativeText_back_single" or "..._back_multi" with the item
    // count. Counts are written as decimal numbers of the user's locale.
    [[nodiscard]] static QString errorMessageInfoWithErrors(int64_t errorCount, int64_t itemCount);
    // The description heading an id's list (TrashFailed's in the trash wording).
    [[nodiscard]] static QString descriptionText(ActionErrorId id);

    // The alert for the sections: the given error count plus the ExifTool driver's (when that is 0, the number of
    // entries); none when there is nothing to show. The informative text is the summary, then each reason on a line of
    // its own. The first line of the full text is "<dateText> - <summary>", the reasons follow; then per section
    // its description, a tab and the path of every entry per line, and the group note after the lists of ids that
    // take one when a listed item belongs to a group; then the driver's own summary; a final line break.
    [[nodiscard]] static std::optional<Alert> alertFor(const Sections& sections, int64_t givenCount,
                                                       int64_t driverErrorCount, const QString& driverSummary,
                                                       const QString& dateText, const QStringList& reasons = {});

    // The path an entry stands for.
    [[nodiscard]] static QString pathOf(const Entry& entry);

private:
    mutable std::mutex m_mutex;
    Lists m_lists;
    QStringList m_reasons;
};
