#include "shell/fullscreen/FullScreenPreviewWidget.h"

#include "fullscreen/layers/FspPainting.h"
#include "fullscreen/FspPreView.h"
#include "fullscreen/FspTexts.h"
#include "fullscreen/FullScreenPreviewController.h"
#include "fullscreen/movie/LivePhotoPlayback.h"
#include "fullscreen/movie/MoviePlayback.h"
#include "fullscreen/movie/MoviePositions.h"
#include "shell/fullscreen/FspLoupeView.h"

#include "media/images/CachedThumbSize.h"
#include "media/images/MovieAsset.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemMovie.h"
#include "platform/Localized.h"

#include <QtCore/QBuffer>
#include <QtCore/QPointer>
#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QNativeGestureEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QGraphicsOpacityEffect>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QSlider>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// How far a trackpad moves before a gesture swipes, in pixels; a classic wheel's notch is 120.
constexpr int kFspSwipeThreshold = 60;
constexpr int kFspWheelNotch = 120;
// A classic wheel's notches closer than this step once.
constexpr qint64 kFspWheelStepMilliseconds = 250;
// A wheel's notch scrubs a movie as far as a trackpad's movement of this many points.
constexpr double kFspWheelNotchPoints = 10.0;
// Wheel scrubbing ends this long after the last wheel event.
constexpr int kFspWheelScrubEndMilliseconds = 500;
// The scrubber counts milliseconds.
constexpr double kFspScrubberUnits = 1000.0;

const QString kFspToolStyle =
    QStringLiteral("QToolButton { color: #ebebeb; font-size: 22px; min-width: 44px; min-height: 30px; }");
const QString kFspTimeStyle = QStringLiteral("QLabel { color: #ebebeb; font-size: 12px; }");

// The thumbnail of a position in the menu: its stored picture, or a blank one with a grey frame.
QIcon positionIcon(const QByteArray& data, QSize size) {
    QImage image;
    if (!data.isEmpty() && image.loadFromData(data) && !image.isNull()) {
        return QIcon(QPixmap::fromImage(image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    }
    QPixmap blank(size);
    blank.fill(Qt::transparent);
    QPainter painter(&blank);
    painter.setPen(Qt::gray);
    painter.drawRect(QRectF(blank.rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    return QIcon(blank);
}

// While the positions menu is up, holding Alt shows each position as its removal and holding Shift as its chapter
// choice (making it the chapter, or taking the chapter off): the titles follow the keys, as the click does.
class PositionAlternates final : public QObject {
public:
    struct Item {
        QPointer<QAction> action;
        QString title;
        bool isChapter = false;
    };
    PositionAlternates(QMenu& menu, std::vector<Item> items) : QObject(&menu), m_items(std::move(items)) {
        menu.installEventFilter(this);
        // A key held when the menu opens shows its alternates at once.
        retitle(QGuiApplication::queryKeyboardModifiers());
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        retitle(key->modifiers());
        // Alt only switches the titles: the menu stays open (it would close on Alt otherwise).
        return key->key() == Qt::Key_Alt;
    }

private:
    void retitle(Qt::KeyboardModifiers modifiers) {
        for (const Item& item : m_items) {
            if (!item.action) {
                continue;
            }
            if (modifiers.testFlag(Qt::AltModifier)) {
                item.action->setText(platform::localized(QStringLiteral("positions_delete")));
            } else if (modifiers.testFlag(Qt::ShiftModifier)) {
                item.action->setText(platform::localized(item.isChapter ? QStringLiteral("positions_unfix")
                                                                        : QStringLiteral("positions_fix")));
            } else {
                item.action->setText(item.title);
            }
        }
    }

    std::vector<Item> m_items;
};

// The toolbar's box: translucent, rounded, with a light border, as the other boxes over the preview. A left or right
// press on it between its buttons ends there: it reaches nothing under the toolbar (the loupe, the type icon).
class FspToolbarBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) {
            event->accept();
            return;
        }
        QWidget::mousePressEvent(event);
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(128, 128, 128, 102), 2.0));
        painter.setBrush(QColor(30, 30, 30, 190));
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
    }
};

