#include "shell/previews/MoviePositionMenus.h"
#include "platform/ExpertChange.h"

#include "shell/menus/MenuPictures.h"
#include "shell/previews/PreviewsBarView.h"
#include "shell/window/MainWindow.h"

#include "codecs/ThumbImageCodec.h"
#include "fullscreen/movie/MoviePlayback.h"
#include "previews/PreviewsBarController.h"
#include "saving/stills/MovieStillExportController.h"
#include "fullscreen/movie/MoviePositions.h"
#include "media/images/CachedThumbSize.h"
#include "media/item/ItemThumbs.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemMovie.h"
#include "platform/Localized.h"
#include "platform/NotificationCenter.h"
#include "platform/OperationQueue.h"
#include "platform/UserDefaults.h"
#include "timeline/controller/MyTimeline.h"
#include "platform/NotificationNames.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QSaveFile>
#include <QtGui/QGuiApplication>
#include <QtGui/QImageReader>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>

#include <array>
#include <map>

namespace {

using movie_position_menu::Alternate;
using movie_position_menu::Kind;

const char* const kAlternateOf = "hvPositionAlternate";   // 0 position, 1 Alt, 2 Shift

// The stored thumbnail at the menu's size, decoded scaled down (none when it does not decode).
QImage menuThumb(const QByteArray& data, QSize size, double scale) {
    if (data.isEmpty()) {
        return {};
    }
    QBuffer buffer;
    buffer.setData(data);
    QImageReader reader(&buffer);
    const QSize pixels = (QSizeF(size) * scale).toSize();
    if (reader.size().isValid()) {
        reader.setScaledSize(reader.size().scaled(pixels, Qt::KeepAspectRatio));
    }
    QImage image = reader.read();
    if (image.isNull()) {
        return {};
    }
    image.setDevicePixelRatio(scale);
    return image;
}

// Shows each position's Alt or Shift alternate in its place while the key is held.
class AlternatesFilter : public QObject {
public:
    static constexpr const char* kName = "positionAlternates";
    explicit AlternatesFilter(QMenu& menu) : QObject(&menu), m_menu(menu) {
        setObjectName(QLatin1String(kName));
        menu.installEventFilter(this);
        QObject::connect(&menu, &QMenu::aboutToShow, this,
                         [this] { apply(QGuiApplication::queryKeyboardModifiers()); });
    }
    void apply(Qt::KeyboardModifiers modifiers) {
        const int shown = modifiers.testFlag(Qt::AltModifier) ? 1 : modifiers.testFlag(Qt::ShiftModifier) ? 2 : 0;
        for (QAction* action : m_menu.actions()) {
            const QVariant kind = action->property(kAlternateOf);
            if (kind.isValid()) {
                action->setVisible(kind.toInt() == shown);
            }
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &m_menu && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Alt || key->key() == Qt::Key_Shift) {
                apply(key->modifiers());
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QMenu& m_menu;
};

}   // namespace

MoviePositionMenus::MoviePositionMenus(Host& hub, QObject* parent) : QObject(parent), m_hub(hub), m_commands(*this) {}

MoviePositionMenus::~MoviePositionMenus() = default;

platform::OperationQueue& MoviePositionMenus::queue() {
    if (PreviewsBarController* bar = m_hub.previewsBarController()) {
        return bar->queue();
    }
    return ownQueue();
}

platform::OperationQueue& MoviePositionMenus::ownQueue() {
    if (!m_ownQueue) {
        m_ownQueue = std::make_unique<platform::OperationQueue>(1, QStringLiteral("moviePositionThumbs"));
    }
    return *m_ownQueue;
}

QMenu* MoviePositionMenus::menuForPic(MySinglePic& pic, QWidget* parent) {
    if (pic.movPositions().isEmpty() && pic.isMovie() && !pic.didTryToLoadChapters()) {
        pic.movie().loadChapters();
    }
    if (pic.movPositions().isEmpty()) {
        return nullptr;
    }
    m_buildsPositionThumbs = false;
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("moviePositionsMenu"));
    build(*menu, pic, true, true);
    connect(menu, &QMenu::aboutToHide, this, &MoviePositionMenus::menuClosed);
    return menu;
}

bool MoviePositionMenus::fillMenu(QMenu& menu, MySinglePic& pic, bool withChapterItems) {
    menu.clear();
    if (pic.movPositions().isEmpty() && pic.isMovie() && !pic.didTryToLoadChapters()) {
        pic.movie().loadChapters();
    }
    if (pic.movPositions().isEmpty()) {
        return false;
    }
    build(menu, pic, false, withChapterItems);
    return true;
}

void MoviePositionMenus::build(QMenu& menu, MySinglePic& pic, bool popUp, bool withChapterItems) {
    const QSize thumbSize =
        movie_position_menu::thumbSizeFor(m_hub.userDefaults().integerForKey(QStringLiteral("chapterThumbSize")),
                                          pic.pivImageWidth(), pic.pivImageHeight());
    const double scale = menu.devicePixelRatioF();
    const MySinglePic::MovPositionThumbs stored = pic.movPositionThumbs();
    std::map<QString, QImage> images;
    const std::optional<movie_position_menu::Menu> model =
        movie_position_menu::menuFor(pic, pic.indexInSource_filtered(), [&](const QString& key) {
            QImage image = menuThumb(stored.value(key), thumbSize, scale);
            const bool usable = !image.isNull();
            images.emplace(key, std::move(image));
            return usable;
        });
    if (!model) {
        return;
    }
    menu_pictures::showPicturesAt(menu, thumbSize);
    const QIcon placeholder(QPixmap::fromImage(menu_pictures::emptyFrame(thumbSize, scale)));
    // Each position's three items, which show its thumbnail once it is made; whether one was made while open.
    auto built = std::make_shared<std::vector<bool>>(model->keys.size(), false);
    std::vector<std::array<QPointer<QAction>, 3>> positionActions(model->keys.size());
    if (!menu.findChild<QObject*>(QLatin1String(AlternatesFilter::kName), Qt::FindDirectChildrenOnly)) {
        new AlternatesFilter(menu);   // once per menu, which a submenu fills at each opening
    }
    for (const movie_position_menu::Item& item : model->items) {
        if (!withChapterItems &&
            (item.kind == Kind::Separator || item.kind == Kind::ChapterText || item.kind == Kind::ExportStills)) {
            continue;
        }
        if (item.kind == Kind::Separator) {
            menu.addSeparator();
            continue;
        }
        const QString title = item.title.isEmpty() ? platform::localized(item.titleKey) : item.title;
        QAction* action = menu.addAction(title);
        action->setProperty(PreviewsBarView::kMenuTagProperty, QVariant::fromValue<qint64>(item.tag));
        action->setEnabled(!item.action.isEmpty());
        if (item.entry >= 0) {
            const auto entry = static_cast<size_t>(item.entry);
            const QImage& image = images[item.positionKey];
            action->setIcon(image.isNull() ? placeholder : QIcon(QPixmap::fromImage(image)));
            action->setProperty(kAlternateOf, item.alternate == Alternate::Option  ? 1
                                              : item.alternate == Alternate::Shift ? 2
                                                                                   : 0);
            if (item.alternate != Alternate::None) {
                action->setVisible(false);
            }
            if (item.state != movie_position_menu::State::Off) {
                action->setCheckable(true);
                action->setChecked(item.state == movie_position_menu::State::On);
                if (item.state == movie_position_menu::State::Mixed) {
                    action->setText(QStringLiteral("\u2013") + title);   // no mixed check mark in Qt: a dash
                }
            }
            positionActions[entry][item.kind == Kind::Position ? 0 : item.kind == Kind::Remove ? 1 : 2] = action;
            connect(action, &QAction::triggered, this,
                    [this, item, built, entry] { perform(item, item.thumbKnown || (*built)[entry]); });
        } else if (!item.action.isEmpty()) {
            connect(action, &QAction::triggered, this, [this, item] { perform(item, false); });
        }
    }
    if (model->thumbBuildOrder.empty()) {
        return;
    }
    // The missing thumbnails: frames decoded on the queue, stored and shown on the main thread.
    const QVariantMap positions = pic.movPositions();
    const int32_t limit = CachedThumbSize::side();
    for (const size_t entry : model->thumbBuildOrder) {
        const QString key = model->keys[entry];
        const platform::MediaTime time = MoviePositions::timeOf(positions.value(key).toMap());
        std::weak_ptr<MySinglePic> weak = pic.weak_from_this();
        // The delivery checks the operation itself: one cancelled meanwhile (the menu closed) stores nothing.
        auto self = std::make_shared<std::weak_ptr<platform::Operation>>();
        const std::array<QPointer<QAction>, 3> targets = positionActions[entry];
        MoviePositionMenus* presenter = this;
        std::weak_ptr<bool> alive = m_alive;
        auto operation =
            std::make_shared<platform::Operation>([weak, time, key, limit, targets, built, entry, thumbSize, scale,
                                                   presenter, alive, self](const platform::Operation& op) {
                const std::shared_ptr<MySinglePic> item = weak.lock();
                if (op.isCancelled() || !item) {
                    return;
                }
                QImage frame = item->movie().newMovieImageAtTimeWithOpeningSecUrl(time);
                if (frame.isNull() || op.isCancelled()) {
                    return;
                }
                if (frame.width() > limit || frame.height() > limit) {
                    frame = frame.scaled(limit, limit, Qt::KeepAspectRatio, Qt::SmoothTransformation);
                }
                const QByteArray data = ThumbImageCodec::compressedDataFromImage(frame);
                const QImage shown = menuThumb(data, thumbSize, scale);
                // Delivered through the application object, which outlives the presenter; `alive` says whether the
                // presenter still is.
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [weak, key, data, shown, targets, built, entry, presenter, alive, running = self->lock()] {
                        const std::shared_ptr<MySinglePic> owner = weak.lock();
                        if ((running && running->isCancelled()) || !owner || !alive.lock() ||
                            !owner->movPositions().contains(key)) {
                            return;
                        }
                        MySinglePic::MovPositionThumbs thumbs = owner->movPositionThumbs();
                        thumbs.insert(key, data);
                        owner->setMovPositionThumbs(thumbs);
                        (*built)[entry] = !shown.isNull();
                        for (const QPointer<QAction>& target : targets) {
                            if (target && !shown.isNull()) {
                                target->setIcon(QIcon(QPixmap::fromImage(shown)));
                            }
                        }
                        Q_EMIT presenter->positionThumbStored(key);
                    },
                    Qt::QueuedConnection);
            });
        *self = operation;
        operation->setQueuePriority(4);
        ownQueue().addOperation(operation);
    }
    m_buildsPositionThumbs = popUp;
}

