#pragma once

#include <QtCore/QString>

namespace platform {

// The application's support folder "horaVane" under the XDG data directory
// ($XDG_DATA_HOME, else ~/.local/share). Created on first use; empty when it cannot be created.
[[nodiscard]] QString supportFolderPath();

} // namespace platform