// The status boxes (the information overlay among them) over the grid inside the preview, which covers the layers.
class FspStatusOverGrid : public QWidget {
public:
    FspStatusOverGrid(const FspLayerEngine& engine, QWidget& parent) : QWidget(&parent), m_engine(engine) {
        setObjectName(QStringLiteral("fspStatusOverGrid"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        FspPainting::paintLayers(painter, m_engine, QStringLiteral("status"));
    }

private:
    const FspLayerEngine& m_engine;
};

}   // namespace

FullScreenPreviewWidget::FullScreenPreviewWidget(FullScreenPreviewController& controller, QWidget& covered,
                                                 PerformCommand perform)
    : QWidget(covered.window()), m_controller(controller), m_perform(std::move(perform)), m_covered(&covered) {
    setObjectName(QStringLiteral("fullScreenPreview"));
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    covered.installEventFilter(this);
    followCovered();
    hide();
    m_loupeView = new FspLoupeView(controller, *this);
    m_statusOverGrid = new FspStatusOverGrid(controller.view().engine(), *this);
    buildToolbar();
    loupeChanged();
    // About one frame of a 60 Hz display; the engine's clock decides where each animation stands.
    m_frames.setInterval(16);
    connect(&m_frames, &QTimer::timeout, this, [this] { m_controller.view().tick(); });
}

namespace {

// The toolbar's Trash button ignores a click made before the shown item arrived (the user aimed at the item before).
class FspTrashButton : public QToolButton {
public:
    FspTrashButton(FullScreenPreviewController& controller, QWidget* parent)
        : QToolButton(parent), m_controller(controller) {}

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && !m_controller.noteTrashClick(event->timestamp())) {
            event->accept();
            return;
        }
        QToolButton::mousePressEvent(event);
    }

private:
    FullScreenPreviewController& m_controller;
};

}   // namespace

void FullScreenPreviewWidget::buildToolbar() {
    m_toolbar = new FspToolbarBox(this);
    m_toolbar->setObjectName(QStringLiteral("fullScreenToolbar"));
    m_toolbar->setAttribute(Qt::WA_Hover);
    m_toolbar->installEventFilter(this);
    auto* column = new QVBoxLayout(m_toolbar);
    column->setContentsMargins(16, 6, 16, 6);
    column->setSpacing(2);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    column->addLayout(row);
    const auto button = [this, row](const QString& name, const QString& text, auto action) {
        auto* tool = new QToolButton(m_toolbar);
        tool->setObjectName(name);
        tool->setText(text);
        tool->setAutoRaise(true);
        tool->setFocusPolicy(Qt::NoFocus);
        tool->setStyleSheet(kFspToolStyle);
        connect(tool, &QToolButton::clicked, this, action);
        row->addWidget(tool);
        return tool;
    };
    button(QStringLiteral("fspPrevious"), QStringLiteral("\u25C0"), [this] { m_controller.prevThumb(); });
    m_playButton = button(QStringLiteral("fspPlayMovie"), QStringLiteral("\u25B7"), [this] {
        if (m_controller.showsLivePhoto()) {
            m_controller.playLivePhoto(true);
        } else {
            m_controller.toggleIndependentMoviePlayback();
        }
    });
    button(QStringLiteral("fspNext"), QStringLiteral("\u25B6"), [this] { m_controller.nextThumb(); });
    m_positionsButton =
        button(QStringLiteral("fspMoviePositions"), QStringLiteral("\u2691"), [this] { openMoviePositionsMenu(); });
    m_scalingButton =
        button(QStringLiteral("fspScaling"), QStringLiteral("\u2922"), [this] { Q_EMIT upscalingToggled(); });
    m_loupeButton =
        button(QStringLiteral("fspLoupe"), QStringLiteral("\u2295"), [this] { m_controller.toggleLoupe(); });
    button(QStringLiteral("fspGrid"), QStringLiteral("\u25A6"), [this] { m_controller.showVQSPreviewFspOnly(); });
    auto* trash = new FspTrashButton(m_controller, m_toolbar);
    trash->setObjectName(QStringLiteral("fspTrash"));
    trash->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    trash->setIconSize(QSize(22, 22));
    trash->setAutoRaise(true);
    trash->setFocusPolicy(Qt::NoFocus);
    trash->setStyleSheet(kFspToolStyle);
    connect(trash, &QToolButton::clicked, this, [this] {
        // Alt: the dependent file only.
        if (!m_controller.isOpenCloseAnimRunning()) {
            Q_EMIT trashKeyPressed(QGuiApplication::keyboardModifiers().testFlag(Qt::AltModifier));
        }
    });
    row->addWidget(trash);
    button(QStringLiteral("fspClose"), QStringLiteral("\u2715"), [this] { m_controller.fspCloseLoupeOrAll(); });
    buildMovieControls();
    column->addWidget(m_movieRow);
    m_toolbarOpacity = new QGraphicsOpacityEffect(m_toolbar);
    m_toolbarOpacity->setOpacity(0.0);
    m_toolbar->setGraphicsEffect(m_toolbarOpacity);
    m_toolbar->hide();
    movieChanged();
}