void MoviePositionMenus::menuClosed() {
    if (!m_buildsPositionThumbs) {
        return;
    }
    m_buildsPositionThumbs = false;
    // What waits is given up, the bar's own builds too; the bar queues what it shows again.
    ownQueue().cancelAllOperations();
    queue().cancelAllOperations();
    refreshJustImages();
}

MySinglePic* MoviePositionMenus::resolve(const movie_position_menu::PicRef& ref) const {
    const MyTimeline& origin = m_hub.previewOrigin();
    return movie_position_menu::resolve(ref, origin.source_filtered(), m_hub.openMediaOfFolders());
}

void MoviePositionMenus::perform(const movie_position_menu::Item& item, bool thumbUsable) {
    if (m_hub.isAppBlocked()) {
        return;
    }
    MySinglePic* pic = resolve(item.pic);
    if (!pic) {
        QApplication::beep();
        return;
    }
    switch (item.kind) {
    case Kind::Position:
        (void)m_commands.loadMoviePosition(*pic, item.seconds, thumbUsable);
        break;
    case Kind::Remove:
        m_commands.removeMoviePosition(*pic, item.seconds);
        break;
    case Kind::Fix:
        m_commands.fixateMoviePosition(*pic, item.seconds, thumbUsable);
        break;
    case Kind::ChapterText:
        saveChapterText(*pic);
        break;
    case Kind::ExportStills:
        if (m_hub.canExportStills()) {
            pic->movie().loadChapters();
            m_hub.movieStillExportController().exportChapterCovers(pic);
        }
        break;
    case Kind::Heading:
    case Kind::Separator:
        break;
    }
}

