#pragma once

#include "commands/CommandId.h"

#include <QtCore/QString>
#include <QtCore/QtGlobal>

struct MenuItemInfo;
struct MenuItemValidation;

// What a menu built outside the main menu bar asks of the application: whether a command exists in this build, how
// an item of it shows now, and running it once chosen.
class MenuCommandHost {
public:
    [[nodiscard]] virtual bool canPerform(const QString& action) const = 0;
    [[nodiscard]] virtual bool canPerform(CommandId command) const = 0;
    [[nodiscard]] virtual MenuItemValidation validateMenuItem(const MenuItemInfo& item) const = 0;
    virtual void perform(CommandId command, qint64 tag) = 0;

protected:
    ~MenuCommandHost() = default;
};
