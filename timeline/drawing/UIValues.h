#pragma once

// Background levels and alphas of the timeline's thumbs for one appearance; the grid and the previews read the same
// records. UI1..UI3: mat alpha for the main item inside a multi-selection, another selected item, an unselected one;
// UI5..UI7: the mat's white levels in the same order; UI4: halo alpha less 0.2; UI8: how far folder colours are
// blended towards black for frames; UI9: light appearance; UI10: halos get a grey underlay.
struct UIValues {
    double UI1 = 0.0;
    double UI2 = 0.0;
    double UI3 = 0.0;
    double UI4 = 0.0;
    double UI5 = 0.0;
    double UI6 = 0.0;
    double UI7 = 0.0;
    double UI8 = 0.0;
    bool UI9 = false;
    bool UI10 = false;

    static constexpr UIValues forAppearance(bool dark, bool monoFolderColors) {
        if (monoFolderColors) {
            return dark ? UIValues{0.2, 0.6, 0.7, 0.35, 0.0, 0.0, 0.0, 0.5, false, true}
                        : UIValues{0.35, 0.7, 0.8, 0.2, 1.0, 1.0, 1.0, 0.05, true, false};
        }
        return dark ? UIValues{0.4, 0.3, 0.8, 0.35, 1.0, 1.0, 0.0, 0.4, false, true}
                    : UIValues{0.45, 0.6, 0.8, 0.2, 1.0, 1.0, 1.0, 0.05, true, false};
    }
};
