#pragma once

#include <QtCore/QObject>

#include <functional>

class QVariantAnimation;

// A short animation of a divider: every frame hands the position between `from` and `to` (rounded to whole
// points) to `resize`; `completion` runs exactly once when the animation ends, whether it ran to its end, was
// stopped early, or its last frame fell just short of the end.
class MySplitViewAnimation : public QObject {
    Q_OBJECT
public:
    static constexpr int kDurationMs = 200;

    MySplitViewAnimation(double from, double to, std::function<void(int)> resize, std::function<void()> completion,
                         QObject* parent = nullptr);
    ~MySplitViewAnimation() override;

    void start();
    // Ends the animation where it is; the completion still runs.
    void stop();
    [[nodiscard]] bool isRunning() const;
    [[nodiscard]] bool isCompleted() const { return m_completed; }

    // One frame at progress p (0 to 1, after the easing curve); at p = 1 the animation completes.
    void setCurrentProgress(double p);

private:
    void complete();

    double m_from;
    double m_to;
    std::function<void(int)> m_resize;
    std::function<void()> m_completion;
    QVariantAnimation* m_animation;
    bool m_completed = false;
};
