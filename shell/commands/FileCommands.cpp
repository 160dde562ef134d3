#include "shell/commands/FileCommands.h"

#include "shell/commands/CommandTable.h"
#include "shell/sidebar/FolderImporter.h"
#include "shell/window/quit/QuitDecision.h"

#include "platform/UserDefaults.h"

void FileCommands::registerInto(CommandTable& c, Host& host) {
    c.add(CommandId::OpenFolders, [&host](qint64) { host.showOpenFolderPanel(); });
    c.add(CommandId::CancelImports, [&host](qint64) {
        if (FolderImporter* importer = host.folderImporter()) {
            importer->cancelImports();
        }
    });
    c.add(CommandId::TerminateCustom, [&host](qint64 tag) {
        const bool keepByDefault = host.userDefaults().boolForKey(QStringLiteral("savingStateIsDefaultOption"));
        host.requestTerminationWithQuitState(QuitDecision::customQuitStateForTag(tag, keepByDefault));
    });
}
