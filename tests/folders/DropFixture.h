#pragma once

#include "folders/DroppedItem.h"
#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "tests/folders/CollectionPeerDoubles.h"
#include "tests/folders/ImportTestSupport.h"
#include "tests/media/StillFileBuilders.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <string_view>

namespace import_testing {

// Drops into an open-folders collection over stand-in item work, with the test's own bookkeeping (a
// TestBookkeeping) and folders of JPEGs made in a temporary folder.
template <class Bookkeeping>
class DropFixture : public testing::Test {
protected:
    // A folder with JPEGs of the given names (taken at the stamp) under the temporary folder.
    QString folderWith(const QString& relative, const QStringList& names,
                       std::string_view stamp = "2021:07:04 10:30:00") {
        const QString path = m_dir.filePath(relative);
        QDir().mkpath(path);
        for (const QString& name : names) {
            writeFile(QDir(path).filePath(name), still_testing::jpegTaken(stamp));
        }
        return path;
    }
    DroppedItem itemOf(const QString& path) { return *MyDroppedFolders::pathAndBookmarkFromAccessable(path); }
    bool importsEnded() {
        return runUntil([this] {
            return !m_collection.analyseThreadIsRunning() && !m_bookkeeping.isImportInProgress() &&
                   !m_bookkeeping.isImporting();
        });
    }
    // The open folder of that name, or none.
    MySingleFolder* open(const QString& name) const {
        for (MySingleFolder* folder : m_collection.droppedFolders()) {
            if (folder->sfFolder() == name) {
                return folder;
            }
        }
        return nullptr;
    }

    SettingsHub m_hub;
    Bookkeeping m_bookkeeping{m_hub.defaults};
    StandInItemWork m_work{m_bookkeeping};
    QTemporaryDir m_dir;
    folder_testing::FakeCollectionPeers m_collectionPeers;
    MyDroppedFolders m_collection{m_hub, m_bookkeeping, m_collectionPeers.peers()};
};

}   // namespace import_testing
