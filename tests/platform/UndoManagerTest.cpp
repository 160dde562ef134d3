#include "platform/NotificationCenter.h"
#include "platform/UndoManager.h"

#include <QtCore/QCoreApplication>

#include <gtest/gtest.h>

using platform::Notification;
using platform::NotificationCenter;
using platform::ObserverToken;
using platform::UndoManager;

namespace {

// An edited value that registers its own inverse on each change, as the media code's setters do.
struct Field {
    int value = 0;
};

void change(UndoManager& undo, Field& field, int newValue) {
    undo.registerUndo(&field, [&undo, &field, old = field.value] { change(undo, field, old); });
    field.value = newValue;
}

// Lets the main thread's event loop finish its pass, which closes the automatic group.
void endPass() { QCoreApplication::processEvents(); }

}   // namespace

class UndoManagerTest : public testing::Test {
protected:
    NotificationCenter m_center;
    UndoManager m_undo{&m_center};
    Field m_a;
    Field m_b;
};

TEST_F(UndoManagerTest, UndoRegistersRedoAndRedoRegistersUndo) {
    change(m_undo, m_a, 1);
    endPass();
    change(m_undo, m_a, 2);
    endPass();

    m_undo.undo();
    EXPECT_EQ(m_a.value, 1);
    m_undo.undo();
    EXPECT_EQ(m_a.value, 0);
    EXPECT_FALSE(m_undo.canUndo());
    ASSERT_TRUE(m_undo.canRedo());

    m_undo.redo();
    EXPECT_EQ(m_a.value, 1);
    m_undo.redo();
    EXPECT_EQ(m_a.value, 2);
    EXPECT_FALSE(m_undo.canRedo());

    m_undo.undo();   // the redone steps are undoable again
    EXPECT_EQ(m_a.value, 1);
}

TEST_F(UndoManagerTest, NewEditDropsTheRedoSteps) {
    change(m_undo, m_a, 1);
    endPass();
    m_undo.undo();
    ASSERT_TRUE(m_undo.canRedo());

    change(m_undo, m_a, 5);
    EXPECT_FALSE(m_undo.canRedo());   // at once, not only when the group closes
    endPass();
    m_undo.redo();
    EXPECT_EQ(m_a.value, 5);
}

TEST_F(UndoManagerTest, EditsOfOneEventLoopPassUndoTogether) {
    change(m_undo, m_a, 1);
    change(m_undo, m_b, 1);
    EXPECT_EQ(m_undo.groupingLevel(), 1);
    endPass();
    EXPECT_EQ(m_undo.groupingLevel(), 0);
    change(m_undo, m_a, 2);
    change(m_undo, m_b, 2);

    m_undo.undo();   // closes this pass's group first
    EXPECT_EQ(m_a.value, 1);
    EXPECT_EQ(m_b.value, 1);
    m_undo.undo();
    EXPECT_EQ(m_a.value, 0);
    EXPECT_EQ(m_b.value, 0);
    EXPECT_FALSE(m_undo.canUndo());
}

TEST_F(UndoManagerTest, NestedGroupsFoldIntoOneStepUndoneNewestFirst) {
    m_undo.setGroupsByEvent(false);
    QStringList ran;
    const auto step = [&](const QString& name) { m_undo.registerUndo(&m_a, [&ran, name] { ran << name; }); };

    m_undo.beginUndoGrouping();
    step(QStringLiteral("1"));
    m_undo.beginUndoGrouping();
    step(QStringLiteral("2"));
    EXPECT_EQ(m_undo.groupingLevel(), 2);
    m_undo.endUndoGrouping();
    step(QStringLiteral("3"));
    m_undo.endUndoGrouping();
    m_undo.beginUndoGrouping();   // an empty group is no step
    m_undo.endUndoGrouping();

    m_undo.undo();
    EXPECT_EQ(ran, (QStringList{"3", "2", "1"}));
    EXPECT_FALSE(m_undo.canUndo());
}

TEST_F(UndoManagerTest, WithoutEventGroupingEachLooseRegistrationIsAStep) {
    m_undo.setGroupsByEvent(false);
    change(m_undo, m_a, 1);
    change(m_undo, m_a, 2);
    EXPECT_EQ(m_undo.groupingLevel(), 0);
    m_undo.undo();
    EXPECT_EQ(m_a.value, 1);
}

// An explicit group still open when the pass ends (a modal loop) must not be cut: the automatic group
// under it closes on a later pass.
TEST_F(UndoManagerTest, EventGroupWaitsForExplicitGroupsOpenAboveIt) {
    change(m_undo, m_a, 1);
    m_undo.beginUndoGrouping();
    change(m_undo, m_b, 1);
    endPass();
    EXPECT_EQ(m_undo.groupingLevel(), 2);
    m_undo.endUndoGrouping();
    endPass();
    EXPECT_EQ(m_undo.groupingLevel(), 0);

    m_undo.undo();
    EXPECT_EQ(m_a.value, 0);
    EXPECT_EQ(m_b.value, 0);
}

TEST_F(UndoManagerTest, UndoNestedGroupUndoesTheOpenGroupAndLeavesItOpen) {
    change(m_undo, m_a, 1);
    m_undo.undoNestedGroup();
    EXPECT_EQ(m_a.value, 0);
    EXPECT_EQ(m_undo.groupingLevel(), 1);
    EXPECT_TRUE(m_undo.canRedo());
}

