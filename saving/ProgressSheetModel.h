#pragma once

#include <QtCore/QString>

#include <cstdint>

// The state of the one progress panel that every long file operation shows (the save and rename run, trashing,
// moving, other background jobs): status text, main bar, optional second bar and cancel button, and the optional
// live status format. The panel's view draws from it; the rules live here so that they work without a display.
// Main thread.
class ProgressSheetModel {
public:
    // Panel heights in points, with and without the cancel button.
    static constexpr int kHeightWithCancel = 137;
    static constexpr int kHeightWithoutCancel = 107;
    // Both bars move up by this much while the second bar shows.
    static constexpr int kSecondBarLift = 5;
    // A phase with this many counted items updates the bar at every step-th item (and at its last one): 1 below 10,
    // else a tenth of the count, at most 25 (so a phase updates the bar at least every 25 items).
    [[nodiscard]] static int64_t piValueForCount(int64_t count);
    // Whether a running count that reached `count` of `total` updates the bar.
    [[nodiscard]] static bool isProgressStep(int64_t count, int64_t step, int64_t total);

    // The bars' vertical places (points from the panel's bottom) as the interface lays them out.
    ProgressSheetModel(int mainBarY = 45, int secondBarY = 30) : m_mainBarY(mainBarY), m_secondBarY(secondBarY) {}

    // Prepares the panel for a job: no live format, the cancel button with the job's action or none, empty status,
    // the height for it, the second bar hidden.
    void setUp(bool withCancel);
    // The set-up of file operations other than the save run: the same with a live format, value 0 and maximum n (1
    // for 0).
    void setUp(bool withCancel, const QString& liveFormat, int64_t count);

    void setValue(double value);
    void setMaxValue(double value) { m_maxValue = value; }
    void setStatus(const QString& status) { m_status = status; }
    // Shows the second bar (once): both bars move up; unswapped the main bar takes the upper place.
    void enableSecondary(bool swap);
    void disableSecondary();
    void setSecondaryValue(double value) { m_secondaryValue = value; }
    void setSecondaryMaxValue(double value) { m_secondaryMaxValue = value; }

    [[nodiscard]] bool hasCancel() const { return m_hasCancel; }
    [[nodiscard]] int height() const { return m_hasCancel ? kHeightWithCancel : kHeightWithoutCancel; }
    [[nodiscard]] const QString& status() const { return m_status; }
    [[nodiscard]] double value() const { return m_value; }
    [[nodiscard]] double maxValue() const { return m_maxValue; }
    [[nodiscard]] bool isSecondaryVisible() const { return m_secondaryVisible; }
    [[nodiscard]] int mainBarY() const { return m_mainBarY; }
    [[nodiscard]] int secondBarY() const { return m_secondBarY; }
    [[nodiscard]] const QString& liveFormat() const { return m_liveFormat; }

private:
    // The live status: the format as it stands at a maximum of exactly 1, else filled with value and maximum.
    void updateLiveString();

    bool m_hasCancel = false;
    QString m_status;
    QString m_liveFormat;
    double m_value = 0.0;
    double m_maxValue = 1.0;
    bool m_secondaryVisible = false;
    double m_secondaryValue = 0.0;
    double m_secondaryMaxValue = 1.0;
    int m_mainBarY;
    int m_secondBarY;
};
