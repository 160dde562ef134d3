#include "saving/ActionErrors.h"

#include "folders/MySingleFolder.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemVerification.h"
#include "media/item/ItemChangeStates.h"
#include "platform/Localized.h"
#include "saving/TrashWording.h"

#include <QtCore/QLocale>
#include <QtCore/QSet>

#include <utility>

namespace {

// The group of an item: its main item and the partner, if any.
struct Group {
    MySinglePic* main = nullptr;
    MySinglePic* partner = nullptr;
};

Group groupOf(MySinglePic& pic) {
    if (MySinglePic* dependent = pic.bundleDependentImage()) {
        return {&pic, dependent};
    }
    if (MySinglePic* master = pic.bundleMasterImage()) {
        return {master, &pic};
    }
    return {&pic, nullptr};
}

bool isGrouped(const MySinglePic& pic) { return pic.bundleDependentImage() || pic.bundleMasterImage(); }

// The path with its extension replaced (a path without one gets the extension appended).
QString withExtension(const QString& path, const QString& extension) {
    const qsizetype slash = path.lastIndexOf(u'/');
    const qsizetype dot = path.lastIndexOf(u'.');
    const QString base = dot > slash + 1 ? path.left(dot) : path;
    return base + u'.' + extension;
}

QString count(int64_t n) { return QLocale().toString(static_cast<qlonglong>(n)); }

}   // namespace

void ActionErrors::addErrorID(ActionErrorId id, MySinglePic& pic, const QString& extension) {
    if (!actionErrorId::isValidNumber(actionErrorId::number(id))) {
        return;
    }
    std::lock_guard lock(m_mutex);
    if (id == ActionErrorId::TrashFailed) {
        m_lists[id].emplace_back(&pic);
        return;
    }
    const Group group = groupOf(pic);
    const auto anyOfGroup = [&group](auto&& test) {
        return test(*group.main) || (group.partner && test(*group.partner));
    };
    if (actionErrorId::isRenameKind(id)) {
        if (!anyOfGroup([](const MySinglePic& p) { return p.hasRenameError() != 0; })) {
            if (MediaFolder* folder = group.main->spSingleRealFolder()) {
                folder->addRenameError();
            }
        }
        const int32_t mark = id == ActionErrorId::MovedUnderNewName ? 2 : 1;
        group.main->setHasRenameError(mark);
        if (group.partner) {
            group.partner->setHasRenameError(mark);
        }
    } else if (actionErrorId::isSaveKind(id)) {
        if (!anyOfGroup([](const MySinglePic& p) { return p.changeStates().hasSaveError(); })) {
            if (auto* folder = singleFolderOf(group.main->spSingleRealFolder())) {
                folder->addSaveError();
            }
        }
    } else if (!extension.isEmpty() && actionErrorId::takesExtension(id)) {
        m_lists[id].emplace_back(withExtension(pic.spPath(), extension));
        return;
    } else if (id == ActionErrorId::SidecarMissing) {
        m_lists[id].emplace_back(pic.spXMPPath());
        return;
    }
    if (group.main->verification().bundleUnchangedState() == MySinglePic::FileState::Outdated) {
        id = actionErrorId::ofOldState(id);
    }
    m_lists[id].emplace_back(&pic);
}

void ActionErrors::addErrorID(ActionErrorId id, const QString& path) {
    if (!actionErrorId::isValidNumber(actionErrorId::number(id))) {
        return;
    }
    std::lock_guard lock(m_mutex);
    m_lists[id].emplace_back(path);
}

void ActionErrors::addReason(const QString& text) {
    std::lock_guard lock(m_mutex);
    if (!text.isEmpty() && !m_reasons.contains(text)) {
        m_reasons.append(text);
    }
}

QStringList ActionErrors::takeReasons() {
    std::lock_guard lock(m_mutex);
    return std::exchange(m_reasons, {});
}

int32_t ActionErrors::actionErrorsToShow() const {
    std::lock_guard lock(m_mutex);
    return actionErrorsToShowInList(m_lists);
}

int32_t ActionErrors::actionErrorsToShowInList(const Lists& lists) {
    int64_t total = 0;
    for (const auto& list : lists) {
        total += static_cast<int64_t>(list.size());
    }
    return static_cast<int32_t>(total);
}

ActionErrors::Lists ActionErrors::lists() const {
    std::lock_guard lock(m_mutex);
    return m_lists;
}

