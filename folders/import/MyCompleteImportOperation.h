#pragma once

#include <atomic>
#include <memory>

class ImportHub;
class MySinglePic;

namespace platform {
class Operation;
}

// The per-item work of a folder import, queued on the load's completion queue (as wide as the processors): the
// thumbnail, the remaining image values, or a movie's metadata and preview. An operation that is cancelled, or whose
// folder's import was stopped, still completes its item, only cheaply (no thumbnail, no preview), and always advances
// the import's progress: a full step for stills (types 1 and 2), a half step for movies.
class MyCompleteImportOperation : public std::enable_shared_from_this<MyCompleteImportOperation> {
public:
    static constexpr int kThumbnail = 1;
    static constexpr int kImageValues = 2;
    static constexpr int kMovieWithPreview = 3;
    static constexpr int kMovieWithoutPreview = 4;
    // Any other type: the movie's metadata only.
    static constexpr int kMovieMetadata = 5;

    // The import's hub, whose item work completes the item, outlives the operation.
    MyCompleteImportOperation(int type, MySinglePic* pic, ImportHub& imports)
        : m_type(type), m_pic(pic), m_imports(imports) {}

    [[nodiscard]] int type() const { return m_type; }
    [[nodiscard]] MySinglePic* pic() const { return m_pic; }

    // The work, then the progress (any thread); cancelled: the cheap path.
    void main(bool cancelled);
    // The work alone (a single file taken in on the caller's thread).
    void mainWithoutProgress() { work(false); }
    // The queue's operation that runs main(); a cancelled one that never started runs main(true) instead.
    [[nodiscard]] std::shared_ptr<platform::Operation> asOperation();

private:
    void work(bool cancelled);
    int m_type;
    MySinglePic* m_pic;
    ImportHub& m_imports;
    std::atomic<bool> m_didRun{false};
};