// Removing a target's actions must leave other targets' steps in both stacks and drop emptied steps.
TEST_F(UndoManagerTest, RemoveAllActionsOfTargetKeepsOtherTargets) {
    change(m_undo, m_a, 1);
    change(m_undo, m_b, 1);
    endPass();
    change(m_undo, m_a, 2);
    endPass();
    change(m_undo, m_b, 2);
    endPass();
    m_undo.undo();
    m_undo.undo();   // redo stack: b to 2, then a to 2
    ASSERT_EQ(m_a.value, 1);
    ASSERT_EQ(m_b.value, 1);

    m_undo.removeAllActions(&m_a);

    m_undo.redo();
    EXPECT_EQ(m_b.value, 2);
    EXPECT_FALSE(m_undo.canRedo());   // the step that only held a is gone
    m_undo.undo();
    m_undo.undo();
    EXPECT_EQ(m_b.value, 0);
    EXPECT_EQ(m_a.value, 1);
    EXPECT_FALSE(m_undo.canUndo());
}

TEST_F(UndoManagerTest, ActionNameFollowsTheStepAndCanBeRenamedWhileUndoing) {
    change(m_undo, m_a, 1);
    m_undo.setActionName(QStringLiteral("Change A"));
    EXPECT_EQ(m_undo.undoActionName(), QStringLiteral("Change A"));   // before the pass ends
    endPass();
    m_undo.undo();
    EXPECT_EQ(m_undo.redoActionName(), QStringLiteral("Change A"));
    EXPECT_EQ(m_undo.undoActionName(), QString());

    m_undo.registerUndo(&m_b, [this] {
        m_undo.registerUndo(&m_b, [] {});
        m_undo.setActionName(QStringLiteral("Renamed"));
    });
    endPass();
    m_undo.undo();
    EXPECT_EQ(m_undo.redoActionName(), QStringLiteral("Renamed"));
}

TEST_F(UndoManagerTest, DisabledRegistrationIsCountedAndIgnored) {
    m_undo.disableUndoRegistration();
    m_undo.disableUndoRegistration();
    m_undo.enableUndoRegistration();
    change(m_undo, m_a, 1);
    EXPECT_FALSE(m_undo.isUndoRegistrationEnabled());
    m_undo.enableUndoRegistration();
    m_undo.enableUndoRegistration();   // unbalanced: ignored, not a negative count
    EXPECT_TRUE(m_undo.isUndoRegistrationEnabled());
    EXPECT_FALSE(m_undo.canUndo());
    change(m_undo, m_a, 2);
    EXPECT_TRUE(m_undo.canUndo());
}

TEST_F(UndoManagerTest, LevelsOfUndoKeepTheNewestSteps) {
    for (int v = 1; v <= 3; ++v) {
        change(m_undo, m_a, v);
        endPass();
    }
    m_undo.setLevelsOfUndo(2);
    change(m_undo, m_a, 4);
    endPass();

    m_undo.undo();
    m_undo.undo();
    EXPECT_EQ(m_a.value, 2);
    EXPECT_FALSE(m_undo.canUndo());
}

TEST_F(UndoManagerTest, UndoingAndRedoingAreVisibleToActions) {
    std::vector<std::pair<bool, bool>> seen;
    const auto record = [this, &seen](const auto& self) -> void {
        seen.emplace_back(m_undo.isUndoing(), m_undo.isRedoing());
        m_undo.registerUndo(&m_a, [self] { self(self); });
    };
    m_undo.registerUndo(&m_a, [record] { record(record); });
    m_undo.undo();
    m_undo.redo();
    EXPECT_EQ(seen, (std::vector<std::pair<bool, bool>>{{true, false}, {false, true}}));
    EXPECT_FALSE(m_undo.isUndoing() || m_undo.isRedoing());
}

TEST_F(UndoManagerTest, NotificationsNameTheManagerInOrder) {
    UndoManager other(&m_center);
    QStringList seen;
    std::vector<ObserverToken> tokens;
    for (const QLatin1StringView name :
         {UndoManager::kCheckpoint, UndoManager::kWillUndoChange, UndoManager::kDidUndoChange,
          UndoManager::kWillRedoChange, UndoManager::kDidRedoChange, UndoManager::kDidOpenUndoGroup,
          UndoManager::kWillCloseUndoGroup, UndoManager::kDidCloseUndoGroup}) {
        tokens.push_back(m_center.observe(
            name, [&seen](const Notification& n) { seen << n.name.mid(QStringLiteral("undoManager").size()); },
            &m_undo));
    }
    Field unrelated;
    change(other, unrelated, 1);   // another manager's notifications name that manager

    change(m_undo, m_a, 1);
    endPass();
    m_undo.undo();
    m_undo.redo();

    EXPECT_EQ(seen, (QStringList{"Checkpoint", "DidOpenUndoGroup", "Checkpoint", "WillCloseUndoGroup",
                                 "DidCloseUndoGroup", "Checkpoint", "WillUndoChange", "DidUndoChange", "Checkpoint",
                                 "WillRedoChange", "DidRedoChange"}));
}

TEST(UndoManager, InstancesKeepTheirOwnStacksAndGroups) {
    NotificationCenter center;
    UndoManager first(&center);
    UndoManager second(&center);
    Field a;
    Field b;
    change(first, a, 1);
    change(second, b, 1);
    first.closeEventGroup();
    EXPECT_EQ(second.groupingLevel(), 1);

    change(second, b, 2);
    second.undo();
    EXPECT_EQ(b.value, 0);   // both edits of b were in second's one group
    EXPECT_EQ(a.value, 1);
    EXPECT_TRUE(first.canUndo());
    EXPECT_FALSE(second.canUndo());
}

// The automatic group's close is queued for the end of the pass; a manager gone by then must not be touched.
TEST(UndoManager, ManagerDestroyedBeforeThePassEnds) {
    NotificationCenter center;
    Field a;
    {
        UndoManager undo(&center);
        change(undo, a, 1);
    }
    endPass();
    SUCCEED();
}
