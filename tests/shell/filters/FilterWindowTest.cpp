// The filter window over the filter controller: its rows show the editor's predicate and edit it, the template
// pop-up follows the controller, and the editor is dimmed by one layer exactly while the filter is off.

#include "filters/FilterSourceController.h"
#include "filters/Predicate.h"
#include "filters/PredicateForms.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "platform/RegisteredDefaults.h"
#include "platform/TimeZone.h"
#include "shell/datetime/HoraVaneDatePicker.h"
#include "shell/filters/FilterWindow.h"
#include "shell/window/frames/WindowFrameAutosave.h"

#include "tests/shell/ShellTestDoubles.h"

#include <QtCore/QLocale>
#include <QtCore/QPointer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateTimeEdit>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace shell_testing;

namespace {

class FakeFilterWindowHost : public FilterWindowHost {
public:
    explicit FakeFilterWindowHost(platform::UserDefaults& defaults) : m_defaults(defaults) {}
    platform::UserDefaults& userDefaults() const override { return m_defaults; }
    bool isAppBlocked() const override { return blocked; }
    QString userDateFormatPattern() const override { return QStringLiteral("yyyy-MM-dd HH:mm:ss"); }

    bool blocked = false;

private:
    platform::UserDefaults& m_defaults;
};

}   // namespace

