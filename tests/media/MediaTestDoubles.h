#pragma once

#include "media/AppHub.h"
#include "media/MediaFolder.h"
#include "platform/TimeZone.h"
#include "platform/UserDefaults.h"

#include <QtCore/QByteArray>

#include "media/thumbs/ThumbsController.h"
#include "tests/media/thumbs/FakeThumbsHost.h"

#include <atomic>
#include <vector>

namespace media_testing {

// The application as a test sees it that asks nothing of it: every answer neutral, every request ignored. Tests that
// watch what folders or items ask give them a hub of their own instead.
inline AppHub& neutralHub() {
    static AppHub hub;
    static thumbs_testing::FakeThumbsHost views;   // no view shows anything
    static const bool installed = [] {
        hub.thumbsController().setHost(&views);
        return true;
    }();
    (void)installed;
    return hub;
}

// A folder with fixed answers, for the hub its items ask; a compound one lists the member folders it was given.
class FakeFolder : public MediaFolder {
public:
    FakeFolder(AppHub& appHub, QString path, QString name = {})
        : hub(&appHub), m_path(std::move(path)), m_name(std::move(name)) {}
    FakeFolder(AppHub& appHub, QString name, std::vector<MediaFolder*> members)
        : hub(&appHub), m_name(std::move(name)), m_members(std::move(members)), m_compound(true) {}

    AppHub& appHub() const override { return *hub; }
    QString sfFolderPath() const override { return m_path; }
    QString sfFolder() const override { return m_name; }
    bool isCompound() const override { return m_compound; }
    std::vector<MediaFolder*> folders() override { return m_compound ? m_members : std::vector<MediaFolder*>{this}; }
    int32_t modifyImportBecauseOfCommand() const override { return modifier; }
    int64_t folderSortGeneral() const override { return sortGeneral; }
    bool isQuicktimeMVHDTimezoneCorrectionEnabled() const override { return mvhdCorrection; }
    platform::TimeZone sourceTimeZoneForPic(const MySinglePic&) const override { return sourceZone; }
    int64_t imageCounter() const override { return counter; }
    void setImageCounter(int64_t value) override { counter = value; }

    AppHub* hub;
    int32_t modifier = 0;
    int64_t sortGeneral = 0;
    bool mvhdCorrection = false;
    platform::TimeZone sourceZone = platform::TimeZone::gmt();
    int64_t counter = 0;

private:
    QString m_path;
    QString m_name;
    std::vector<MediaFolder*> m_members;
    bool m_compound = false;
};

// A hub with settable answers and its own in-memory settings.
class FakeHub : public AppHub {
public:
    MediaFolder* selectedFolder() const override { return selected; }
    QString activeSearchStringImages() const override { return search; }
    void markForUnsavedStateRefresh() override { ++unsavedRefreshes; }
    QVariantList specValues() const override { return cameraRecords; }
    platform::UserDefaults& userDefaults() const override { return defaults; }

    MediaFolder* selected = nullptr;
    QString search;
    QVariantList cameraRecords;
    std::atomic<int> unsavedRefreshes{0};
    mutable platform::UserDefaults defaults;
};

// Sets TZ for the test's lifetime so that the system zone is known; restores it afterwards.
class ScopedSystemZone {
public:
    explicit ScopedSystemZone(const char* zone) : m_old(qgetenv("TZ")), m_had(qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", zone);
        platform::TimeZone::resetSystem();
    }
    ~ScopedSystemZone() {
        if (m_had) {
            qputenv("TZ", m_old);
        } else {
            qunsetenv("TZ");
        }
        platform::TimeZone::resetSystem();
    }
    ScopedSystemZone(const ScopedSystemZone&) = delete;
    ScopedSystemZone& operator=(const ScopedSystemZone&) = delete;

private:
    QByteArray m_old;
    bool m_had;
};

}   // namespace media_testing
