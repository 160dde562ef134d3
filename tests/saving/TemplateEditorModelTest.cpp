#include "saving/TemplateEditorModel.h"

#include "tests/saving/TemplateParts.h"

#include "platform/RegisteredDefaults.h"
#include "platform/UserDefaults.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using Part = RenameTemplate::Part;
using Model = TemplateEditorModel;

using saving_testing::token;
Part textPart(const QString& text) { return {true, text}; }

std::vector<int> tokensOf(const std::vector<Model::PaletteEntry>& entries) {
    std::vector<int> tokens;
    for (const Model::PaletteEntry& entry : entries) {
        tokens.push_back(entry.token);
    }
    return tokens;
}

TEST(TemplateEditorModelTest, PaletteOrderAndAddOnLabels) {
    EXPECT_EQ(tokensOf(Model::palette({})), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 10, 9}));
    EXPECT_EQ(Model::palette({}).back().labelKey, u"renameStringPartGraphic_9"_s);
    EXPECT_EQ(Model::palette({9}).back().labelKey, u"renameStringPartGraphic_9b"_s);
    EXPECT_EQ(Model::palette({9, 9}).back().labelKey, u"renameStringPartGraphic_9c"_s);
    EXPECT_EQ(tokensOf(Model::palette({9, 3, 9, 9, 7})), (std::vector<int>{1, 2, 4, 5, 6, 8, 10}));
    // In the template the add-ons are labelled by their order.
    const std::vector<Part> parts{token(9), textPart(u"_"_s), token(9), token(9)};
    EXPECT_EQ(Model::labelKeyForPart(parts, 0), u"renameStringPartGraphic_9"_s);
    EXPECT_EQ(Model::labelKeyForPart(parts, 2), u"renameStringPartGraphic_9b"_s);
    EXPECT_EQ(Model::labelKeyForPart(parts, 3), u"renameStringPartGraphic_9c"_s);
}

TEST(TemplateEditorModelTest, StatusLine) {
    struct Case {
        std::vector<int> inUse;
        Model::Status status;
    };
    const Case cases[] = {
        {{}, {false, u"templateStatusText1"_s, Model::StatusLevel::Error}},
        {{8, 9}, {false, u"templateStatusText1"_s, Model::StatusLevel::Error}},
        {{8, 9, 3}, {true, u"templateStatusText2"_s, Model::StatusLevel::Warning}},
        {{8, 9, 3, 7}, {}},
        {{10}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Model::status(c.inUse), c.status);
    }
}

TEST(TemplateEditorModelTest, PastedPartsAreFiltered) {
    // A token already in use stays out; add-ons are admitted up to three; text must be fit for a file name.
    EXPECT_EQ(Model::filteredInsert({textPart(u"a"_s), token(3), token(4)}, {3}),
              (std::vector<Part>{textPart(u"a"_s), token(4)}));
    EXPECT_EQ(Model::filteredInsert({token(9), token(9)}, {9}), (std::vector<Part>{token(9), token(9)}));
    EXPECT_EQ(Model::filteredInsert({token(9), token(9)}, {9, 9}), (std::vector<Part>{token(9)}));
    EXPECT_EQ(
        Model::filteredInsert({textPart(u"../x"_s), textPart(u"a\tb"_s), token(0), token(12), textPart(u"ok"_s)}, {}),
        (std::vector<Part>{textPart(u"ok"_s)}));
    EXPECT_FALSE(Model::admitsTypedText(u":"_s));
    EXPECT_FALSE(Model::admitsTypedText(u"/"_s));
    EXPECT_TRUE(Model::admitsTypedText(u" "_s));
}

TEST(TemplateEditorModelTest, PartsAreNormalisedAndLimited) {
    std::vector<Part> parts;
    for (int i = 0; i < 15; ++i) {
        parts.push_back(textPart(u"x"_s));
        parts.push_back(token(9));
    }
    const std::vector<Part> normalized = Model::normalized(parts);
    EXPECT_EQ(normalized.size(), 21U);
    EXPECT_EQ(Model::normalized({textPart(u"a"_s), textPart(u""_s), textPart(u"b"_s)}),
              (std::vector<Part>{textPart(u"ab"_s)}));
    const std::vector<Part> base{textPart(u"ab"_s), token(1), textPart(u"cd"_s)};
    EXPECT_EQ(Model::replaced(base, 1, 4, {token(7)}),
              (std::vector<Part>{textPart(u"a"_s), token(7), textPart(u"d"_s)}));
    EXPECT_EQ(Model::slice(base, 1, 3), (std::vector<Part>{textPart(u"b"_s), token(1)}));
}

TEST(TemplateEditorModelTest, OneUndoAfterATokenDrag) {
    Model model;
    model.open(RenameTemplate({textPart(u"IMG_"_s), token(7), textPart(u"-"_s), token(3)}, 1, 1, 4));
    Model::State before = model.state();
    before.selectionStart = 4;
    before.selectionEnd = 5;
    model.apply(before);   // selecting is no step
    EXPECT_FALSE(model.canUndo());
    ASSERT_TRUE(model.move(4, 5, 0));   // the counter to the front
    EXPECT_EQ(model.state().parts, (std::vector<Part>{token(7), textPart(u"IMG_-"_s), token(3)}));
    model.undo();
    EXPECT_EQ(model.state(), before);
    EXPECT_FALSE(model.canUndo());
    model.redo();
    EXPECT_EQ(model.state().parts.front(), token(7));

    // An option is one step too.
    model.setOption(2, 2);
    EXPECT_EQ(model.currentTemplate().counterOption(), 2);
    model.undo();
    EXPECT_EQ(model.currentTemplate().counterOption(), 4);
    // Typed text that cannot stand in a name changes nothing.
    EXPECT_FALSE(model.replace(0, 0, {textPart(u"/"_s)}, false));
}

TEST(TemplateEditorModelTest, StoringAndRemoving) {
    platform::UserDefaults defaults;
    platform::RegisteredDefaults::registerAll(defaults);
    const qsizetype count = RenameTemplate::storedTemplates(defaults).size();
    defaults.setValue(u"templateSelectedIndex"_s, 1);
    const RenameTemplate edited({token(7)}, 1, 1, 2);
    // Save as new while modifying: the modified one stays, the new one is appended and chosen.
    EXPECT_EQ(Model::store(defaults, 1, true, edited), count);
    EXPECT_EQ(RenameTemplate::storedTemplates(defaults).size(), count + 1);
    EXPECT_EQ(defaults.integerForKey(u"templateSelectedIndex"_s), count);
    EXPECT_EQ(RenameTemplate::selectedTemplate(defaults), edited);
    // Saving replaces the chosen one.
    defaults.setValue(u"templateSelectedIndex"_s, 0);
    EXPECT_EQ(Model::store(defaults, 1, false, edited), 0);
    EXPECT_EQ(RenameTemplate::storedTemplates(defaults).size(), count + 1);
    EXPECT_TRUE(Model::removeSelected(defaults));
    EXPECT_EQ(RenameTemplate::storedTemplates(defaults).size(), count);
}

}   // namespace
