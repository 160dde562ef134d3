#pragma once

// Which held modifier keys start the time-zone sheet's live preview under the cursor. The design's Command is Ctrl
// here, its Control is Meta and its Option is Alt; the Function key has no counterpart and never counts as held.
namespace tzlivepreview {

struct Modifiers {
    bool shift = false;
    bool ctrl = false;   // Command
    bool meta = false;   // Control
    bool alt = false;   // Option
    bool function = false;
};

// Never while Command is held; otherwise exactly Shift with Function or Shift with Control (setting "UCLPType" not 1),
// or exactly Shift with Option or Control with Function (setting 1).
[[nodiscard]] inline bool shouldEnableFor(const Modifiers& m, int uclpType) {
    if (m.ctrl) {
        return false;
    }
    const auto exactly = [&](bool shift, bool meta, bool alt, bool function) {
        return m.shift == shift && m.meta == meta && m.alt == alt && m.function == function;
    };
    if (uclpType != 1) {
        return exactly(true, false, false, true) || exactly(true, true, false, false);
    }
    return exactly(true, false, true, false) || exactly(false, true, false, true);
}

}   // namespace tzlivepreview
