#include "saving/RunItemSave.h"

#include "media/AppHub.h"
#include "media/item/ItemParts.h"
#include "media/item/ItemInPlaceSave.h"
#include "media/item/ItemFileRefresh.h"
#include "media/item/ItemNewDates.h"
#include "media/item/ItemXmpWriting.h"
#include "media/writing/ExifToolDriver.h"
#include "media/writing/SaveUndoRecords.h"
#include "saving/ActionErrors.h"

#include <mutex>

// The save context of a run with its own errors, driver and findings.
class RunItemSave::RunContext : public SaveContext {
public:
    RunContext(platform::UserDefaults& defaults, ActionErrors& errors, const SaveContext* tracks)
        : m_defaults(defaults), m_errors(errors), m_tracks(tracks) {}
    ~RunContext() override { m_driver.cleanup(); }

    [[nodiscard]] platform::UserDefaults& userDefaults() const override { return m_defaults; }
    [[nodiscard]] XtController& xtController() const override { return m_driver; }
    void addErrorID(int64_t errorId, MySinglePic& pic) override {
        m_errors.addErrorID(actionErrorId::fromNumber(errorId), pic);
    }
    [[nodiscard]] PreSaveErrors savingPreProcessErrors() const override {
        std::lock_guard lock(m_mutex);
        return m_preSaveErrors;
    }
    [[nodiscard]] bool isSavingPhotosWithoutDateChangesEnabled() const override {
        std::lock_guard lock(m_mutex);
        return m_withoutDateChanges;
    }
    [[nodiscard]] std::optional<GPXPointInfos> infosForPic(const MySinglePic& pic) const override {
        return m_tracks ? m_tracks->infosForPic(pic) : std::nullopt;
    }
    [[nodiscard]] double timeCorrectionForTrackKey(const QString& trackKey) const override {
        return m_tracks ? m_tracks->timeCorrectionForTrackKey(trackKey) : 0.0;
    }
    void setPreSaveErrors(PreSaveErrors errors) {
        std::lock_guard lock(m_mutex);
        m_preSaveErrors = std::move(errors);
    }
    void setSavingPhotosWithoutDateChanges(bool on) {
        std::lock_guard lock(m_mutex);
        m_withoutDateChanges = on;
    }

private:
    platform::UserDefaults& m_defaults;
    ActionErrors& m_errors;
    const SaveContext* m_tracks;
    mutable XtController m_driver;
    mutable std::mutex m_mutex;
    PreSaveErrors m_preSaveErrors;
    bool m_withoutDateChanges = false;
};

RunItemSave::RunItemSave(platform::UserDefaults& defaults, ActionErrors& errors, const SaveContext* tracks)
    : m_context(std::make_unique<RunContext>(defaults, errors, tracks)) {}

RunItemSave::~RunItemSave() = default;

SaveContext& RunItemSave::context() const { return *m_context; }

void RunItemSave::setPreSaveErrors(SaveContext::PreSaveErrors errors) {
    m_context->setPreSaveErrors(std::move(errors));
}

SaveContext::PreSaveErrors RunItemSave::preSaveErrors() const { return m_context->savingPreProcessErrors(); }

void RunItemSave::setSavingPhotosWithoutDateChanges(bool on) { m_context->setSavingPhotosWithoutDateChanges(on); }

void RunItemSave::prepare(const std::vector<MySinglePic*>& pics) { m_journal.prepare(SaveUndoRecords::forItems(pics)); }

void RunItemSave::calculateNewDates(MySinglePic& pic, const SaveOptions& options) {
    const SaveContext::Scope scope(context());
    mediaItem::newDates(pic).calculateNewDatesWithCachedPrefSettings(&options);
}

bool RunItemSave::save(MySinglePic& pic, ItemInPlaceSave::SaveFilesOfType filesOfType) {
    const SaveContext::Scope scope(context());
    bool saved = false;
    {
        const platform::WriteGuard::Scope journaled(m_journal);
        saved = mediaItem::inPlaceSave(pic).verifyFileAndSaveChanges(true, filesOfType);
    }
    m_journal.markDone(SaveUndoRecords::filesOf(pic));
    m_written.add(pic);
    return saved;
}

bool RunItemSave::verify(MySinglePic& pic) {
    const SaveContext::Scope scope(context());
    return mediaItem::inPlaceSave(pic).verifyFileAndSaveChanges(false);
}

void RunItemSave::syncXMPDates(MySinglePic& pic) {
    const SaveContext::Scope scope(context());
    {
        const platform::WriteGuard::Scope journaled(m_journal);
        mediaItem::xmpWriting(pic).syncXMPDates();
    }
    m_journal.markDone();
    m_written.add(pic);
}

void RunItemSave::invalidPicErrorID(MySinglePic& pic, SaveErrorId errorId) {
    const SaveContext::Scope scope(context());
    mediaItem::fileRefresh(pic).invalidPicErrorID(errorId, true);
}

void RunItemSave::finish() {
    const SaveContext::Scope scope(context());
    context().xtController().cleanup();
    for (MySinglePic* pic : m_written.sync()) {
        mediaItem::fileRefresh(*pic).invalidPicErrorID(SaveErrorId::CannotWrite, true);
    }
    m_journal.finish();
}

RunItemSave::DriverErrors RunItemSave::driverErrors() const {
    const XtController& driver = context().xtController();
    return {driver.errorCollectorCount(), driver.errorsSummaryString()};
}

void RunItemSave::clearDriverErrors() { context().xtController().setErrorCollector({}); }
