#include "saving/TextModRowsModel.h"

#include "platform/UserDefaults.h"
#include "saving/TextModifications.h"

#include <QtCore/QMimeData>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class TextModRowsModelTest : public ::testing::Test {
protected:
    TextModRowsModelTest() {
        modifications.loadTemplates();
        model.load(TextModifications::kFileTag);
    }
    // The ids of the rows, with each ChangeCase row's case value, so rows of one kind can be told apart.
    QStringList order() const {
        QStringList ids;
        for (const QVariant& row : model.rows()) {
            ids.append(row.toMap().value(u"id"_s).toString());
        }
        return ids;
    }
    platform::UserDefaults defaults;
    TextModifications modifications{defaults};
    TextModRowsModel model{modifications};
};

TEST_F(TextModRowsModelTest, RowsMoveToTheDropPlace) {
    // The default list: CharCount, UpToString, ReplaceWith, ChangeCase; the first three are r0, r1, r2.
    const QStringList start = order();
    ASSERT_EQ(start.size(), 4);
    ASSERT_TRUE(model.moveRowTo(0, 3));
    EXPECT_EQ(order(), (QStringList{start[1], start[2], start[0], start[3]}));
    model.load(TextModifications::kFileTag);   // the stored list comes back in the new order
    EXPECT_EQ(order(), (QStringList{start[1], start[2], start[0], start[3]}));
    ASSERT_TRUE(model.moveRowTo(2, 0));
    EXPECT_EQ(order(), (QStringList{start[0], start[1], start[2], start[3]}));
    EXPECT_FALSE(model.moveRowTo(1, 2));   // onto its own place

    // Through drag and drop: between rows only.
    std::unique_ptr<QMimeData> dragged(model.mimeData({model.index(0, 0)}));
    EXPECT_FALSE(model.canDropMimeData(dragged.get(), Qt::MoveAction, -1, -1, model.index(1, 0)));
    EXPECT_TRUE(model.canDropMimeData(dragged.get(), Qt::MoveAction, 3, 0, {}));
    model.dropMimeData(dragged.get(), Qt::MoveAction, 3, 0, {});
    EXPECT_EQ(order(), (QStringList{start[1], start[2], start[0], start[3]}));
}

TEST_F(TextModRowsModelTest, EditingAChosenTemplatesRowsKeepsTheTemplate) {
    model.addRow(3);   // an enabled ChangeCase row
    model.saveAsTemplate(u"Upper"_s);
    const int templateTag = model.selectedTemplateTag();
    ASSERT_GT(templateTag, 0);
    const QVariantList templateRows = model.rows();
    const int last = static_cast<int>(model.rows().size()) - 1;

    model.setSetting(last, u"value"_s, 2);
    EXPECT_EQ(model.selectedTemplateTag(), TextModRowsModel::kChangedSettings);
    EXPECT_EQ(modifications.allSources().front().toMap().value(u"rows"_s).toList(), templateRows);   // unchanged
    model.setSetting(last, u"value"_s, 0);
    EXPECT_EQ(model.selectedTemplateTag(), templateTag);   // equal rows: the template again

    ASSERT_EQ(model.templateEntries().size(), 1U);
    EXPECT_EQ(model.templateEntries().front().name, u"Upper"_s);
    model.deleteChosenTemplate();
    EXPECT_TRUE(model.templateEntries().empty());
    EXPECT_EQ(model.selectedTemplateTag(), TextModRowsModel::kChangedSettings);
    model.chooseTemplate(TextModRowsModel::kNoTemplate);
    EXPECT_EQ(model.rows(), TextModifications::defaultSource());
}

// Renaming a template keeps its number, so the other name part that uses it keeps it too; a deleted template's name is
// offered for the rows that stay; deleting and clearing goes back to the default list.
TEST_F(TextModRowsModelTest, RenamingKeepsTheTemplateForEveryNamePartAndDeletingOffersItsName) {
    model.addRow(3);
    model.saveAsTemplate(u"Upper"_s);
    const int number = model.selectedTemplateTag();
    ASSERT_GT(number, 0);
    TextModRowsModel folder{modifications};
    folder.load(TextModifications::kFolderTag);
    folder.chooseTemplate(number);
    const QVariantList rows = model.rows();

    EXPECT_EQ(model.proposedTemplateName(), u"Upper"_s);
    model.saveAsTemplate(u"Capitals"_s);
    EXPECT_EQ(model.selectedTemplateTag(), number);
    EXPECT_EQ(model.templateEntries(), (std::vector<TextModRowsModel::TemplateEntry>{{u"Capitals"_s, number}}));
    EXPECT_EQ(folder.load(TextModifications::kFolderTag), number);
    EXPECT_EQ(folder.rows(), rows);

    model.deleteChosenTemplate();
    EXPECT_EQ(model.selectedTemplateTag(), TextModRowsModel::kChangedSettings);
    EXPECT_EQ(model.rows(), rows);
    EXPECT_EQ(model.proposedTemplateName(), u"Capitals"_s);
    model.saveAsTemplate(model.proposedTemplateName());
    const int again = model.selectedTemplateTag();
    ASSERT_GT(again, 0);
    EXPECT_EQ(model.templateEntries(), (std::vector<TextModRowsModel::TemplateEntry>{{u"Capitals"_s, again}}));

    model.deleteChosenTemplateAndClear();
    EXPECT_EQ(model.selectedTemplateTag(), TextModRowsModel::kNoTemplate);
    EXPECT_EQ(model.rows(), TextModifications::defaultSource());
    EXPECT_TRUE(model.templateEntries().empty());
    EXPECT_TRUE(model.proposedTemplateName().isEmpty());
}

TEST(TextModPopoverHeightTest, RowsAndCap) {
    EXPECT_EQ(TextModRowsModel::popoverHeight(200, 100, 0, 800).height, 100 + 27 + 20);
    EXPECT_EQ(TextModRowsModel::popoverHeight(200, 100, 4, 800).height, 100 + 108 + 20);
    const TextModRowsModel::Height capped = TextModRowsModel::popoverHeight(200, 100, 40, 600);
    EXPECT_EQ(capped.height, 600);
    EXPECT_TRUE(capped.scroller);
    EXPECT_FALSE(TextModRowsModel::popoverHeight(200, 100, 4, 800).scroller);
}

}   // namespace