void FullScreenPreviewWidget::buildMovieControls() {
    m_movieRow = new QWidget(m_toolbar);
    m_movieRow->setObjectName(QStringLiteral("fspMovieRow"));
    auto* row = new QHBoxLayout(m_movieRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_elapsed = new QLabel(m_movieRow);
    m_elapsed->setObjectName(QStringLiteral("fspElapsed"));
    m_remaining = new QLabel(m_movieRow);
    m_remaining->setObjectName(QStringLiteral("fspRemaining"));
    for (QLabel* label : {m_elapsed, m_remaining}) {
        label->setStyleSheet(kFspTimeStyle);
    }
    m_scrubber = new QSlider(Qt::Horizontal, m_movieRow);
    m_scrubber->setObjectName(QStringLiteral("fspScrubber"));
    m_scrubber->setFocusPolicy(Qt::NoFocus);
    m_scrubber->setStyleSheet(QStringLiteral(
        "QSlider::groove:horizontal { height: 4px; background: rgba(255,255,255,70); border-radius: 2px; }"
        "QSlider::sub-page:horizontal { background: rgba(255,255,255,150); border-radius: 2px; }"
        "QSlider::handle:horizontal { width: 4px; margin: -6px 0; background: rgba(255,255,255,190); border-radius: "
        "2px; }"));
    row->addWidget(m_elapsed);
    row->addWidget(m_scrubber, 1);
    row->addWidget(m_remaining);
    // A drag: the movie pauses, follows the scrubber continuously and plays on at the end when it played before.
    connect(m_scrubber, &QSlider::sliderPressed, this, [this] {
        if (MoviePlayback* playback = m_controller.moviePlayback()) {
            playback->trackingSessionWillStart();
        }
    });
    connect(m_scrubber, &QSlider::sliderMoved, this, [this](int value) {
        if (MoviePlayback* playback = m_controller.moviePlayback()) {
            playback->setScrubValue(value / kFspScrubberUnits);
            playback->changePosition();
        }
    });
    connect(m_scrubber, &QSlider::sliderReleased, this, [this] {
        if (MoviePlayback* playback = m_controller.moviePlayback()) {
            playback->setScrubValue(m_scrubber->value() / kFspScrubberUnits);
            playback->trackingSessionDidEnd();
        }
    });
    m_wheelScrubEnd.setSingleShot(true);
    m_wheelScrubEnd.setInterval(kFspWheelScrubEndMilliseconds);
    connect(&m_wheelScrubEnd, &QTimer::timeout, this, [this] {
        if (MoviePlayback* playback = m_controller.moviePlayback()) {
            playback->movieScrollEnded();
        }
    });
}

void FullScreenPreviewWidget::movieChanged() {
    const MoviePlayback* playback = m_controller.moviePlayback();
    const bool movie = playback && m_controller.showsMovie();
    m_movieRow->setVisible(movie);
    m_playButton->setVisible(movie || m_controller.showsLivePhoto());
    m_positionsButton->setVisible(movie);
    if (!movie) {
        m_playButton->setText(QStringLiteral("\u25CE"));   // a Live Photo: its movie with sound
        m_playButton->setEnabled(true);
        return;
    }
    m_playButton->setText(playback->isMainMoviePlaying() ? QStringLiteral("\u275A\u275A") : QStringLiteral("\u25B7"));
    m_playButton->setEnabled(playback->isMainMoviePlaying() || playback->isIndependentMoviePlaybackPossible());
    m_elapsed->setText(playback->elapsedText());
    m_remaining->setText(playback->remainingText());
    if (!m_scrubber->isSliderDown()) {
        const QSignalBlocker quiet(m_scrubber);
        m_scrubber->setRange(0, static_cast<int>(playback->scrubMaximum() * kFspScrubberUnits));
        m_scrubber->setValue(static_cast<int>(std::lround(playback->scrubValue() * kFspScrubberUnits)));
    }
}

void FullScreenPreviewWidget::openMoviePositionsMenu() {
    MoviePlayback* playback = m_controller.moviePlayback();
    MySinglePic* pic = m_controller.oldSelection();
    if (!playback || !pic || !m_controller.showsMovie()) {
        return;
    }
    // A playing movie pauses while the menu is open; a command that moves it takes the mark, else it plays on.
    if (playback->isMainMoviePlaying()) {
        playback->stopMovie();
        playback->setWasPlayingOnMenuOpen(true);
    }
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("fspPositionsMenu"));
    QAction* placed = addMoviePositionsMenuTo(menu);
    menu.exec(QCursor::pos(), placed);
    if (playback->wasPlayingOnMenuOpen()) {
        playback->setWasPlayingOnMenuOpen(false);
        playback->playMovie();
    }
}