void MoviePositionMenus::saveChapterText(MySinglePic& pic) {
    const QString text = movie_position_menu::chapterText(pic.movPositions(),
                                                          platform::localized(QStringLiteral("movie_chapter_title")));
    if (text.isEmpty()) {
        return;
    }
    const QFileInfo movie(pic.spPath());
    const QString proposed = movie.dir().filePath(movie.completeBaseName() + QStringLiteral("_chapters.txt"));
    const QString target = chapterTextTargetForTests
                               ? chapterTextTargetForTests(proposed)
                               : QFileDialog::getSaveFileName(
                                     m_hub.mainWindow(), platform::localized(QStringLiteral("movie_chapter_export")),
                                     proposed, QStringLiteral("*.txt"));
    if (target.isEmpty()) {
        return;
    }
    QSaveFile file(target);
    const QByteArray bytes = text.toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        auto* box = new QMessageBox(
            QMessageBox::Warning, platform::localized(QStringLiteral("movie_chapter_saveFailed")),
            platform::localized(QStringLiteral("movie_chapter_saveFailed")), QMessageBox::Ok, m_hub.mainWindow());
        box->setObjectName(QStringLiteral("chapterTextFailed"));
        box->setInformativeText(QDir::toNativeSeparators(target) + QStringLiteral(": ") + file.errorString());
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->show();
        return;
    }
    MoviePositionCommands::markChaptersAsSavedForPic(pic);
    post(notifications::kExpertRelevantChangeWasMade, ExpertChange::MovieChapters);
}

