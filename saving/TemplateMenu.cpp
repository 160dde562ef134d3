#include "saving/TemplateMenu.h"

#include "folders/MySingleFolder.h"
#include "media/item/MySinglePic.h"
#include "platform/Date.h"
#include "platform/Localized.h"
#include "platform/LocalizedStandardCompare.h"
#include "platform/UserDefaults.h"
#include "saving/RenamePhase.h"

#include <QtCore/QDir>

#include <algorithm>

namespace {

const QString kSorted = QStringLiteral("sortedTemplatesSelectedIndex");
const QString kSelected = QStringLiteral("templateSelectedIndex");

// An add-on's label without its brackets ("<Add-on>" gives "Add-on").
QString withoutBrackets(QString label) {
    if (label.startsWith(u'<') && label.endsWith(u'>') && label.size() >= 2) {
        label = label.mid(1, label.size() - 2);
    }
    return label;
}

}   // namespace

TemplateMenu::TemplateMenu(AppHub& hub) {
    const QString folderName = platform::localized(QStringLiteral("templateName_foldername"));
    m_sampleFolder = std::make_unique<MySingleFolder>(hub, QDir::rootPath() + folderName, true);
    // 2013-10-02 01:12:43 UTC.
    const platform::Date date = platform::Date::fromSecondsSince1970(1380676363.0);
    m_samplePic = std::make_unique<MySinglePic>(
        platform::localized(QStringLiteral("templateName_filename")) + QStringLiteral(".jpg"), *m_sampleFolder,
        DateSource::ExifOriginal, platform::OptionalDate(date));
    m_samplePic->setSpNameAtImport(m_samplePic->spName());
}

TemplateMenu::~TemplateMenu() = default;

FileNameBuilder::AttributedName TemplateMenu::sampleName(const std::optional<RenameTemplate>& renameTemplate,
                                                         const platform::UserDefaults& defaults) const {
    const RenamePhase::NameSettings settings = RenamePhase::NameSettings::read(defaults);
    FileNameBuilder::Options options = settings.builderOptions(false, {});
    options.sheetMode = FileNameBuilder::SheetMode::TemplateMenu;
    const std::array<QString, 3> addOns{
        withoutBrackets(platform::localized(QStringLiteral("renameStringPartGraphic_9"))),
        withoutBrackets(platform::localized(QStringLiteral("renameStringPartGraphic_9b"))),
        withoutBrackets(platform::localized(QStringLiteral("renameStringPartGraphic_9c")))};
    return FileNameBuilder::attributedNameStringForPic(*m_samplePic, 1, renameTemplate, addOns, options);
}

std::vector<TemplateMenu::Entry> TemplateMenu::entriesForNames(
    const std::vector<FileNameBuilder::AttributedName>& names) {
    std::vector<Entry> entries;
    QSet<QString> taken;
    for (size_t i = 0; i < names.size(); ++i) {
        const QString base = names[i].isEmptyName ? QStringLiteral("_") : names[i].text();
        QString suffix;
        for (int n = 2; taken.contains(base + suffix); ++n) {
            suffix = QStringLiteral(" (%1)").arg(n);
        }
        Entry entry;
        entry.name = base + suffix;
        entry.aName = names[i];
        if (!suffix.isEmpty()) {
            FileNameBuilder::Span span;
            span.text = suffix;
            span.tag = -1;
            span.style = FileNameBuilder::Span::Style::MenuToken;
            entry.aName.spans.push_back(span);
        }
        entry.tempIndex = static_cast<int>(i);
        taken.insert(entry.name);
        entries.push_back(std::move(entry));
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return platform::localizedStandardCompare(a.name, b.name) < 0;
    });
    Entry placeholder;
    placeholder.name = QStringLiteral("-");
    placeholder.tempIndex = -1;
    entries.insert(entries.begin(), placeholder);
    return entries;
}

void TemplateMenu::update(const platform::UserDefaults& defaults) {
    std::vector<FileNameBuilder::AttributedName> names;
    for (const QVariant& stored : RenameTemplate::storedTemplates(defaults)) {
        names.push_back(sampleName(RenameTemplate::fromVariant(stored), defaults));
    }
    m_entries = entriesForNames(names);
}

int TemplateMenu::sortedTemplatesSelectedIndex(const platform::UserDefaults& defaults) {
    return static_cast<int>(defaults.integerForKey(kSorted)) + 1;
}

void TemplateMenu::setSortedTemplatesSelectedIndex(platform::UserDefaults& defaults, int index) {
    defaults.setValue(kSorted, index - 1);
}

int TemplateMenu::indexOfSelectedTemplate(const platform::UserDefaults& defaults) const {
    const int64_t selected = defaults.integerForKey(kSelected);
    for (size_t i = 1; i < m_entries.size(); ++i) {
        if (m_entries[i].tempIndex == selected) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool TemplateMenu::choose(platform::UserDefaults& defaults, int sortedIndex) const {
    if (sortedIndex <= 0 || static_cast<size_t>(sortedIndex) >= m_entries.size()) {
        return false;
    }
    setSortedTemplatesSelectedIndex(defaults, sortedIndex);
    defaults.setValue(kSelected, m_entries[static_cast<size_t>(sortedIndex)].tempIndex);
    return true;
}
