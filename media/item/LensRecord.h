#pragma once

#include <QtCore/QString>

// An item's lens as its metadata names it: each text trimmed, empty when not found; a serial of zeros only is no
// serial (it would tell no lens apart).
struct LensRecord {
    QString make;
    QString model;
    QString sn;

    [[nodiscard]] bool isEmpty() const { return make.isEmpty() && model.isEmpty() && sn.isEmpty(); }
    // "make model", the one that exists, or empty.
    [[nodiscard]] QString makeModel() const {
        if (!make.isEmpty() && !model.isEmpty()) {
            return make + u' ' + model;
        }
        return make.isEmpty() ? model : make;
    }
    friend bool operator==(const LensRecord&, const LensRecord&) = default;
};
