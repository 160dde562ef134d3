#pragma once

#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>

#include <cstdint>
#include <optional>
#include <vector>

namespace platform {
class UserDefaults;
}

// A rename template: the ordered parts of a new file name, each literal text or a token (a numbered placeholder
// for a date field, the counter, the folder name, an add-on text or the source file name), with the options of the
// three tokens that have options. Stored as a map {"stringParts": [{"kind": "text" | "graphic", "textId": text or
// token identifier}], "options": {"1.tif", "2.tif", "7.tif": option index}}; the list of templates is the setting
// "renameTemplates_7" (a keyed archive of the list), and "templateSelectedIndex" picks the current one. The editor
// and the name builder both read and write this form.
class RenameTemplate {
public:
    // Token numbers (the identifier of token n is "<n>.tif").
    enum Token : int {
        kYear = 1,   // option 0: two digits; other: four
        kMonth = 2,   // option 0: one character ("1" to "9", "A", "B", "C"); other: two digits
        kDay = 3,
        kHour = 4,
        kMinute = 5,
        kSecond = 6,
        kCounter = 7,   // option i: at least i + 1 digits
        kFolderName = 8,
        kAddOn = 9,   // the first is add-on 1, the second add-on 2, the third and later add-on 3
        kFileName = 10,
    };
    static constexpr int kTokenKinds = 10;
    // The editor writes at most this many parts: twice the token kinds plus one.
    static constexpr int kMaxParts = 2 * kTokenKinds + 1;

    struct Part {
        bool isText = true;
        QString textId;   // the literal text, or the token identifier
        [[nodiscard]] int tokenNumber() const { return RenameTemplate::tokenNumber(textId); }
        bool operator==(const Part&) const = default;
    };

    RenameTemplate() = default;
    RenameTemplate(std::vector<Part> parts, int yearOption, int monthOption, int counterOption);

    // The template of a stored map; none for a value that is no map. Missing options count as 0.
    [[nodiscard]] static std::optional<RenameTemplate> fromVariant(const QVariant& value);
    [[nodiscard]] QVariantMap toVariant() const;

    [[nodiscard]] const std::vector<Part>& parts() const { return m_parts; }
    // The option of a token identifier ("1.tif", "2.tif", "7.tif"); 0 for any other.
    [[nodiscard]] int option(const QString& identifier) const;
    [[nodiscard]] int yearOption() const { return m_yearOption; }
    [[nodiscard]] int monthOption() const { return m_monthOption; }
    [[nodiscard]] int counterOption() const { return m_counterOption; }
    bool operator==(const RenameTemplate&) const = default;

    // "<n>.tif"; and back: the integer value of the identifier without its extension (0 when it has none).
    [[nodiscard]] static QString tokenIdentifier(int token);
    [[nodiscard]] static int tokenNumber(const QString& identifier);
    // The string-table key of a token's label; token 9 by its place among the template's token 9 parts (0-based).
    [[nodiscard]] static QString tokenLabelKey(int token, int addOnPlace = 0);

    // The five default templates, as registered.
    [[nodiscard]] static QVariantList defaultTemplates();
    // The stored list of "renameTemplates_7"; empty when it does not decode.
    [[nodiscard]] static QVariantList storedTemplates(const platform::UserDefaults& defaults);
    static void storeTemplates(platform::UserDefaults& defaults, const QVariantList& templates);
    // The template at "templateSelectedIndex" of the stored list; none when the index lies outside it or the entry
    // is no template.
    [[nodiscard]] static std::optional<RenameTemplate> selectedTemplate(const platform::UserDefaults& defaults);
    // The selected template archived on its own (for the state tray); empty without one.
    [[nodiscard]] static QByteArray currentRenameTemplateData(const platform::UserDefaults& defaults);

    // A template spelled as text, for maintainers' tools: "{n}" is token n, "{n:k}" token n with option k (tokens 1,
    // 2 and 7; unspecified options are those of a new template: 1, 1, 4), anything else is literal text; a bare
    // number 1 to 5 is that default template. None for a malformed spelling.
    [[nodiscard]] static std::optional<RenameTemplate> fromSpelling(const QString& spelling);

    // Orders template maps by their "name" entries as the file browser orders names (case-insensitive, digits as
    // numbers); true when a comes first.
    [[nodiscard]] static bool compareTemplatesByName(const QVariantMap& a, const QVariantMap& b);

private:
    std::vector<Part> m_parts;
    int m_yearOption = 0;
    int m_monthOption = 0;
    int m_counterOption = 0;
};