TEST(FilterWindowTest, RowsEditThePredicateAndTheOffEditorIsDimmedOnce) {
    ShellEnvironment environment;
    platform::RegisteredDefaults::registerAll(environment.defaults());
    environment.defaults().setValue(QStringLiteral("reEnableLegacyExtendedFilterThatMightEndUpNotWorkingAnyReleaseNow"),
                                    true);
    FilterSourceController controller(environment.defaults(), {});
    FakeFilterWindowHost host(environment.defaults());
    FilterWindow window(controller, host, nullptr);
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

// A compound inside the editor's compound shows as a group row with its own choice and its rows indented beneath
// it, editable like any row; the group buttons add and remove such groups.
TEST(FilterWindowTest, GroupsOfRowsShowAndEditNestedCompounds) {
    ShellEnvironment environment;
    platform::RegisteredDefaults::registerAll(environment.defaults());
    environment.defaults().setValue(QStringLiteral("reEnableLegacyExtendedFilterThatMightEndUpNotWorkingAnyReleaseNow"),
                                    true);
    FilterSourceController controller(environment.defaults(), {});
    FakeFilterWindowHost host(environment.defaults());
    FilterWindow window(controller, host, nullptr);
    controller.toggleGeneralFilter();
    const std::optional<Predicate> nested = Predicate::parse(
        QStringLiteral("(spName CONTAINS[cd] \"IMG\") AND ((filter_mediaType ==[cd] 1) OR (spName ENDSWITH[cd] "
                       "\"MOV\"))"));
    ASSERT_TRUE(nested);
    controller.editorDidChange(*nested);
    // Two rows and the group's own, no text stand-in.
    EXPECT_EQ(window.rowCount(), 4);
    EXPECT_EQ(window.findChild<QLabel*>(), nullptr);
    auto* group = window.findChild<QWidget*>(QStringLiteral("filterRow1"));
    auto* inner = window.findChild<QWidget*>(QStringLiteral("filterRow1.1"));
    ASSERT_NE(group, nullptr);
    ASSERT_NE(inner, nullptr);
    EXPECT_GT(inner->layout()->contentsMargins().left(), group->layout()->contentsMargins().left());

    // The group's choice and its rows' values edit the nested compound.
    auto* match = group->findChild<QComboBox*>(QStringLiteral("filterGroupMatch"));
    ASSERT_NE(match, nullptr);
    EXPECT_EQ(match->currentIndex(), 1);
    match->setCurrentIndex(2);
    Q_EMIT match->activated(2);
    auto* field = inner->findChild<QLineEdit*>(QStringLiteral("filterRowText"));
    ASSERT_NE(field, nullptr);
    field->setText(QStringLiteral("MP4"));
    Q_EMIT field->textEdited(QStringLiteral("MP4"));
    EXPECT_EQ(controller.editorPredicate().format(),
              QStringLiteral("(spName CONTAINS[cd] \"IMG\") AND (NOT ((filter_mediaType ==[cd] 1) OR (spName "
                             "ENDSWITH[cd] \"MP4\")))"));

    // A new group after the first row; removing a group's last row removes the group.
    window.findChild<QWidget*>(QStringLiteral("filterRow0"))
        ->findChild<QToolButton*>(QStringLiteral("filterAddGroup"))
        ->click();
    EXPECT_EQ(window.rowCount(), 6);
    EXPECT_EQ(controller.editorPredicate().format(),
              QStringLiteral("(spName CONTAINS[cd] \"IMG\") AND (spName CONTAINS[cd] \"\") AND (NOT "
                             "((filter_mediaType ==[cd] 1) OR (spName ENDSWITH[cd] \"MP4\")))"));
    window.findChild<QWidget*>(QStringLiteral("filterRow1.0"))
        ->findChild<QToolButton*>(QStringLiteral("filterRemoveRow"))
        ->click();
    EXPECT_EQ(window.rowCount(), 4);
    EXPECT_EQ(controller.editorPredicate().format(),
              QStringLiteral("(spName CONTAINS[cd] \"IMG\") AND (NOT ((filter_mediaType ==[cd] 1) OR (spName "
                             "ENDSWITH[cd] \"MP4\")))"));
}

// The rows are rebuilt from the signals of their own buttons and pop-ups: the widget that asked is not deleted under
// its own signal (that crashed), but once the event loop has it back, and the rebuilt rows are the ones found.
TEST(FilterWindowTest, ARowsOwnButtonOrPopUpOutlivesTheRebuildItAsks) {
    ShellEnvironment environment;
    platform::RegisteredDefaults::registerAll(environment.defaults());
    environment.defaults().setValue(QStringLiteral("reEnableLegacyExtendedFilterThatMightEndUpNotWorkingAnyReleaseNow"),
                                    true);
    FilterSourceController controller(environment.defaults(), {});
    FakeFilterWindowHost host(environment.defaults());
    FilterWindow window(controller, host, nullptr);
    controller.toggleGeneralFilter();
    const std::optional<Predicate> two =
        Predicate::parse(QStringLiteral("(spName CONTAINS[cd] \"IMG\") AND (spName ENDSWITH[cd] \"JPG\")"));
    ASSERT_TRUE(two);
    const std::vector<std::pair<const char*, std::function<QObject*(QWidget * row)>>> askers = {
        {"add",
         [](QWidget* row) {
             auto* button = row->findChild<QToolButton*>(QStringLiteral("filterAddRow"));
             button->click();
             return button;
         }},
        {"add group",
         [](QWidget* row) {
             auto* button = row->findChild<QToolButton*>(QStringLiteral("filterAddGroup"));
             button->click();
             return button;
         }},
        {"remove",
         [](QWidget* row) {
             auto* button = row->findChild<QToolButton*>(QStringLiteral("filterRemoveRow"));
             button->click();
             return button;
         }},
        {"key",
         [](QWidget* row) {
             auto* keys = row->findChildren<QComboBox*>().front();
             keys->setCurrentIndex(keys->count() - 1);
             Q_EMIT keys->activated(keys->count() - 1);
             return keys;
         }},
    };
    for (const auto& [name, ask] : askers) {
        SCOPED_TRACE(name);
        controller.editorDidChange(*two);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QWidget* row = window.findChild<QWidget*>(QStringLiteral("filterRow0"));
        ASSERT_NE(row, nullptr);
        const QPointer<QObject> asker = ask(row);
        ASSERT_FALSE(asker.isNull());
        EXPECT_NE(window.findChild<QWidget*>(QStringLiteral("filterRow0")), row);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(asker.isNull());
    }
}

// The window keeps its frame as "FilterSourceWindow"; a blocked application leaves the editor off and the window
// without keyboard focus; with the editor off the check box that switches the filter on takes the focus.
TEST(FilterWindowTest, TheFrameIsKeptAndABlockedApplicationKeepsTheEditorOff) {
    ShellEnvironment environment;
    platform::RegisteredDefaults::registerAll(environment.defaults());
    environment.defaults().setValue(QStringLiteral("reEnableLegacyExtendedFilterThatMightEndUpNotWorkingAnyReleaseNow"),
                                    true);
    FilterSourceController controller(environment.defaults(), {});
    FakeFilterWindowHost host(environment.defaults());
    const QString frameKey = WindowFrameAutosave::frameKey(QStringLiteral("FilterSourceWindow"));
    {
        FilterWindow window(controller, host, nullptr);
        window.QWidget::show();
        ASSERT_TRUE(waitUntil([&] { return window.isVisible(); }));
        window.setGeometry(120, 140, 700, 360);
        ASSERT_TRUE(waitUntil([&] { return !environment.defaults().stringForKey(frameKey).isEmpty(); }, 5000));
    }
    FilterWindow again(controller, host, nullptr);
    again.QWidget::show();
    ASSERT_TRUE(waitUntil([&] { return again.isVisible(); }));
    EXPECT_EQ(again.size(), QSize(700, 360));

    controller.toggleGeneralFilter();
    ASSERT_TRUE(controller.isFilterActive());
    EXPECT_TRUE(again.isEditorEnabled());
    host.blocked = true;
    controller.toggleGeneralFilter();
    controller.toggleGeneralFilter();
    ASSERT_TRUE(controller.isFilterActive());
    EXPECT_FALSE(again.isEditorEnabled());
    EXPECT_NE(again.dimmingLayer(), nullptr);
    again.activateWindow();
    again.templatePopUp()->setFocus();
    EXPECT_FALSE(again.templatePopUp()->hasFocus());
    host.blocked = false;
    controller.toggleGeneralFilter();
    EXPECT_FALSE(again.isEditorEnabled());
    EXPECT_NE(again.dimmingLayer(), nullptr);
}

// A date row edits its date with the application's own date picker unless "preventCustomDatePicker" asks for the
// system's; either picker's new date becomes the row's value. Its operators set less and greater apart.
TEST(FilterWindowTest, DateRowsUseThePickerTheSettingsAskFor) {
    const platform::Date before = platform::Date::fromSecondsSince1970(1'600'000'000);
    const platform::Date after = platform::Date::fromSecondsSince1970(1'700'000'000);
    const QString dateRow = QStringLiteral("filter_dateTimeModified <[cd] CAST(%1, \"NSDate\")")
                                .arg(before.secondsSince1970() - 978307200.0, 0, 'f', 6);
    for (const bool system : {false, true}) {
        SCOPED_TRACE(system);
        ShellEnvironment environment;
        platform::RegisteredDefaults::registerAll(environment.defaults());
        environment.defaults().setValue(
            QStringLiteral("reEnableLegacyExtendedFilterThatMightEndUpNotWorkingAnyReleaseNow"), true);
        environment.defaults().setValue(QStringLiteral("preventCustomDatePicker"), system);
        FilterSourceController controller(environment.defaults(), {});
        FakeFilterWindowHost host(environment.defaults());
        FilterWindow window(controller, host, nullptr);
        controller.toggleGeneralFilter();
        const std::optional<Predicate> parsed = Predicate::parse(dateRow);
        ASSERT_TRUE(parsed);
        controller.editorDidChange(Predicate::andOf({*parsed}));
        ASSERT_EQ(window.rowCount(), 1);
        auto* own = window.findChild<HoraVaneDatePicker*>(QStringLiteral("filterRowDatePicker"));
        auto* platformPicker = window.findChild<QDateTimeEdit*>(QStringLiteral("filterRowSystemDatePicker"));
        ASSERT_EQ(own == nullptr, system);
        ASSERT_EQ(platformPicker == nullptr, !system);
        if (own) {
            EXPECT_EQ(own->dateValue(), platform::OptionalDate(before));
            own->setDateValue(after);
            Q_EMIT own->dateAction();
        } else {
            EXPECT_EQ(platformPicker->dateTime().toSecsSinceEpoch(), static_cast<qint64>(before.secondsSince1970()));
            platformPicker->setDateTime(QDateTime::fromSecsSinceEpoch(static_cast<qint64>(after.secondsSince1970())));
        }
        const QString format = controller.editorPredicate().format();
        EXPECT_TRUE(format.contains(QString::number(after.secondsSince1970() - 978307200.0, 'f', 6)))
            << format.toStdString();
        // The operator pop-up of the date row: its third entry is the separator.
        const QList<QComboBox*> combos = window.findChildren<QComboBox*>();
        EXPECT_TRUE(std::any_of(combos.begin(), combos.end(), [](QComboBox* c) {
            return c->count() == 8 && c->itemData(2).isNull() && c->itemText(2).isEmpty();
        }));
    }
}

// A change of "preventCustomDatePicker" while the window shows a date row swaps the row's picker at once, keeping
// the row's date.
TEST(FilterWindowTest, ADateRowTakesThePickerTheSettingsSwitchTo) {
    const platform::Date date = platform::Date::fromSecondsSince1970(1'600'000'000);
    ShellEnvironment environment;
    platform::RegisteredDefaults::registerAll(environment.defaults());
    environment.defaults().setValue(QStringLiteral("reEnableLegacyExtendedFilterThatMightEndUpNotWorkingAnyReleaseNow"),
                                    true);
    environment.defaults().setValue(QStringLiteral("preventCustomDatePicker"), false);
    FilterSourceController controller(environment.defaults(), {});
    FakeFilterWindowHost host(environment.defaults());
    FilterWindow window(controller, host, nullptr);
    controller.toggleGeneralFilter();
    const std::optional<Predicate> parsed =
        Predicate::parse(QStringLiteral("filter_dateTimeModified <[cd] CAST(%1, \"NSDate\")")
                             .arg(date.secondsSince1970() - 978307200.0, 0, 'f', 6));
    ASSERT_TRUE(parsed);
    controller.editorDidChange(Predicate::andOf({*parsed}));
    ASSERT_NE(window.findChild<HoraVaneDatePicker*>(QStringLiteral("filterRowDatePicker")), nullptr);

    for (const bool system : {true, false}) {
        SCOPED_TRACE(system);
        environment.defaults().setValue(QStringLiteral("preventCustomDatePicker"), system);
        platform::NotificationCenter::main().post(notifications::kDatePickerTypeChanged);
        auto* own = window.findChild<HoraVaneDatePicker*>(QStringLiteral("filterRowDatePicker"));
        auto* platformPicker = window.findChild<QDateTimeEdit*>(QStringLiteral("filterRowSystemDatePicker"));
        ASSERT_EQ(own == nullptr, system);
        ASSERT_EQ(platformPicker == nullptr, !system);
        if (own) {
            EXPECT_EQ(own->dateValue(), platform::OptionalDate(date));
        } else {
            EXPECT_EQ(platformPicker->dateTime().toSecsSinceEpoch(), static_cast<qint64>(date.secondsSince1970()));
        }
        EXPECT_EQ(window.rowCount(), 1);
    }
}

// A date row shows its date on the host's clock: after the host's zone changed (announced with the user's date
// formatter), the row's picker shows the same instant in the new zone.
TEST(FilterWindowTest, ADateRowFollowsTheHostsZone) {
    // TZ names the host's zone for the test's lifetime.
    struct HostZone {
        QByteArray old = qgetenv("TZ");
        bool had = qEnvironmentVariableIsSet("TZ");
        ~HostZone() {
            if (had) {
                qputenv("TZ", old);
            } else {
                qunsetenv("TZ");
            }
            platform::TimeZone::resetSystem();
        }
    } restore;
    const auto useZone = [](const char* zone) {
        qputenv("TZ", zone);
        platform::TimeZone::resetSystem();
    };
    useZone("Asia/Tokyo");
    const platform::Date date = platform::Date::fromSecondsSince1970(1'600'000'000);
    ShellEnvironment environment;
    platform::RegisteredDefaults::registerAll(environment.defaults());
    environment.defaults().setValue(QStringLiteral("reEnableLegacyExtendedFilterThatMightEndUpNotWorkingAnyReleaseNow"),
                                    true);
    environment.defaults().setValue(QStringLiteral("preventCustomDatePicker"), false);
    FilterSourceController controller(environment.defaults(), {});
    FakeFilterWindowHost host(environment.defaults());
    FilterWindow window(controller, host, nullptr);
    controller.toggleGeneralFilter();
    const std::optional<Predicate> parsed =
        Predicate::parse(QStringLiteral("filter_dateTimeModified <[cd] CAST(%1, \"NSDate\")")
                             .arg(date.secondsSince1970() - 978307200.0, 0, 'f', 6));
    ASSERT_TRUE(parsed);
    controller.editorDidChange(Predicate::andOf({*parsed}));
    const auto picker = [&window] {
        return window.findChild<HoraVaneDatePicker*>(QStringLiteral("filterRowDatePicker"));
    };
    ASSERT_NE(picker(), nullptr);
    EXPECT_EQ(picker()->model().zone().name(), QStringLiteral("Asia/Tokyo"));

    useZone("America/New_York");
    platform::NotificationCenter::main().post(notifications::kUserDateFormatterUpdated);
    ASSERT_NE(picker(), nullptr);
    EXPECT_EQ(picker()->model().zone().name(), QStringLiteral("America/New_York"));
    EXPECT_EQ(picker()->dateValue(), platform::OptionalDate(date));
    EXPECT_EQ(window.rowCount(), 1);
}

// The template boxes end with the window and with a block: closing the window confirms the name being entered and
// closes the delete box; a sheet or alert gives up the name entry and closes the delete box; Delete with Alt held
// deletes at once and keeps the editor's predicate, which then shows as unsaved and proposes the deleted name; the
// delete box holds the template pop-up while it is open.
TEST(FilterWindowTest, TheTemplateBoxesEndWithTheWindowAndWithABlock) {
    enum class Box { None, Name, Delete };
    struct Case {
        const char* name;
        Box open;
        std::function<void(FilterWindow&, FakeFilterWindowHost&)> act;
        bool templateKept;
        const char* templateName;   // the template's name afterwards, when it is kept (null: unchanged)
        bool deleteBoxAfter = false;
    };
    const auto block = [](FilterWindow& window, FakeFilterWindowHost& host) {
        host.blocked = true;
        window.applicationBlockedChanged();
    };
    const auto close = [](FilterWindow& window, FakeFilterWindowHost&) { window.close(); };
    const auto altDelete = [](FilterWindow& window, FakeFilterWindowHost&) {
        QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("deleteTemplateButton")), Qt::LeftButton,
                          Qt::AltModifier);
    };
    const auto plainDelete = [](FilterWindow& window, FakeFilterWindowHost&) {
        QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("deleteTemplateButton")), Qt::LeftButton);
    };
    for (const Case& c : {Case{"closing during name entry", Box::Name, close, true, "Typed name"},
                          Case{"closing with the delete box open", Box::Delete, close, true, nullptr},
                          Case{"blocked during name entry", Box::Name, block, true, nullptr},
                          Case{"blocked with the delete box open", Box::Delete, block, true, nullptr},
                          Case{"Delete with Alt", Box::None, altDelete, false, nullptr},
                          Case{"Delete alone", Box::None, plainDelete, true, nullptr, true}}) {
        SCOPED_TRACE(c.name);
        ShellEnvironment environment;
        platform::RegisteredDefaults::registerAll(environment.defaults());
        environment.defaults().setValue(
            QStringLiteral("reEnableLegacyExtendedFilterThatMightEndUpNotWorkingAnyReleaseNow"), true);
        FilterSourceController controller(environment.defaults(), {});
        FakeFilterWindowHost host(environment.defaults());
        FilterWindow window(controller, host, nullptr);
        window.QWidget::show();
        ASSERT_TRUE(waitUntil([&] { return window.isVisible(); }));
        controller.generalFilterSelectTemplate(3);
        const QString editor = controller.editorPredicate().format();
        const QString before = controller.templates().find(3)->name;
        QWidget* nameBox = window.findChild<QWidget*>(QStringLiteral("renameTemplateBox"));
        QWidget* deleteBox = window.findChild<QWidget*>(QStringLiteral("deleteTemplateBox"));
        if (c.open == Box::Name) {
            window.beginNameEntry();
            window.findChild<QLineEdit*>(QStringLiteral("templateNameField"))->setText(QStringLiteral("Typed name"));
        } else if (c.open == Box::Delete) {
            window.beginDelete();
        }
        c.act(window, host);
        const FilterTemplate* kept = controller.templates().find(3);
        ASSERT_EQ(kept != nullptr, c.templateKept);
        EXPECT_EQ(controller.editorPredicate().format(), editor);
        if (kept) {
            EXPECT_EQ(kept->name, c.templateName ? QString::fromUtf8(c.templateName) : before);
            EXPECT_TRUE(nameBox->isHidden());
            EXPECT_EQ(deleteBox->isHidden(), !c.deleteBoxAfter);
            // While the box asks, no other template can be chosen.
            EXPECT_EQ(window.templatePopUp()->isEnabled(), !c.deleteBoxAfter);
        } else {
            EXPECT_EQ(controller.selectedTag(), FilterSourceController::kUnsavedTag);
            EXPECT_EQ(controller.proposedTemplateName(), before);
            EXPECT_TRUE(deleteBox->isHidden());
        }
    }
}
