#include "saving/RunItemSave.h"

#include "media/AppHub.h"
#include "media/item/MySinglePic.h"
#include "media/writing/ExifToolDriver.h"
#include "media/writing/SaveUndoRecords.h"
#include "saving/ActionErrors.h"

// The save context of a run with its own errors and driver.
class RunItemSave::RunContext : public SaveContext {
public:
    RunContext(platform::UserDefaults& defaults, ActionErrors& errors) : m_defaults(defaults), m_errors(errors) {}
    ~RunContext() override { m_driver.cleanup(); }

    [[nodiscard]] platform::UserDefaults& userDefaults() const override { return m_defaults; }
    [[nodiscard]] XtController& xtController() const override { return m_driver; }
    void addErrorID(int64_t errorId, MySinglePic& pic) override { m_errors.addErrorID(errorId, pic); }
    [[nodiscard]] PreSaveErrors savingPreProcessErrors() const override {
        return AppHub::shared().savingPreProcessErrors();
    }
    [[nodiscard]] bool isSavingPhotosWithoutDateChangesEnabled() const override {
        return AppHub::shared().isSavingPhotosWithoutDateChangesEnabled();
    }

private:
    platform::UserDefaults& m_defaults;
    ActionErrors& m_errors;
    mutable XtController m_driver;
};

RunItemSave::RunItemSave() = default;

RunItemSave::RunItemSave(platform::UserDefaults& defaults, ActionErrors& errors)
    : m_context(std::make_unique<RunContext>(defaults, errors)) {}

RunItemSave::~RunItemSave() = default;

SaveContext& RunItemSave::context() const {
    return m_context ? static_cast<SaveContext&>(*m_context) : static_cast<SaveContext&>(AppHub::shared());
}

void RunItemSave::prepare(const std::vector<MySinglePic*>& pics) {
    m_journal.prepare(SaveUndoRecords::forItems(pics));
}

void RunItemSave::calculateNewDates(MySinglePic& pic, const SaveOptions& options) {
    const SaveContext::Scope scope(context());
    pic.calculateNewDatesWithCachedPrefSettings(&options);
}

bool RunItemSave::save(MySinglePic& pic, int64_t filesOfType) {
    const SaveContext::Scope scope(context());
    bool saved = false;
    {
        const platform::WriteGuard::Scope journaled(m_journal);
        saved = pic.validatePicWithSavingChanges(true, filesOfType);
    }
    m_journal.markDone();
    m_written.add(pic);
    return saved;
}

bool RunItemSave::verify(MySinglePic& pic) {
    const SaveContext::Scope scope(context());
    return pic.validatePicWithSavingChanges(false);
}

void RunItemSave::syncXMPDates(MySinglePic& pic) {
    const SaveContext::Scope scope(context());
    {
        const platform::WriteGuard::Scope journaled(m_journal);
        pic.syncXMPDates();
    }
    m_journal.markDone();
    m_written.add(pic);
}

void RunItemSave::invalidPicErrorID(MySinglePic& pic, int64_t errorId) {
    const SaveContext::Scope scope(context());
    pic.invalidPicErrorID(errorId, true);
}

void RunItemSave::finish() {
    const SaveContext::Scope scope(context());
    context().xtController().cleanup();
    for (MySinglePic* pic : m_written.sync()) {
        pic->invalidPicErrorID(SaveErrorId::CannotWrite, true);
    }
    m_journal.finish();
}

RunItemSave::DriverErrors RunItemSave::driverErrors() const {
    const XtController& driver = context().xtController();
    return {driver.errorCollectorCount(), driver.errorsSummaryString()};
}

void RunItemSave::clearDriverErrors() { context().xtController().setErrorCollector({}); }