QAction* FullScreenPreviewWidget::addMoviePositionsMenuTo(QMenu& menu) {
    MoviePlayback* playback = m_controller.moviePlayback();
    MySinglePic* pic = m_controller.oldSelection();
    if (!playback || !pic || !m_controller.showsMovie() || !playback->isValidAnimation()) {
        return nullptr;
    }
    menu.addSeparator();
    QAction* save = menu.addAction(platform::localized(QStringLiteral("positions_save")), this,
                                   [playback] { playback->saveMoviePosition(); });
    save->setShortcut(QKeySequence(Qt::Key_B));
    if (pic->movPositions().isEmpty()) {
        pic->movie().loadChapters();
    }
    const QVariantMap positions = pic->movPositions();
    const std::vector<MoviePositions::Entry> entries = MoviePositions::sorted(positions);
    std::vector<QAction*> actions;
    QAction* placed = nullptr;
    if (!entries.empty()) {
        menu.addAction(platform::localized(QStringLiteral("positions_info")))->setEnabled(false);
        const MySinglePic::MovPositionThumbs thumbs = pic->movPositionThumbs();
        const int side = static_cast<int>(CachedThumbSize::side() / 2);
        const QSize iconSize(side, side * 9 / 16);
        menu.setStyleSheet(QStringLiteral("QMenu { icon-size: %1px; }").arg(side));
        // The position the movie stands at, else the next one, is highlighted; while the movie is not started
        // its chapter's frame is shown, so the chapter goes under the mouse, and the position it stands at is only
        // half marked (choosing it jumps there).
        // The next position counts from where the movie is now: the player's time once started.
        const double now =
            playback->isActivated() ? playback->currentTime().seconds() : pic->movCurrentTime().seconds();
        const std::optional<QString> next = MoviePositions::positionKeyFor(positions, now, true);
        const QString chapterKey = pic->chapterMovPosKey();
        const QString highlightKey =
            pic->currentMovPosKey().isEmpty() ? next.value_or(QString()) : pic->currentMovPosKey();
        const QString placedKey = !chapterKey.isEmpty() && !playback->isActivated() ? chapterKey : highlightKey;
        std::vector<PositionAlternates::Item> alternates;
        for (const MoviePositions::Entry& entry : entries) {
            const bool current = !pic->currentMovPosKey().isEmpty() && entry.key == pic->currentMovPosKey();
            const bool mixed = current && !chapterKey.isEmpty() && entry.key != chapterKey && !playback->isActivated();
            QString title = (mixed ? QStringLiteral("\u2013") : QStringLiteral(" ")) +
                            FspTexts::stringFromQTTimeInterval(entry.seconds);
            if (entry.key == chapterKey) {
                title = QStringLiteral("%1 \U0001F512").arg(title);
            }
            QAction* action = menu.addAction(positionIcon(thumbs.value(entry.key), iconSize), title);
            action->setCheckable(true);
            action->setChecked(current && !mixed);
            action->setProperty("hvMixedState", mixed);
            if (entry.key == placedKey) {
                placed = action;
            }
            const double seconds = entry.seconds;
            connect(action, &QAction::triggered, this, [playback, seconds, mixed] {
                // Option removes the position, Shift makes it the chapter (or takes the chapter off).
                const Qt::KeyboardModifiers modifiers = QGuiApplication::keyboardModifiers();
                if (modifiers.testFlag(Qt::AltModifier)) {
                    playback->removeMoviePosition(seconds);
                } else if (modifiers.testFlag(Qt::ShiftModifier)) {
                    playback->fixateMoviePosition(seconds);
                } else {
                    playback->loadMoviePosition(seconds, mixed);
                }
            });
            actions.push_back(action);
            alternates.push_back({action, title, entry.key == chapterKey});
        }
        new PositionAlternates(menu, std::move(alternates));
        // Missing thumbnails are made while the menu is open, the highlighted position's first, then outwards.
        std::vector<bool> missing;
        std::optional<size_t> highlighted;
        for (size_t i = 0; i < entries.size(); ++i) {
            missing.push_back(thumbs.value(entries[i].key).isEmpty());
            if (entries[i].key == highlightKey) {
                highlighted = i;
            }
        }
        const std::vector<size_t> order = MoviePositions::thumbBuildOrder(missing, highlighted);
        int delay = 0;
        for (const size_t index : order) {
            const QPointer<QAction> target = actions[index];
            const MoviePositions::Entry entry = entries[index];
            std::weak_ptr<MySinglePic> weak = pic->weak_from_this();
            QTimer::singleShot(delay++, &menu, [target, entry, weak, iconSize] {
                const std::shared_ptr<MySinglePic> item = weak.lock();
                if (!item || !item->movPositions().contains(entry.key)) {
                    return;
                }
                const auto asset = MovieAsset::open(item->spPath());
                const QImage frame =
                    asset ? asset->frameAt(MoviePositions::timeOf(item->movPositions().value(entry.key).toMap()))
                          : QImage();
                if (frame.isNull()) {
                    return;
                }
                const int limit = static_cast<int>(CachedThumbSize::side());
                const QImage small = frame.scaled(limit, limit, Qt::KeepAspectRatio, Qt::SmoothTransformation);
                QByteArray data;
                QBuffer buffer(&data);
                buffer.open(QIODevice::WriteOnly);
                small.save(&buffer, "JPEG", 75);
                MySinglePic::MovPositionThumbs stored = item->movPositionThumbs();
                stored.insert(entry.key, data);
                item->setMovPositionThumbs(stored);
                if (target) {
                    target->setIcon(positionIcon(data, iconSize));
                }
            });
        }
    }
    if (!entries.empty()) {
        // The chapter text and the stills at the positions, as the other positions menus offer them.
        menu.addSeparator();
        for (const CommandId command : {CommandId::SaveChapterText, CommandId::ExportChapterCovers}) {
            const bool text = command == CommandId::SaveChapterText;
            QAction* item = menu.addAction(platform::localized(text ? QStringLiteral("movie_chapter_export")
                                                                    : QStringLiteral("movie_stills_meuTitle")));
            connect(item, &QAction::triggered, this, [this, command] { m_perform(command); });
        }
    }
    return placed;
}

