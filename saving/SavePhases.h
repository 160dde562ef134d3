#pragma once

#include "saving/RunPhaseContext.h"
#include "saving/SaveRenameProcessType.h"

#include <cstdint>
#include <vector>

class MySingleFolder;
class MySinglePic;

// The two writing phases of a save run: the save phase asks every item of the run's folders to write its pending
// changes into its file, and hands each folder to the main thread, which clears the folder's pending changes
// (keeping those of items whose date could not be written); the XMP phase then brings the XMP copies of the dates
// in step with what was written. Both run on the run thread and report progress; the items record their own
// failures as action errors.
//
// Flags of the items across the phases of one run: the save phase sets isVerifiedDuringSave on every item it tried
// to write that did not change on disk (not for a plain save without synchronisation, which clears
// isInvalidDueToChangesAfterImport instead); the XMP phase reads it and clears both for a plain save; the rename
// phase reads and clears them for the other run types.
class SavePhases {
public:
    using Context = RunPhaseContext;

    explicit SavePhases(Context context) : m_context(context) {}

    // saveThread:withProcessType: the folder, or none for the run's folder snapshot.
    void saveThread(MySingleFolder* folder, SaveRenameProcessType processType, bool allItems);
    // Whether the save phase found "syncXMPDataOnSave" on: the XMP phase follows.
    [[nodiscard]] bool syncXMPDataOnSave() const { return m_syncXMPDataOnSave; }
    // syncXMPDataThread:withProcessType:
    void syncXMPDataThread(MySingleFolder* folder, SaveRenameProcessType processType);

    // After a folder was saved (main thread): its counters, zone maps and undo steps follow, Live Photo neighbours
    // are forgotten, and its pending shift goes, except for items whose date could not be written, which keep it as
    // their own change (the folder turns to one-by-one mode for them).
    void clearDateValuesAfterSavingFolder(MySingleFolder& folder, const std::vector<MySinglePic*>& skipped);
    // An item whose XMP dates follow its saved dates: dated by a date tag of its file, not from XMP,
    // saved without error and unchanged on disk.
    [[nodiscard]] static bool shouldSyncXmpChangesForPic(const MySinglePic& pic);
    // The folder's own modification date becomes now (a failure is ignored).
    static void forceFolderModDateUpdateFor(const MySingleFolder& folder);
    // The folders a save works on: the given one, else the snapshot's folders that have unsaved work (any, in the
    // all-items mode), whose metadata is not ignored and that hold items.
    [[nodiscard]] static std::vector<MySingleFolder*> foldersToSave(MySingleFolder* folder,
                                                                    const std::vector<MySingleFolder*>& snapshot,
                                                                    bool allItems);

private:
    void setStatusAndZero(const char* statusKey) const;
    void progress(int64_t count, int64_t step, int64_t total) const;

    Context m_context;
    bool m_syncXMPDataOnSave = false;
};
