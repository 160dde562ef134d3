#pragma once

#include "datetime/DateClipboard.h"

// The desktop clipboard (QClipboard) as the date commands' pasteboard. Needs a QGuiApplication. On X11 and Wayland
// the contents last only while the application runs, unless a clipboard manager takes them over.
class SystemDatePasteboard final : public DatePasteboard {
public:
    void clearContents() override;
    void setData(const QString& type, const QByteArray& data) override;
    [[nodiscard]] std::optional<QByteArray> data(const QString& type) const override;
    void addString(const QString& text) override;
    [[nodiscard]] QString string() const override;
};