void FullScreenPreviewWidget::loupeChanged() {
    m_loupeView->loupeChanged();
    const bool loupeable = m_controller.isStdOrAltLoupeable() && !m_grid;
    m_loupeButton->setVisible(loupeable);
    m_loupeButton->setEnabled(loupeable);
    // The scaling button shows what a click does: shrink back while upscaling is on, else enlarge.
    const bool upscaleable = m_controller.isUpscaleable() && !m_grid;
    m_scalingButton->setVisible(upscaleable);
    m_scalingButton->setEnabled(upscaleable);
    m_scalingButton->setText(m_controller.isUpscalingEnabled() ? QStringLiteral("\u2921") : QStringLiteral("\u2922"));
    // While the loupe is up the preview shows a crosshair, or no cursor when the loupe hides it.
    if (!m_controller.isLoupeOpen()) {
        if (testAttribute(Qt::WA_SetCursor)) {
            unsetCursor();
        }
    } else {
        const Qt::CursorShape shape = m_controller.loupe().hidesCursor() ? Qt::BlankCursor : Qt::CrossCursor;
        if (!testAttribute(Qt::WA_SetCursor) || cursor().shape() != shape) {
            setCursor(shape);
        }
    }
}

void FullScreenPreviewWidget::followToolbarLayer() {
    FspChrome& chrome = m_controller.chrome();
    const bool inView = chrome.isToolbarInView() && m_controller.view().isShowing() && !m_grid;
    if (inView) {
        m_toolbar->setGeometry(chrome.toolbarFrame().toRect());
        m_toolbarOpacity->setOpacity(m_controller.view().engine().presentationOpacity(*chrome.toolbarLayer()));
        if (m_toolbar->isHidden()) {
            m_toolbar->show();
        }
        m_toolbar->raise();
    } else if (!m_toolbar->isHidden()) {
        m_toolbar->hide();
    }
}

