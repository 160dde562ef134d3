#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>
#include <vector>

// How the tray's rows move when states are stored, resumed, deleted or renamed: which rows slide or fade in, which
// leave (drawn as ghosts in the gap they close), and how far each has come at a moment. Rows are known by a key
// (a state's or a folder's path); only the rows a change names animate, everything else takes its place at once.
namespace StateTrayRowAnimation {

// Every row animation of the tray takes this long.
constexpr int kDurationMs = 250;

enum class Effect {
    None,   // no animation
    SlideLeft,   // in from the right edge, or out over the left edge
    SlideRight,   // out over the right edge
    Fade,   // opacity only
    Grow,   // the height only (a row moving to another place)
};

// What a change of the tray asks for: rows that come in and rows that go, each with its effect. A key named in both
// is a row replaced in place (the old one goes, the new one comes).
struct Hint {
    std::vector<std::pair<QString, Effect>> inserted;
    std::vector<std::pair<QString, Effect>> removed;
    [[nodiscard]] bool isEmpty() const { return inserted.empty() && removed.empty(); }
};

// A row that has left the table and is drawn until its gap has closed: above the new row `beforeRow`
// (the number of rows when it was last).
struct Ghost {
    int oldRow = -1;
    QString key;
    Effect effect = Effect::None;
    int beforeRow = 0;
};

struct Plan {
    std::vector<Effect> rows;   // per row of the new table: how it comes in (None: it is simply there)
    std::vector<Ghost> ghosts;   // in the old order
    [[nodiscard]] bool isEmpty() const;
};

// The plan for a table that changes from `oldKeys` to `newKeys`. Only keys the hint names animate: an inserted
// key that is in the new table and was not in the old one (or is also removed: replaced), a removed key that was in
// the old table and is not in the new one (or is also inserted).
[[nodiscard]] Plan plan(const QStringList& oldKeys, const QStringList& newKeys, const Hint& hint);

// A row's look at progress t (0 to 1, eased): its height as a share of its full height, its horizontal shift in
// row widths (negative: to the left) and its opacity.
struct Look {
    double height = 1.0;
    double shift = 0.0;
    double opacity = 1.0;
    bool operator==(const Look&) const = default;
};
[[nodiscard]] Look appearing(Effect effect, double t);
[[nodiscard]] Look leaving(Effect effect, double t);
// The eased progress after `elapsedMs`: 0 at the start, 1 from the end of the duration on.
[[nodiscard]] double progress(qint64 elapsedMs);

// A running animation of the table. A change that comes while one runs: when the keys stay as they are (a new
// selection, a row drawn again) the animation goes on; any other change ends it at once (every row at its place,
// the ghosts gone) before its own plan starts, so the table always shows the rows it holds.
class Animator {
public:
    // Answers whether an animation runs from now on.
    bool change(const QStringList& newKeys, const Hint& hint, qint64 nowMs);
    [[nodiscard]] bool isRunning(qint64 nowMs) const;
    // The look of a row of the table, and of a ghost; rows without animation are whole.
    [[nodiscard]] Look rowLook(int row, qint64 nowMs) const;
    [[nodiscard]] Look ghostLook(const Ghost& ghost, qint64 nowMs) const;
    [[nodiscard]] const std::vector<Ghost>& ghosts(qint64 nowMs) const;
    [[nodiscard]] const QStringList& keys() const { return m_keys; }
    void finish();

private:
    QStringList m_keys;
    Plan m_plan;
    qint64 m_start = 0;
};

}   // namespace StateTrayRowAnimation
