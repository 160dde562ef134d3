#pragma once

#include "saving/RunPhaseContext.h"
#include "saving/SaveRenameProcessType.h"

#include "saving/FileMovePlanner.h"
#include "saving/FileNameBuilder.h"
#include "saving/RenameSheetOptions.h"
#include "saving/RenameTemplate.h"

#include <QtCore/QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace platform {
class UserDefaults;
}

class MediaFolder;
class MySingleFolder;
class MySinglePic;

// The rename phase of a save and rename run: every item of the run gets a new name from the selected rename
// template, and its file, its group partner's file and its sidecars move together under that name.
//
// Names are decided as if every renamed file had left its old name first: items can swap or rotate names inside a
// folder, and a new name is numbered ("IMG_0001 2.jpg") only when a file that is not renamed in this run, or an
// earlier item of the run, holds it. The files then move in an order in which each target is free: a file whose new
// name another renamed file still holds waits for that file; a ring of items that take each other's names is opened
// by moving one of them to its temporary name ("<name>_.<ext>") first. Every move refuses an existing target (the
// kernel checks it in the move itself), so no file is ever overwritten, and an item's files are linked under their
// new names before their old names go: whenever the run stops, every file is under its old name or its new name (or,
// for the moment between the two steps, under both), and its companions are with it.
//
// Failures become action errors on the items, and an item that could not be renamed keeps the name it should have
// had (cachedTargetName). Runs on the run thread; progress goes to the main thread, waiting.
class RenamePhase {
public:
    using Context = RunPhaseContext;

    explicit RenamePhase(Context context) : m_context(context) {}

    // renameThread:withProcessType: the phase for the folder (none: the run's rename folders; ignored for a run that renames every folder).
    void renameThread(MySingleFolder* folder, SaveRenameProcessType processType);

    // Values kept after the phase, as read from the settings at its start.
    [[nodiscard]] int64_t renameCacheCounterType() const { return m_counterType; }
    [[nodiscard]] FileNameBuilder::FrontDotMode renameCacheFrontDotMode() const { return m_frontDotMode; }
    [[nodiscard]] int64_t renameCacheSuffixVisibility() const { return m_suffixVisibility; }
    [[nodiscard]] FileNameBuilder::SuffixCase renameCacheSuffixChangeCase() const { return m_suffixCase; }

    // The extension in the case "suffixChangeCase" asks for.
    [[nodiscard]] QString correctedExtension(const QString& extension) const {
        return FileNameBuilder::correctedExtension(extension, m_suffixCase);
    }
    // The item's companion extensions in that case, in their order.
    void updateSuffixesForImage(MySinglePic& pic) const;
    // Error 18 for an item whose name begins with "." while "frontDotHandlingMode" is 2.
    void addFrontDotErrorIfNeededForPic(MySinglePic& pic) const;
    // The file system has no attribute that hides an extension: the extension's visibility cannot be set (false).
    static bool changeSuffixVisibility(const FileMoveList& moves, bool hidden);

    // What names are made with, as the settings hold it when read. The phase and the sheet's live names read it
    // alike, so that the sheet lists the names the run gives.
    struct NameSettings {
        std::optional<RenameTemplate> renameTemplate;
        std::array<QString, 3> addOnTexts;
        int64_t counterType = 1;
        int64_t frontDotSetting = 1;
        FileNameBuilder::FrontDotMode frontDotMode = FileNameBuilder::FrontDotMode::Remove;
        int64_t suffixVisibility = 0;
        FileNameBuilder::SuffixCase suffixCase = FileNameBuilder::SuffixCase::Unchanged;
        int64_t counterOffset = 0;   // the counter starts at 1 + offset
        bool useNameAtImport = true;
        [[nodiscard]] static NameSettings read(const platform::UserDefaults& defaults);
        // The name builder's options for a run's temporary name or a displayed name.
        [[nodiscard]] FileNameBuilder::Options builderOptions(bool buildTempName,
                                                              FileNameBuilder::ModifiedString modifiedString) const;
    };
    // The counter value of each item of the numbering list (in its order, before the start offset): its 1-based
    // position, or with counting per folder (counterType other than 1) or through compound folders its position
    // among the items of its real folder or of its compound folder.
    [[nodiscard]] static std::vector<int64_t> counterNumbers(const std::vector<MySinglePic*>& numbering,
                                                             int64_t counterType, bool wantsCompoundAltCounter);
    // The numbering list: the restricted selection itself when the counter counts within it
    // ("rename_restrictCounter"), else the source's items (in its order) whose real folders are the folders of the
    // renamed items, so that the items of the folders renamed count on without gaps for other open folders.
    [[nodiscard]] static std::vector<MySinglePic*> numberingList(const std::vector<MySinglePic*>& source,
                                                                 const std::vector<MySinglePic*>& renamed,
                                                                 bool countsWithinSelection);
    // The add-on texts of an item: a kept add-on takes the item's remembered text, else its real folder's.
    [[nodiscard]] static std::array<QString, 3> addOnsForPic(const MySinglePic& pic,
                                                             const std::array<QString, 3>& texts,
                                                             const std::array<bool, 3>& keep);

private:
    struct Plan;
    struct FolderRun;

    void readOptions();
    void nameItems(const std::vector<MySinglePic*>& numbering, const std::vector<MySingleFolder*>& renameFolders,
                   const std::optional<std::vector<MySinglePic*>>& selection, MySingleFolder* scopeFolder,
                   bool selectedIsCompound);
    void renameFolder(MySingleFolder& folder);
    void dropOut(MySinglePic& pic, const QString& tempName) const;
    void progress();
    void setProgressOnMain(double value) const;

    Context m_context;
    std::optional<RenameTemplate> m_template;
    RenameSheetOptions m_sheet;
    std::array<QString, 3> m_addOnTexts;
    int64_t m_counterType = 1;
    FileNameBuilder::FrontDotMode m_frontDotMode = FileNameBuilder::FrontDotMode::Remove;
    int64_t m_frontDotSetting = 1;
    int64_t m_suffixVisibility = 0;
    FileNameBuilder::SuffixCase m_suffixCase = FileNameBuilder::SuffixCase::Unchanged;
    int64_t m_counterOffset = 0;
    bool m_useNameAtImport = true;
    int64_t m_total = 0;
    int64_t m_step = 1;
    int64_t m_progressCount = 0;
    int64_t m_progressTotal = 0;
};