void FullScreenPreviewWidget::layersChanged() {
    const bool showing = m_controller.view().isShowing();
    if (showing && isHidden()) {
        followCovered();
        show();
        raise();
    } else if (!showing && !isHidden()) {
        hide();
    }
    followToolbarLayer();
    if (m_grid) {
        m_statusOverGrid->update();
    }
    if (m_controller.view().engine().isAnimating()) {
        if (!m_frames.isActive()) {
            m_frames.start();
        }
    } else {
        m_frames.stop();
    }
    update();
}

void FullScreenPreviewWidget::setInFront(bool inFront) {
    if (inFront) {
        raise();
        setFocus(Qt::OtherFocusReason);
    } else if (hasFocus() || (m_grid && m_grid->isAncestorOf(focusWidget()))) {
        clearFocus();
    }
}

void FullScreenPreviewWidget::setGrid(QWidget* grid) {
    m_grid = grid;
    loupeChanged();
    if (grid) {
        grid->setParent(this);
        grid->setGeometry(rect());
        grid->show();
        grid->setFocus(Qt::OtherFocusReason);
        m_statusOverGrid->setGeometry(rect());
        m_statusOverGrid->show();
        m_statusOverGrid->raise();
    } else {
        m_statusOverGrid->hide();
        setFocus(Qt::OtherFocusReason);
    }
    followToolbarLayer();
    update();
}

void FullScreenPreviewWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    FspPainting::paintLayers(painter, m_controller.view().engine());
}

void FullScreenPreviewWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_statusOverGrid->setGeometry(rect());
    if (m_grid) {
        m_grid->setGeometry(rect());
    }
    Q_EMIT resized();
    followToolbarLayer();
}

