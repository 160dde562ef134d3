#include "commands/CommandId.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Every name leads back to its own id; the names, which menus and settings store, are unique and not empty.
TEST(CommandIdTest, EveryNameLeadsBackToItsId) {
    std::set<QString> names;
    for (CommandId id : allCommands()) {
        const QString name = commandName(id);
        EXPECT_FALSE(name.isEmpty());
        EXPECT_TRUE(names.insert(name).second) << "twice: " << name.toStdString();
        EXPECT_EQ(commandNamed(name), id) << name.toStdString();
    }
    EXPECT_EQ(names.size(), kCommandCount);
}

TEST(CommandIdTest, NamesThatAreNoCommandFindNone) {
    for (const char* name : {"", ":", "openFolders", "OpenFolders:", "openFolders: ", "zzz:", "aaa:"}) {
        EXPECT_EQ(commandNamed(QString::fromLatin1(name)), std::nullopt) << name;
    }
    EXPECT_EQ(commandNamed(u"openFolders:"), CommandId::OpenFolders);
}

TEST(CommandIdTest, SetHoldsOnlyItsMembers) {
    CommandSet set{CommandId::Redo, CommandId::OpenFolders};
    EXPECT_TRUE(set.contains(CommandId::Redo));
    EXPECT_FALSE(set.contains(CommandId::SelectAll));
    EXPECT_FALSE(set.contains(std::optional<CommandId>{}));
    set.unite(CommandSet{CommandId::SelectAll});
    EXPECT_TRUE(set.contains(std::optional<CommandId>(CommandId::SelectAll)));
    EXPECT_TRUE(set.contains(CommandId::OpenFolders));
}

}   // namespace
