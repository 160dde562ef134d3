// The filter window over the filter controller: its rows show the editor's predicate and edit it, the template
// pop-up follows the controller, and the editor is dimmed by one layer exactly while the filter is off.

#include "filters/FilterSourceController.h"
#include "filters/Predicate.h"
#include "filters/PredicateForms.h"
#include "platform/RegisteredDefaults.h"
#include "shell/window/FilterWindow.h"

#include "tests/shell/ShellTestDoubles.h"

#include <QtCore/QLocale>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

using namespace shell_testing;

TEST(FilterWindowTest, RowsEditThePredicateAndTheOffEditorIsDimmedOnce) {
    ShellEnvironment environment;
    platform::RegisteredDefaults::registerAll(environment.defaults());
    environment.defaults().setValue(QStringLiteral("reEnableLegacyExtendedFilterThatMightEndUpNotWorkingAnyReleaseNow"), true);
    FilterSourceController controller(environment.defaults(), {});
    FilterWindow window(controller, nullptr);
    // The filter is off: one dimming layer, however often the state is refreshed.
    ASSERT_NE(window.dimmingLayer(), nullptr);
    controller.toggleGeneralFilter();
    EXPECT_EQ(window.dimmingLayer(), nullptr);
    controller.toggleGeneralFilter();
    controller.didChangePredicate();
    EXPECT_EQ(window.findChildren<QWidget*>(QStringLiteral("filterDimming")).size(), 1);
    controller.toggleGeneralFilter();

    // The empty editor is one file-name row; typing in it changes the editor's predicate.
    ASSERT_EQ(window.rowCount(), 1);
    auto* field = window.findChild<QLineEdit*>(QStringLiteral("filterRowText"));
    ASSERT_NE(field, nullptr);
    // The field takes no longer text than a filter may hold, and says how long it may be.
    EXPECT_EQ(field->maxLength(), Predicate::kMaxTextValueLength);
    EXPECT_TRUE(field->placeholderText().contains(QLocale().toString(qlonglong(Predicate::kMaxTextValueLength))))
        << field->placeholderText().toStdString();
    field->insert(QString(2 * Predicate::kMaxTextValueLength, QLatin1Char('x')));
    EXPECT_EQ(field->text().size(), Predicate::kMaxTextValueLength);
    field->setText(QStringLiteral("IMG"));
    Q_EMIT field->textEdited(QStringLiteral("IMG"));
    EXPECT_EQ(controller.editorPredicate().format(), QStringLiteral("spName CONTAINS[cd] \"IMG\""));
    EXPECT_EQ(controller.filter_finalPredicate()->format(), QStringLiteral("spDisplayName CONTAINS[c] \"IMG\""));

    // A template chosen elsewhere shows in the pop-up and the rows.
    controller.generalFilterSelectTemplate(3);
    EXPECT_EQ(window.templatePopUp()->currentData().toLongLong(), 3);
    EXPECT_EQ(window.rowCount(), 1);
    EXPECT_EQ(controller.editorPredicate().format(), QStringLiteral("filter_miscState ==[cd] 6"));
    // Saving a new template from the unsaved filter through the name entry.
    controller.editorDidChange(PredicateForms::emptyPredicate());
    field = window.findChild<QLineEdit*>(QStringLiteral("filterRowText"));
    ASSERT_NE(field, nullptr);
    field->setText(QStringLiteral("DSC"));
    Q_EMIT field->textEdited(QStringLiteral("DSC"));
    EXPECT_EQ(controller.selectedTag(), FilterSourceController::kUnsavedTag);
    window.beginNameEntry();
    window.findChild<QLineEdit*>(QStringLiteral("templateNameField"))->setText(QStringLiteral("Nikon files"));
    window.confirmName();
    EXPECT_GT(controller.selectedTag(), 4);
    EXPECT_EQ(window.templatePopUp()->currentText(), QStringLiteral("Nikon files"));
}