void FullScreenPreviewWidget::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Escape first ends a Live Photo's full playback.
        if (LivePhotoPlayback* live = m_controller.livePhotoPlayback(); live && live->isLivePhotoPlaying()) {
            live->endLifePhotoPlayback();
            event->accept();
            return;
        }
        Q_EMIT escapePressed();
        event->accept();
        return;
    }
    const Qt::KeyboardModifiers held =
        event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::MetaModifier);
    if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) && held == Qt::NoModifier) {
        Q_EMIT trashKeyPressed(event->modifiers().testFlag(Qt::AltModifier));
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void FullScreenPreviewWidget::mousePressEvent(QMouseEvent* event) {
    if (m_controller.isLoupeOpen() && m_controller.loupe().frame().contains(event->position())) {
        if (event->button() == Qt::LeftButton) {
            // A click into the loupe closes it.
            m_controller.closeLoupe();
        } else if (event->button() != Qt::RightButton) {
            // With another button held, scrolling changes the magnification.
            m_controller.loupe().setOtherButtonDown(true);
        }
        event->accept();
        return;
    }
    // A press on the type icon of a Live Photo plays its movie, at least until the button is released.
    if (event->button() == Qt::LeftButton && m_controller.showsLivePhoto() &&
        m_controller.isClickOnTypeIcon(event->position())) {
        m_controller.playLivePhoto(false);
        event->accept();
        return;
    }
    // A click on the type icon of a RAW+JPEG pair shows the pair's other file; of a movie, plays or stops it.
    if (event->button() == Qt::LeftButton && m_controller.isClickOnTypeIcon(event->position())) {
        m_controller.clickedTypeIcon();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void FullScreenPreviewWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) {
        m_controller.loupe().setOtherButtonDown(false);
    }
    m_controller.keyOrMouseReleased();
    QWidget::mouseReleaseEvent(event);
}

void FullScreenPreviewWidget::keyReleaseEvent(QKeyEvent* event) {
    if (!event->isAutoRepeat()) {
        m_controller.keyOrMouseReleased();
    }
    QWidget::keyReleaseEvent(event);
}

void FullScreenPreviewWidget::mouseMoveEvent(QMouseEvent* event) {
    m_controller.mouseMoved(event->position(), window()->isActiveWindow(),
                            event->modifiers().testFlag(Qt::ControlModifier));
    QWidget::mouseMoveEvent(event);
}

int64_t FullScreenPreviewWidget::swipeDirectionFor(QPoint delta, bool precise) {
    const int threshold = precise ? kFspSwipeThreshold : kFspWheelNotch / 2;
    if (std::abs(delta.x()) >= std::abs(delta.y())) {
        if (std::abs(delta.x()) < threshold) {
            return 0;
        }
        return delta.x() < 0 ? 1 : 2;
    }
    if (std::abs(delta.y()) < threshold) {
        return 0;
    }
    return delta.y() < 0 ? 3 : 4;
}

bool FullScreenPreviewWidget::scrubsMovieOnScroll(const QWheelEvent& event) const {
    const MoviePlayback* playback = m_controller.moviePlayback();
    if (!playback || !m_controller.showsMovie() || !playback->isValidAnimation() || m_grid) {
        return false;
    }
    // A mouse wheel always scrubs a movie; a trackpad when the gesture begins with Control.
    const bool precise = !event.pixelDelta().isNull();
    return !precise || playback->isGestureScrubbing() || event.modifiers().testFlag(Qt::ControlModifier);
}

void FullScreenPreviewWidget::wheelEvent(QWheelEvent* event) {
    event->accept();
    const bool momentum = event->phase() == Qt::ScrollMomentum;
    const bool momentumBegins = momentum && !m_inWheelMomentum;
    m_inWheelMomentum = momentum;
    if (m_controller.isLoupeOpen() && !(event->modifiers().testFlag(Qt::MetaModifier) && scrubsMovieOnScroll(*event))) {
        // The loupe takes the wheel: its size, or with Alt (or another button held) its magnification.
        FspLoupe::Delta delta;
        delta.precise = !event->pixelDelta().isNull();
        const QPointF moved = delta.precise ? QPointF(event->pixelDelta()) : QPointF(event->angleDelta()) / 120.0;
        delta.deltaX = moved.x();
        delta.deltaY = moved.y();
        delta.momentum = momentumBegins ? FspLoupe::Momentum::Began
                         : momentum     ? FspLoupe::Momentum::Changed
                                        : FspLoupe::Momentum::None;
        delta.option = event->modifiers().testFlag(Qt::AltModifier);
        delta.command = event->modifiers().testFlag(Qt::ControlModifier);
        if (delta.option && delta.deltaY == 0.0 && delta.deltaX != 0.0 && !delta.precise) {
            // Some systems turn a wheel with Alt into a horizontal wheel.
            delta.deltaY = delta.deltaX;
        }
        m_controller.loupeDeltaed(delta);
        return;
    }
    if (scrubsMovieOnScroll(*event)) {
        MoviePlayback* playback = m_controller.moviePlayback();
        const bool precise = !event->pixelDelta().isNull();
        const QPointF delta =
            precise ? QPointF(event->pixelDelta()) : QPointF(event->angleDelta()) / 120.0 * kFspWheelNotchPoints;
        if (!playback->isGestureScrubbing()) {
            playback->movieScrollBegan();
        }
        if (precise && event->phase() == Qt::ScrollEnd) {
            playback->movieScrollEnded();
            return;
        }
        playback->movieScrollChanged(delta.x(), delta.y(), precise);
        if (!precise || event->phase() == Qt::NoScrollPhase) {
            m_wheelScrubEnd.start();
        }
        return;
    }
    const bool precise = !event->pixelDelta().isNull();
    const QPoint delta = precise ? event->pixelDelta() : event->angleDelta();
    if (!precise || event->phase() == Qt::NoScrollPhase) {
        if (m_lastWheelStep.isValid() && m_lastWheelStep.elapsed() < kFspWheelStepMilliseconds) {
            return;
        }
        if (const int64_t direction = swipeDirectionFor(delta, false)) {
            m_lastWheelStep.start();
            m_controller.swipeStep(direction);
        }
        return;
    }
    if (event->phase() == Qt::ScrollBegin) {
        m_swipedInGesture = false;
        m_gestureDelta = {};
    }
    if (event->phase() == Qt::ScrollEnd || event->phase() == Qt::ScrollMomentum) {
        m_swipedInGesture = event->phase() == Qt::ScrollMomentum && m_swipedInGesture;
        return;
    }
    if (m_swipedInGesture) {
        return;
    }
    m_gestureDelta += delta;
    if (const int64_t direction = swipeDirectionFor(m_gestureDelta, true)) {
        m_swipedInGesture = true;
        m_controller.swipeStep(direction);
    }
}

void FullScreenPreviewWidget::followCovered() {
    if (!m_covered) {
        return;
    }
    setGeometry(QRect(m_covered->mapTo(parentWidget(), QPoint(0, 0)), m_covered->size()));
}

void FullScreenPreviewWidget::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    const bool onToolbar = m_toolbar->isVisible() && m_toolbar->geometry().contains(event->pos());
    if (m_grid || onToolbar || !m_controller.isPrevOpening() || m_controller.isOpenCloseAnimRunning()) {
        return;
    }
    Q_EMIT contextMenuRequested(event->globalPos());
}