ActionErrors::Lists ActionErrors::takeAll() {
    std::lock_guard lock(m_mutex);
    Lists taken;
    std::swap(taken, m_lists);
    return taken;
}

ActionErrors::Sections ActionErrors::sections(const Lists& lists) {
    Sections shown;
    for (int64_t n = 0; n < actionErrorId::count; ++n) {
        const ActionErrorId id = actionErrorId::fromNumber(n);
        if (!lists[id].empty()) {
            shown.emplace_back(id, lists[id]);
        }
    }
    return shown;
}

ActionErrors::Sections ActionErrors::importSections(const std::array<std::vector<Entry>, 3>& lists) {
    constexpr ActionErrorId kIds[] = {ActionErrorId::ImportFirstList, ActionErrorId::ImportSidecarAmbiguous,
                                      ActionErrorId::ImportSidecarOrphan};
    Sections shown;
    for (size_t i = 0; i < lists.size(); ++i) {
        if (!lists[i].empty()) {
            shown.emplace_back(kIds[i], lists[i]);
        }
    }
    return shown;
}

QString ActionErrors::errorMessageInfoWithErrors(int64_t errorCount, int64_t itemCount) {
    const QString front =
        errorCount == 1
            ? platform::localized(QStringLiteral("errorPanelInformativeText_front_single"))
            : platform::localized(QStringLiteral("errorPanelInformativeText_front_multi")).arg(count(errorCount));
    if (itemCount == 0) {
        return front + u'.';
    }
    const QString back =
        itemCount == 1
            ? platform::localized(QStringLiteral("errorPanelInformativeText_back_single"))
            : platform::localized(QStringLiteral("errorPanelInformativeText_back_multi")).arg(count(itemCount));
    return front + u' ' + back;
}

QString ActionErrors::descriptionText(ActionErrorId id) {
    const QString key = QStringLiteral("errorPanelDescriptionText_ID%1").arg(actionErrorId::number(id));
    return id == ActionErrorId::TrashFailed ? TrashWording::localizedTrashStringForKey(key) : platform::localized(key);
}

QString ActionErrors::pathOf(const Entry& entry) {
    if (const auto* pic = std::get_if<MySinglePic*>(&entry)) {
        return (*pic)->spPath();
    }
    return std::get<QString>(entry);
}

std::optional<ActionErrors::Alert> ActionErrors::alertFor(const Sections& sections, int64_t givenCount,
                                                          int64_t driverErrorCount, const QString& driverSummary,
                                                          const QString& dateText, const QStringList& reasons) {
    int64_t entries = 0;
    QSet<const MySinglePic*> items;
    QSet<QString> paths;
    for (const auto& [id, list] : sections) {
        entries += static_cast<int64_t>(list.size());
        for (const Entry& entry : list) {
            if (const auto* pic = std::get_if<MySinglePic*>(&entry)) {
                items.insert(*pic);
            } else {
                paths.insert(std::get<QString>(entry));
            }
        }
    }
    Alert alert;
    alert.errorCount = givenCount + driverErrorCount;
    if (alert.errorCount == 0) {
        alert.errorCount = entries;
        if (alert.errorCount == 0) {
            return std::nullopt;
        }
    }
    alert.itemCount = items.size() + paths.size();
    const QString summary = errorMessageInfoWithErrors(alert.errorCount, alert.itemCount);
    alert.informative = reasons.isEmpty() ? summary : summary + QStringLiteral("\n\n") + reasons.join(u'\n');

    QString text = QStringLiteral("%1 - %2\n").arg(dateText, summary);
    for (const QString& reason : reasons) {
        text += reason + u'\n';
    }
    for (const auto& [id, list] : sections) {
        text += u'\n' + descriptionText(id) + QStringLiteral("\n\n");
        bool hasGroup = false;
        for (const Entry& entry : list) {
            text += u'\t' + pathOf(entry) + u'\n';
            if (const auto* pic = std::get_if<MySinglePic*>(&entry)) {
                hasGroup = hasGroup || isGrouped(**pic);
            }
        }
        if (hasGroup && actionErrorId::showsGroupNote(id)) {
            text += QStringLiteral("\n(%1)\n")
                        .arg(platform::localized(QStringLiteral("errorPanelDescriptionText_bundleAddOn")));
        }
    }
    if (driverErrorCount > 0) {
        text += u'\n' + driverSummary;
    }
    text += u'\n';
    alert.fullText = text;
    return alert;
}
