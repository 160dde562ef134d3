#pragma once

#include <QtCore/QString>

namespace platform {

// The application's support folder "horaVane" under the XDG data directory
// ($XDG_DATA_HOME, else ~/.local/share). Created on first use; empty when it cannot be created.
[[nodiscard]] QString supportFolderPath();

// The application's private folder for files that live only as long as the processes that use them (ExifTool's
// argument files): "horaVane" in $XDG_RUNTIME_DIR when that is an absolute path to a folder of the user's own that
// no one else may enter, else "horaVane-<uid>" in the temporary folder. The folder is made with mode 0700 and used
// only while it is a real folder (not a link) owned by the user that no one else can enter; empty otherwise.
[[nodiscard]] QString runtimeFolderPath();

}   // namespace platform
