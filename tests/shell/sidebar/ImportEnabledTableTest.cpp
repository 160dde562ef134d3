#include "shell/sidebar/MyImportEnabledTableView.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QMimeData>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QDropEvent>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

namespace {

QMimeData* urlsOf(const QStringList& paths) {
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& path : paths) {
        urls.append(QUrl::fromLocalFile(path));
    }
    data->setUrls(urls);
    return data;
}

}   // namespace

// Which drags the table takes, and what a drop does: a file always; a folder unless it is a package or already open
// in full, whatever spelling of its path (a link, a trailing "/") the drag carries; nothing while the application is
// blocked and no import can be added.
TEST(MyImportEnabledTableView, DropMatrix) {
    QTemporaryDir dir;
    const QDir root(dir.path());
    for (const char* name : {"Trip", "Partial", "Fresh", "state.vaneing"}) {
        root.mkpath(QLatin1String(name));
    }
    QFile(root.filePath("IMG_1.JPG")).open(QIODevice::WriteOnly);
    QFile::link(root.filePath("Trip"), root.filePath("TripLink"));
    const std::vector<sidebar::OpenFolderFacts> open{{root.filePath("Trip"), false}, {root.filePath("Partial"), true}};

    bool blocked = false;
    bool addingPossible = false;
    int remembered = 0, restored = 0, forgotten = 0, focused = 0;
    bool openAnswer = true;
    QStringList opened;
    MyImportEnabledTableView table;
    table.setHooks({.context =
                        [&] {
                            sidebar::SidebarDropContext context;
                            context.isAppBlocked = blocked;
                            context.isAddingImportPossible = addingPossible;
                            context.isOpenInFull = [&](const QString& path) {
                                return sidebar::isOpenInFullByCanonicalPath(path, open);
                            };
                            context.isPackage = [](const QString& path) {
                                return path.endsWith(QStringLiteral(".vaneing"));
                            };
                            return context;
                        },
                    .rememberFocus = [&] { ++remembered; },
                    .restoreFocus = [&] { ++restored; },
                    .forgetFocus = [&] { ++forgotten; },
                    .open =
                        [&](const QStringList& paths) {
                            opened = paths;
                            return openAnswer;
                        },
                    .focusAfterDrop = [&] { ++focused; }});
    table.resize(300, 200);
    table.show();

    const auto enter = [&](const QStringList& paths) {
        std::unique_ptr<QMimeData> data(urlsOf(paths));
        QDragEnterEvent event(QPoint(20, 20), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(table.viewport(), &event);
        const bool accepted = event.isAccepted() && table.isPotentialFileDropTarget();
        if (accepted) {
            EXPECT_TRUE(table.isShowingExternalDraggingFeedback());
            QDragLeaveEvent leave;
            QApplication::sendEvent(table.viewport(), &leave);
            EXPECT_FALSE(table.isShowingExternalDraggingFeedback());
        }
        return accepted;
    };
    struct Case {
        const char* name;
        QStringList paths;
        bool blocked;
        bool addingPossible;
        bool accepted;
    };
    const Case cases[] = {
        {"folder open in full", {root.filePath("Trip")}, false, false, false},
        {"the same with a trailing slash", {root.filePath("Trip") + u'/'}, false, false, false},
        {"a link to it", {root.filePath("TripLink")}, false, false, false},
        {"folder open from chosen files", {root.filePath("Partial")}, false, false, true},
        {"a folder not open", {root.filePath("Fresh")}, false, false, true},
        {"a package alone", {root.filePath("state.vaneing")}, false, false, false},
        {"a package and a file", {root.filePath("state.vaneing"), root.filePath("IMG_1.JPG")}, false, false, true},
        {"a media file", {root.filePath("IMG_1.JPG")}, false, false, true},
        {"blocked", {root.filePath("IMG_1.JPG")}, true, false, false},
        {"blocked but an import can be added", {root.filePath("IMG_1.JPG")}, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        blocked = c.blocked;
        addingPossible = c.addingPossible;
        EXPECT_EQ(enter(c.paths), c.accepted);
    }

    // A drop that opens nothing is refused and gives the focus back; one that opens hands the paths on.
    blocked = false;
    for (const bool answer : {false, true}) {
        SCOPED_TRACE(answer);
        openAnswer = answer;
        std::unique_ptr<QMimeData> data(urlsOf({root.filePath("Fresh")}));
        QDragEnterEvent in(QPoint(20, 20), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(table.viewport(), &in);
        QDropEvent drop(QPointF(20, 20), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(table.viewport(), &drop);
        EXPECT_EQ(drop.isAccepted(), answer);
        EXPECT_FALSE(table.isShowingExternalDraggingFeedback());
        EXPECT_EQ(opened, QStringList{root.filePath("Fresh")});
    }
    EXPECT_EQ(forgotten, 1);
    EXPECT_EQ(focused, 1);
    EXPECT_EQ(restored, remembered - 1);   // every accepted drag ends in a restore but the one dropped
}