bool FullScreenPreviewWidget::event(QEvent* event) {
    if (event->type() == QEvent::NativeGesture) {
        // Pinching resizes an open loupe (or with Alt magnifies); a smart zoom opens or closes it.
        const auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::SmartZoomNativeGesture) {
            m_controller.smartMagnify(gesture->position());
            return true;
        }
        if (gesture->gestureType() == Qt::ZoomNativeGesture && m_controller.isLoupeOpen()) {
            FspLoupe::Delta delta;
            delta.isMagnify = true;
            delta.magnification = gesture->value();
            delta.option = gesture->modifiers().testFlag(Qt::AltModifier);
            delta.command = gesture->modifiers().testFlag(Qt::ControlModifier);
            m_controller.loupeDeltaed(delta);
            return true;
        }
    }
    if (event->type() == QEvent::PaletteChange) {
        // The light or dark appearance changed.
        m_controller.refreshTopBgAppearance();
    }
    return QWidget::event(event);
}

bool FullScreenPreviewWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_covered && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
        followCovered();
    }
    if (watched == m_toolbar && (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverMove)) {
        // Over the toolbar: it stays while the mouse rests there.
        const auto* hover = static_cast<QHoverEvent*>(event);
        m_controller.mouseMoved(m_toolbar->mapToParent(hover->position()), window()->isActiveWindow());
    }
    return QWidget::eventFilter(watched, event);
}