// --- MoviePositionCommands::Host.

bool MoviePositionMenus::loadInFullScreenPreview(MySinglePic& pic, double seconds) {
    MoviePlayback* playback = m_hub.fullScreenPlaybackOf(pic);
    if (!playback) {
        return false;
    }
    playback->loadMoviePosition(seconds);
    return true;
}

void MoviePositionMenus::rebuildThumbAtCurrentTime(MySinglePic& pic) {
    std::weak_ptr<MySinglePic> weak = pic.weak_from_this();
    auto operation = std::make_shared<platform::Operation>([weak](const platform::Operation& op) {
        const std::shared_ptr<MySinglePic> item = weak.lock();
        if (!item || op.isCancelled()) {
            return;
        }
        const QImage frame = item->movie().newMovieImageAtCurrentTime();
        if (!frame.isNull()) {
            item->thumbs().updateThumb(frame);
        }
    });
    operation->setQueuePriority(4);
    queue().addOperation(operation);
}

void MoviePositionMenus::clearCachesForImage(const MySinglePic& pic) {
    if (PreviewsBarController* bar = m_hub.previewsBarController()) {
        bar->clearCachesForImage(pic);
    }
}

void MoviePositionMenus::refreshJustImages() {
    if (PreviewsBarController* bar = m_hub.previewsBarController()) {
        bar->refreshJustImages();
    }
}

void MoviePositionMenus::post(QLatin1StringView name, std::optional<ExpertChange> change) {
    platform::NotificationCenter::main().post(name, change ? expertChange::userInfo(*change) : QVariantMap());
}
