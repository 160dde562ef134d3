#pragma once

// The modifier keys a press or a key of the strip is read with. On Linux the Ctrl key stands for Command, Alt for
// Option and the Meta key for Control; Fn is never reported and counts as not held.
struct InputModifiers {
    bool shift = false;
    bool control = false;
    bool option = false;
    bool command = false;

    // Command is the only one of Command, Option and Shift held (Control is not looked at).
    [[nodiscard]] bool isCommandOnly() const { return command && !option && !shift; }
    [[nodiscard]] bool none() const { return !shift && !control && !option && !command; }
};
