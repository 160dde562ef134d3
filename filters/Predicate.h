#pragma once

#include "platform/Date.h"
#include "timeline/source/ShownSource.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class MySinglePic;

// The media values a filter predicate may test: a fixed list of getters of the media item, nothing else. A key that
// is not in this list makes a predicate text invalid, so no text from a file or the settings ever names anything
// else of an item.
enum class PredicateKey : uint8_t {
    SpName,   // "spName": the file name
    SpDisplayName,   // "spDisplayName": the name as shown
    PivMakeModel,   // "pivMakeModel": camera make and model (the editor's form)
    FilterPivMakeModel,   // "filter_pivMakeModel": the same, none when shorter than 2 characters
    FilterPivMakeModelLens,   // "filter_pivMakeModelLens"
    FolderName,   // "spSingleRealFolder.sfFolder": the name of the item's folder
    FilterDateTimeModified,   // "filter_dateTimeModified": the new date, none when its metadata is ignored
    FilterRating,   // "filter_rating": 1 keeper, 0 neutral, -1 rejected
    FilterMediaType,   // "filter_mediaType"
    FilterDataSource,   // "filter_dataSource"
    FilterMiscState,   // "filter_miscState": the editor's state row (0 to 7); never evaluated
    FilterMiscState0,   // "filter_miscState_0" to "filter_miscState_7": 1 or 0
    FilterMiscState1,
    FilterMiscState2,
    FilterMiscState3,
    FilterMiscState4,
    FilterMiscState5,
    FilterMiscState6,
    FilterMiscState7,
};

enum class PredicateKeyKind : uint8_t { Text, Date, Number };

// The key's name as predicate texts write it, its kind, and whether an item can be tested on it.
struct PredicateKeyInfo {
    PredicateKey key;
    const char* name;
    PredicateKeyKind kind;
    bool evaluable;
};

// Comparison operators; the first seven carry the codes that stored templates and states keep (the date row's
// meanings depend on them).
enum class PredicateOperator : uint8_t {
    Less = 0,
    LessOrEqual = 1,
    Greater = 2,
    GreaterOrEqual = 3,
    Equal = 4,
    NotEqual = 5,
    Matches = 6,
    BeginsWith = 8,
    EndsWith = 9,
    Contains = 99,
};

// A value a comparison tests against, or the value an item gives for a key.
struct PredicateValue {
    enum class Kind : uint8_t { Nil, Text, Number, Date };
    Kind kind = Kind::Nil;
    QString text;
    double number = 0.0;   // a number, or a date as seconds since 2001-01-01 00:00 UTC (the format's reference)

    // Seconds between 1970-01-01 and 2001-01-01.
    static constexpr double kReferenceDateOffset = 978307200.0;

    static PredicateValue nil() { return {}; }
    static PredicateValue ofText(QString value) { return {Kind::Text, std::move(value), 0.0}; }
    static PredicateValue ofNumber(double value) { return {Kind::Number, {}, value}; }
    static PredicateValue ofDate(platform::Date date) {
        return {Kind::Date, {}, date.secondsSince1970() - kReferenceDateOffset};
    }
    [[nodiscard]] platform::Date date() const {
        return platform::Date::fromSecondsSince1970(number + kReferenceDateOffset);
    }
    bool operator==(const PredicateValue& other) const;
};

// What a predicate is evaluated on: the value of each evaluable key. The media item's subject reads its getters;
// tests give small tables.
class PredicateSubject {
public:
    virtual ~PredicateSubject() = default;
    [[nodiscard]] virtual PredicateValue value(PredicateKey key) const = 0;
    // The item itself, for membership in a set; none when the subject is not a media item.
    [[nodiscard]] virtual const MySinglePic* item() const = 0;
};

