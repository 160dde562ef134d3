#pragma once

#include "saving/FileNameBuilder.h"
#include "saving/RenameTemplate.h"

#include <QtCore/QVariantList>

#include <memory>
#include <vector>

class AppHub;
class MySingleFolder;
class MySinglePic;

namespace platform {
class UserDefaults;
}

// The template chooser's menu: every stored rename template shown as the name it gives a sample file, made unique
// with " (2)", " (3)" ... in the order of the stored list, sorted as the file browser sorts names, after a placeholder
// entry ("-", template index -1). The chosen entry's place is kept in "sortedTemplatesSelectedIndex" as that place
// minus one; "templateSelectedIndex" holds the chosen template's place in the stored list.
class TemplateMenu {
public:
    struct Entry {
        QString name;
        FileNameBuilder::AttributedName aName;
        int tempIndex = -1;
    };

    // The sample file the menu names stand for: "<file name>.jpg" in "<folder name>", dated 2013-10-02 01:12:43 UTC.
    // The sample folder and item are made for the hub.
    explicit TemplateMenu(AppHub& hub);
    ~TemplateMenu();

    // The sample name of one template: counter 1, add-ons shown as their labels, the suffix settings of the defaults.
    [[nodiscard]] FileNameBuilder::AttributedName sampleName(const std::optional<RenameTemplate>& renameTemplate,
                                                             const platform::UserDefaults& defaults) const;
    // updateTemplatePopup: the entries of the stored templates.
    void update(const platform::UserDefaults& defaults);
    [[nodiscard]] const std::vector<Entry>& entries() const { return m_entries; }
    // The entries of templates whose sample names are given (stored order); the placeholder first.
    [[nodiscard]] static std::vector<Entry> entriesForNames(const std::vector<FileNameBuilder::AttributedName>& names);

    [[nodiscard]] static int sortedTemplatesSelectedIndex(const platform::UserDefaults& defaults);
    static void setSortedTemplatesSelectedIndex(platform::UserDefaults& defaults, int index);
    // The entry of the stored "templateSelectedIndex"; -1 when none matches.
    [[nodiscard]] int indexOfSelectedTemplate(const platform::UserDefaults& defaults) const;
    // Choosing an entry: its template becomes the selected one. False for the placeholder or an index outside.
    bool choose(platform::UserDefaults& defaults, int sortedIndex) const;

    [[nodiscard]] const MySinglePic& samplePic() const { return *m_samplePic; }

private:
    std::unique_ptr<MySingleFolder> m_sampleFolder;
    std::unique_ptr<MySinglePic> m_samplePic;
    std::vector<Entry> m_entries;
};
