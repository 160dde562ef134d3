#include "saving/TemplateEditorModel.h"

#include "platform/UserDefaults.h"
#include "saving/FileNameRule.h"
#include "saving/PrefFilenameFormatter.h"

#include <algorithm>

namespace {

using Part = TemplateEditorModel::Part;

// One character of the template: a text character or a token.
struct Unit {
    bool isToken = false;
    QChar character;
    QString identifier;
};

std::vector<Unit> unitsOf(const std::vector<Part>& parts) {
    std::vector<Unit> units;
    for (const Part& part : parts) {
        if (part.isText) {
            for (QChar c : part.textId) {
                units.push_back({false, c, {}});
            }
        } else {
            units.push_back({true, {}, part.textId});
        }
    }
    return units;
}

std::vector<Part> partsOf(const std::vector<Unit>& units) {
    std::vector<Part> parts;
    for (const Unit& unit : units) {
        if (unit.isToken) {
            parts.push_back({false, unit.identifier});
        } else if (!parts.empty() && parts.back().isText) {
            parts.back().textId += unit.character;
        } else {
            parts.push_back({true, QString(unit.character)});
        }
    }
    return parts;
}

}   // namespace

std::vector<Part> TemplateEditorModel::normalized(const std::vector<Part>& parts) {
    std::vector<Part> merged;
    for (const Part& part : parts) {
        if (part.isText) {
            if (part.textId.isEmpty()) {
                continue;
            }
            if (!merged.empty() && merged.back().isText) {
                merged.back().textId += part.textId;
                continue;
            }
        }
        merged.push_back(part);
    }
    if (merged.size() > static_cast<size_t>(RenameTemplate::kMaxParts)) {
        merged.resize(RenameTemplate::kMaxParts);
    }
    return merged;
}

int TemplateEditorModel::length(const std::vector<Part>& parts) { return static_cast<int>(unitsOf(parts).size()); }

std::vector<Part> TemplateEditorModel::replaced(const std::vector<Part>& parts, int from, int to,
                                                const std::vector<Part>& inserted) {
    std::vector<Unit> units = unitsOf(parts);
    const int size = static_cast<int>(units.size());
    from = std::clamp(from, 0, size);
    to = std::clamp(to, from, size);
    const std::vector<Unit> adding = unitsOf(inserted);
    units.erase(units.begin() + from, units.begin() + to);
    units.insert(units.begin() + from, adding.begin(), adding.end());
    return normalized(partsOf(units));
}

std::vector<Part> TemplateEditorModel::slice(const std::vector<Part>& parts, int from, int to) {
    const std::vector<Unit> units = unitsOf(parts);
    const int size = static_cast<int>(units.size());
    from = std::clamp(from, 0, size);
    to = std::clamp(to, from, size);
    return partsOf(std::vector<Unit>(units.begin() + from, units.begin() + to));
}

std::vector<int> TemplateEditorModel::tokensInUse(const std::vector<Part>& parts) {
    std::vector<int> tokens;
    for (const Part& part : parts) {
        if (!part.isText) {
            tokens.push_back(part.tokenNumber());
        }
    }
    return tokens;
}

QString TemplateEditorModel::labelKeyForPart(const std::vector<Part>& parts, size_t index) {
    int addOnPlace = 0;
    for (size_t i = 0; i < index && i < parts.size(); ++i) {
        addOnPlace += !parts[i].isText && parts[i].tokenNumber() == RenameTemplate::kAddOn ? 1 : 0;
    }
    return RenameTemplate::tokenLabelKey(parts.at(index).tokenNumber(), addOnPlace);
}

std::vector<TemplateEditorModel::PaletteEntry> TemplateEditorModel::palette(const std::vector<int>& inUse) {
    std::vector<PaletteEntry> entries;
    const auto uses = [&inUse](int token) { return static_cast<int>(std::count(inUse.begin(), inUse.end(), token)); };
    for (int token : {1, 2, 3, 4, 5, 6, 7, 8, 10, 9}) {
        const int used = uses(token);
        if (token == RenameTemplate::kAddOn ? used >= kMaxAddOns : used > 0) {
            continue;
        }
        entries.push_back({token, RenameTemplate::tokenLabelKey(token, token == RenameTemplate::kAddOn ? used : 0)});
    }
    return entries;
}

TemplateEditorModel::Status TemplateEditorModel::status(const std::vector<int>& inUse) {
    const auto uses = [&inUse](int token) { return std::find(inUse.begin(), inUse.end(), token) != inUse.end(); };
    bool anyDate = false;
    for (int token = 1; token <= 6; ++token) {
        anyDate = anyDate || uses(token);
    }
    const bool counter = uses(RenameTemplate::kCounter);
    const bool source = uses(RenameTemplate::kFileName);
    if (!anyDate && !counter && !source) {
        return {false, QStringLiteral("templateStatusText1"), StatusLevel::Error};
    }
    if (!counter && !source) {
        return {true, QStringLiteral("templateStatusText2"), StatusLevel::Warning};
    }
    return {};
}

