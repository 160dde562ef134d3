#pragma once

#include "folders/import/LateLoading.h"
#include "saving/ProgressSheetModel.h"

#include <QtCore/QPointer>

#include <functional>
#include <memory>
#include <vector>

class AppController;
class ProgressSheet;

// The late loading of values an import left out, in the application: the loading runs under the progress sheet over
// the main window, silences the imports and blocks the standard commands while it runs. Made by the hub on first use.
class AppLateLoading final : private LateLoading::Hub {
public:
    explicit AppLateLoading(AppController& app);
    ~AppLateLoading() override;

    // Loads what the folders still lack; `done` runs on the main thread once the sheet ended. False when refused
    // (blocked, a loading running, no folder).
    bool loadMissingAllValues(const std::vector<MySingleFolder*>& folders, std::function<void()> done = {});
    // The same for the selected folder (`onlySelected`) or every open folder with values to load; a beep when
    // there is nothing to load or a loading runs.
    bool loadMissingImageValuesCheckOnlySelected(bool onlySelected, std::function<void()> done = {});
    [[nodiscard]] bool isRunning() const { return m_loading->isLateLoadRunning(); }
    // The number of the last load started; the items it refreshed carry it.
    [[nodiscard]] int64_t sessionId() const { return m_loading->lateLoadSessionId(); }

private:
    // --- LateLoading::Hub.
    [[nodiscard]] bool isAppBlocked() const override;
    [[nodiscard]] bool isRestoreInProgress() const override;
    void beep() override;
    void silenceImports() override;
    void resumeImports() override;
    [[nodiscard]] MediaFolder* selectedFolder() const override;
    [[nodiscard]] std::vector<MySingleFolder*> openFolders() const override;
    void setIsStandardBlocked(bool blocked) override;
    void increaseLiveThumbBlock() override;
    void decreaseLiveThumbBlock() override;
    void showProgressSheet(bool cancellable) override;
    void setProgressText(const QString& text) override;
    void setProgress(int64_t value, int64_t maximum) override;
    void setSecondaryProgress(int64_t value, int64_t maximum) override;
    void endProgressSheet() override;
    void lateloadInfosForMov(MySinglePic& movie) override;
    void redrawAfterLateLoad() override;

    AppController& m_app;
    ProgressSheetModel m_progress;
    QPointer<ProgressSheet> m_sheet;
    std::unique_ptr<LateLoading> m_loading;
};
