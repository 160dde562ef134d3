#pragma once

#include <QtCore/QList>
#include <QtCore/QUrl>

// Shows files and folders in the desktop's file browser, selected. This one asks the file manager over the
// session bus (org.freedesktop.FileManager1.ShowItems); without one it opens each item's containing folder
// with the desktop's default handler. No shell is involved. Tests replace it with a fake.
class FileBrowser {
public:
    virtual ~FileBrowser() = default;

    // Only file URLs are shown; the others are left out. Nothing happens for none.
    virtual void revealUrls(const QList<QUrl>& urls);
};