std::vector<Part> TemplateEditorModel::filteredInsert(const std::vector<Part>& inserted,
                                                      const std::vector<int>& inUse) {
    std::vector<int> used = inUse;
    std::vector<Part> admitted;
    for (const Part& part : inserted) {
        if (part.isText) {
            if (admitsTypedText(part.textId)) {
                admitted.push_back(part);
            }
            continue;
        }
        const int token = part.tokenNumber();
        if (token < 1 || token > RenameTemplate::kTokenKinds) {
            continue;
        }
        const auto count = std::count(used.begin(), used.end(), token);
        if (token == RenameTemplate::kAddOn ? count >= kMaxAddOns : count > 0) {
            continue;
        }
        used.push_back(token);
        admitted.push_back({false, RenameTemplate::tokenIdentifier(token)});
    }
    return admitted;
}

bool TemplateEditorModel::admitsTypedText(const QString& text) {
    return text.isEmpty() || (PrefFilenameFormatter::isPartialStringValid(text) && FileNameRule::isAllowedInName(text));
}

void TemplateEditorModel::open(const std::optional<RenameTemplate>& renameTemplate) {
    State state;
    if (renameTemplate) {
        state.parts = normalized(renameTemplate->parts());
        state.options = {renameTemplate->yearOption(), renameTemplate->monthOption(), renameTemplate->counterOption()};
    }
    state.selectionStart = state.selectionEnd = length(state.parts);
    m_history = {state};
    m_position = 0;
}

void TemplateEditorModel::apply(State next) {
    next.parts = normalized(next.parts);
    const int size = length(next.parts);
    next.selectionStart = std::clamp(next.selectionStart, 0, size);
    next.selectionEnd = std::clamp(next.selectionEnd, next.selectionStart, size);
    if (next.parts == state().parts && next.options == state().options) {
        m_history[m_position].selectionStart = next.selectionStart;
        m_history[m_position].selectionEnd = next.selectionEnd;
        return;
    }
    m_history.resize(m_position + 1);
    m_history.push_back(std::move(next));
    ++m_position;
}

bool TemplateEditorModel::replace(int from, int to, const std::vector<Part>& parts, bool asInsert) {
    std::vector<Part> inserted = parts;
    if (asInsert) {
        // What leaves the template frees its tokens for the insert.
        const std::vector<Part> kept = replaced(state().parts, from, to, {});
        inserted = filteredInsert(parts, tokensInUse(kept));
    } else {
        for (const Part& part : parts) {
            if (part.isText && !admitsTypedText(part.textId)) {
                return false;
            }
        }
    }
    State next = state();
    next.parts = replaced(state().parts, from, to, inserted);
    next.selectionStart = next.selectionEnd = std::min(from, to) + length(inserted);
    const State before = state();
    apply(std::move(next));
    return !(state() == before);
}

bool TemplateEditorModel::move(int from, int to, int position) {
    if (from >= to || (position >= from && position <= to)) {
        return false;
    }
    const std::vector<Part> moving = slice(state().parts, from, to);
    std::vector<Part> without = replaced(state().parts, from, to, {});
    const int at = position > to ? position - (to - from) : position;
    State next = state();
    next.parts = replaced(without, at, at, moving);
    next.selectionStart = at;
    next.selectionEnd = at + (to - from);
    apply(std::move(next));
    return true;
}

void TemplateEditorModel::setOption(int which, int option) {
    if (which < 0 || which > 2) {
        return;
    }
    State next = state();
    next.options[static_cast<size_t>(which)] = option;
    apply(std::move(next));
}

void TemplateEditorModel::undo() {
    if (canUndo()) {
        --m_position;
    }
}

void TemplateEditorModel::redo() {
    if (canRedo()) {
        ++m_position;
    }
}

void TemplateEditorModel::clearUndo() {
    m_history = {state()};
    m_position = 0;
}

RenameTemplate TemplateEditorModel::currentTemplate() const {
    return RenameTemplate(state().parts, state().options[0], state().options[1], state().options[2]);
}

int TemplateEditorModel::store(platform::UserDefaults& defaults, int sheetType, bool saveAsNew,
                               const RenameTemplate& renameTemplate) {
    QVariantList templates = RenameTemplate::storedTemplates(defaults);
    const QString selectedKey = QStringLiteral("templateSelectedIndex");
    const int64_t selected = defaults.integerForKey(selectedKey);
    int index = 0;
    if (sheetType == 1 && !saveAsNew && selected >= 0 && selected < templates.size()) {
        templates[static_cast<qsizetype>(selected)] = renameTemplate.toVariant();
        index = static_cast<int>(selected);
    } else {
        templates.append(renameTemplate.toVariant());
        index = static_cast<int>(templates.size() - 1);
    }
    RenameTemplate::storeTemplates(defaults, templates);
    defaults.setValue(selectedKey, index);
    return index;
}

bool TemplateEditorModel::removeSelected(platform::UserDefaults& defaults) {
    QVariantList templates = RenameTemplate::storedTemplates(defaults);
    const int64_t selected = defaults.integerForKey(QStringLiteral("templateSelectedIndex"));
    if (templates.size() < 2 || selected < 0 || selected >= templates.size()) {
        return false;
    }
    templates.removeAt(static_cast<qsizetype>(selected));
    RenameTemplate::storeTemplates(defaults, templates);
    return true;
}
