#pragma once

#include <QtCore/QList>
#include <QtCore/QUrl>

// Shows files and folders in the desktop's file browser, selected. The application is given one at construction;
// tests give it one that records what it was asked to show.
class FileBrowser {
public:
    virtual ~FileBrowser() = default;

    // Only file URLs are shown; the others are left out. Nothing happens for none.
    virtual void revealUrls(const QList<QUrl>& urls) = 0;
};

// The desktop's file browser: asks the file manager over the session bus (org.freedesktop.FileManager1.ShowItems)
// with the files' URLs; without one it opens each item's containing folder with the desktop's default handler. No
// shell is involved: a path goes out as a URL, whatever characters it holds.
class DesktopFileBrowser final : public FileBrowser {
public:
    void revealUrls(const QList<QUrl>& urls) override;
};