// A filter predicate: AND, OR and NOT compounds over comparisons "KEY OP[cd] VALUE", and, only when built at run
// time, membership of the item in a set ("SELF IN set"), which no text can express.
//
// Text form (the format): keys from the list above; operators ==, !=, <, <=, >, >=, MATCHES, CONTAINS, BEGINSWITH,
// ENDSWITH (also =, <>, =<, =>, and keywords in any case), each optionally followed by [c], [d] or [cd];
// values: "double-quoted" or 'single-quoted' texts with \\ \" \' \n \t escapes, numbers, nil, and dates written
// CAST(seconds since 2001-01-01, "NSDate"). Compounds: AND (&&), OR (||), NOT (!), parentheses; NOT binds
// tightest, then AND, then OR. Printing is canonical: `KEY OP[opts] VALUE`, the subpredicates of a compound of two
// or more each in parentheses, "NOT (x)"; parse(format()) gives the same predicate back.
//
// Evaluation: a test against an item that has no value for the key fails, except `== nil` and `!= nil`; [c] ignores
// case, [d] diacritics; numbers compare by value, dates by instant; options on number and date tests are ignored.
class Predicate {
public:
    enum class Type : uint8_t { And, Or, Not, Comparison, Membership };

    // Limits on text from outside: longer or deeper input is refused, not parsed.
    static constexpr qsizetype kMaxFormatLength = 64 * 1024;
    static constexpr int kMaxDepth = 64;
    static constexpr int kMaxSubpredicates = 1024;
    // The longest text value: the filter editor's text fields take no more, and a format with a longer one is refused.
    static constexpr qsizetype kMaxTextValueLength = 1000;

    static Predicate comparison(PredicateKey key, PredicateOperator op, PredicateValue value,
                                bool caseInsensitive = false, bool diacriticInsensitive = false);
    static Predicate compound(Type type, std::vector<Predicate> subpredicates);
    static Predicate andOf(std::vector<Predicate> subpredicates) {
        return compound(Type::And, std::move(subpredicates));
    }
    static Predicate membership(std::shared_ptr<const PicSet> set);

    // The predicate of a format text; none when the text is not one (unknown key, wrong value kind, too long ...).
    [[nodiscard]] static std::optional<Predicate> parse(QStringView format);
    [[nodiscard]] QString format() const;

    // The stored form: {"compound": "AND" | "OR" | "NOT", "subpredicates": [format texts of comparisons, or nested
    // stored forms]}. A comparison alone is stored as its format text. fromTree refuses anything else.
    [[nodiscard]] static std::optional<Predicate> fromTree(const QVariant& tree);
    [[nodiscard]] QVariant toTree() const;

    // The item's value of each key is read once, and its text folded once for each option set, however many
    // comparisons test it. Reads the predicate only: one predicate may be evaluated on several threads at once.
    [[nodiscard]] bool evaluate(const PredicateSubject& subject) const;

    [[nodiscard]] Type type() const { return m_type; }
    [[nodiscard]] bool isCompound() const { return m_type == Type::And || m_type == Type::Or || m_type == Type::Not; }
    [[nodiscard]] const std::vector<Predicate>& subpredicates() const { return m_subpredicates; }
    [[nodiscard]] PredicateKey key() const { return m_key; }
    [[nodiscard]] PredicateOperator op() const { return m_op; }
    [[nodiscard]] const PredicateValue& value() const { return m_value; }
    [[nodiscard]] bool isCaseInsensitive() const { return m_caseInsensitive; }
    [[nodiscard]] bool isDiacriticInsensitive() const { return m_diacriticInsensitive; }

    bool operator==(const Predicate& other) const;

    // Whether a comparison of the key with this operator and value is one the format admits.
    [[nodiscard]] static bool admits(PredicateKey key, PredicateOperator op, const PredicateValue& value);
    [[nodiscard]] static const PredicateKeyInfo& keyInfo(PredicateKey key);
    [[nodiscard]] static std::optional<PredicateKey> keyNamed(QStringView name);
    // The key of a stored state's comparison: the evaluable keys and the editor's state row.
    [[nodiscard]] static const std::vector<PredicateKeyInfo>& keys();

private:
    class SubjectValues;
    [[nodiscard]] bool evaluate(SubjectValues& values) const;

    Type m_type = Type::And;
    std::vector<Predicate> m_subpredicates;
    PredicateKey m_key = PredicateKey::SpName;
    PredicateOperator m_op = PredicateOperator::Equal;
    PredicateValue m_value;
    bool m_caseInsensitive = false;
    bool m_diacriticInsensitive = false;
    bool m_evaluable = false;   // the key's: a comparison on a key no item answers fails
    // A text value as compared with the options ([c], [d]), folded once when the comparison is made.
    QString m_foldedValue;
    bool m_foldedValueAscii = false;   // the folded value holds ASCII characters only
    std::shared_ptr<const PicSet> m_set;
};
