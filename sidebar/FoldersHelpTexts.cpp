#include "sidebar/FoldersHelpTexts.h"

#include "platform/Localized.h"
#include "platform/UserDefaults.h"

namespace sidebar {

namespace {

const QString kPreventKey = QStringLiteral("folderUIPreventHelpText");

QString countKey(int option) { return QStringLiteral("folderUIOption%1UseCount").arg(option); }

}   // namespace

FoldersHelpTexts::FoldersHelpTexts(platform::UserDefaults& defaults)
    : m_defaults(defaults), m_needsHelpText(!defaults.boolForKey(kPreventKey)) {}

void FoldersHelpTexts::refreshCanUseValues(const std::vector<LoadedFolder>& loaded,
                                           const std::function<bool()>& focusScrollingHelps) {
    m_needsHelpText = !m_defaults.boolForKey(kPreventKey);
    if (!m_needsHelpText) {
        return;
    }
    bool sameKind = false;
    int withMedia = 0;
    for (size_t i = 0; i < loaded.size() && !(sameKind && withMedia >= 2); ++i) {
        withMedia += loaded[i].hasMedia ? 1 : 0;
        for (size_t j = 0; j < i && !sameKind; ++j) {
            sameKind =
                loaded[i].exifIgnored == loaded[j].exifIgnored && loaded[i].shiftedAsWhole == loaded[j].shiftedAsWhole;
        }
    }
    m_canUseMulti = sameKind;
    m_canUseFocus = withMedia >= 2 && focusScrollingHelps && focusScrollingHelps();
}

bool FoldersHelpTexts::canUseMultiSelection() const {
    return m_canUseMulti && m_defaults.integerForKey(countKey(1)) < kUsesToLearn;
}

bool FoldersHelpTexts::canUseFocusScrolling() const {
    return m_canUseFocus && m_defaults.integerForKey(countKey(2)) < kUsesToLearn;
}

QString FoldersHelpTexts::hintText() const {
    QString text;
    if (canUseMultiSelection()) {
        text += platform::localized(QStringLiteral("folderSelect_helpText1a"));
    }
    if (canUseFocusScrolling()) {
        text += platform::localized(QStringLiteral("folderSelect_helpText1b"));
    }
    return text + platform::localized(QStringLiteral("folderSelect_helpText2"));
}

bool FoldersHelpTexts::usedOption(int option) {
    if (option == 1) {
        if (!m_needsHelpText || !m_canUseMulti || m_preventCounting1) {
            return false;
        }
        m_preventCounting1 = true;
    } else if (option == 2) {
        if (!m_needsHelpText || !m_canUseFocus || m_preventCounting2) {
            return false;
        }
        m_preventCounting2 = true;
    } else {
        return false;
    }
    const qint64 count = m_defaults.integerForKey(countKey(option));
    bool reached = false;
    if (count < kUsesToLearn) {
        m_defaults.setValue(countKey(option), count + 1);
        reached = count + 1 == kUsesToLearn;
    }
    if (m_defaults.integerForKey(countKey(1)) >= kUsesToLearn &&
        m_defaults.integerForKey(countKey(2)) >= kUsesToLearn) {
        m_needsHelpText = false;
        m_defaults.setValue(kPreventKey, true);
        return true;
    }
    return reached;
}

}   // namespace sidebar
