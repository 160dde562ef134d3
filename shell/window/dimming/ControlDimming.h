#pragma once

#include <QtCore/QString>

#include <map>
#include <optional>

// The controls of the main window's status strip dim while the window is not the active one. The opacity each
// control had before dimming is kept, by the control's name, only while dimmed; undimming gives a control without a
// kept value full opacity.
class ControlDimming {
public:
    static constexpr double kDimmedOpacity = 0.45;
    static constexpr double kFullOpacity = 1.0;

    enum class Change { None, Dim, Undim };

    // The state the window asks for; a change only when it differs from the current one, so that dimming twice in
    // a row keeps the first opacities.
    Change verify(bool shouldDim);
    // A control's opacity while dimmed, keeping `current` for the undimming (the first value kept wins).
    double dimmedOpacity(const QString& control, double current);
    // A control's opacity when undimmed.
    [[nodiscard]] double restoredOpacity(const QString& control) const;
    // The undimming has been applied: the kept values go.
    void undimmed();

    [[nodiscard]] bool isDimmed() const { return m_dimmed; }

private:
    bool m_dimmed = false;
    std::optional<std::map<QString, double>> m_original;
};
