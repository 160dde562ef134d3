// Every text the program shows comes from the English string table by key. A key missing there shows the key itself
// (the user reads "helptext_5"), and a text with fewer placeholders than the code fills makes QString::arg warn and
// leave the rest out. This test reads the program's sources and checks every key they look up, as a literal, against
// resources/strings/en.json, with the placeholders the code fills right where it looks the text up.

#include "tests/support/TestSupport.h"

#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace {

// The source text with its comments blanked out (line breaks kept), so that commented code is not read.
QString withoutComments(const QString& source) {
    QString out = source;
    const qsizetype n = out.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = out[i];
        if (c == u'/' && i + 1 < n && out[i + 1] == u'/') {
            while (i < n && out[i] != u'\n') {
                out[i++] = u' ';
            }
        } else if (c == u'/' && i + 1 < n && out[i + 1] == u'*') {
            while (i < n && !(out[i] == u'*' && i + 1 < n && out[i + 1] == u'/')) {
                if (out[i] != u'\n') {
                    out[i] = u' ';
                }
                ++i;
            }
            if (i < n) {
                out[i] = u' ';
                out[i + 1] = u' ';
                i += 2;
            }
        } else if (c == u'"' || c == u'\'') {
            ++i;
            while (i < n && out[i] != c) {
                i += out[i] == u'\\' ? 2 : 1;
            }
            ++i;
        } else {
            ++i;
        }
    }
    return out;
}

bool isIdentifierChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// Reads a string literal starting at `i` (at its opening quote or at the R of a raw literal); answers its text and
// moves `i` past it.
QString readLiteral(const QString& s, qsizetype& i) {
    QString value;
    if (s[i] == u'R') {
        const qsizetype open = s.indexOf(u'(', i);
        const QString closing = u')' + s.mid(i + 2, open - i - 2) + u'"';
        const qsizetype end = s.indexOf(closing, open);
        value = s.mid(open + 1, end - open - 1);
        i = end + closing.size();
        return value;
    }
    ++i;
    while (i < s.size() && s[i] != u'"') {
        if (s[i] == u'\\' && i + 1 < s.size()) {
            value += s[i + 1];
            i += 2;
        } else {
            value += s[i++];
        }
    }
    ++i;
    return value;
}

// Moves `i` from the opening quote of a character literal past its closing one.
void skipCharLiteral(const QString& s, qsizetype& i) {
    ++i;
    while (i < s.size() && s[i] != u'\'') {
        i += s[i] == u'\\' ? 2 : 1;
    }
    ++i;
}

// Moves `i` from an opening bracket past its closing one, skipping literals.
void skipBalanced(const QString& s, qsizetype& i) {
    int depth = 0;
    while (i < s.size()) {
        const QChar c = s[i];
        if (c == u'"' || (c == u'R' && i + 1 < s.size() && s[i + 1] == u'"')) {
            readLiteral(s, i);
            continue;
        }
        if (c == u'\'') {
            skipCharLiteral(s, i);
            continue;
        }
        if (c == u'(' || c == u'[' || c == u'{') {
            ++depth;
        } else if (c == u')' || c == u']' || c == u'}') {
            if (--depth == 0) {
                ++i;
                return;
            }
        }
        ++i;
    }
}

// The top-level arguments of the call whose opening parenthesis is at `open`, and the position after its closing one.
struct Call {
    std::vector<QString> arguments;
    qsizetype end = 0;
};

Call callAt(const QString& s, qsizetype open) {
    Call call;
    qsizetype i = open;
    skipBalanced(s, i);
    call.end = i;
    const QString inner = s.mid(open + 1, i - open - 2);
    qsizetype start = 0;
    qsizetype j = 0;
    while (j < inner.size()) {
        const QChar c = inner[j];
        if (c == u'"' || (c == u'R' && j + 1 < inner.size() && inner[j + 1] == u'"') || c == u'(' || c == u'[' ||
            c == u'{' || c == u'\'') {
            if (c == u'"' || c == u'R') {
                readLiteral(inner, j);
            } else if (c == u'\'') {
                ++j;
                while (j < inner.size() && inner[j] != u'\'') {
                    j += inner[j] == u'\\' ? 2 : 1;
                }
                ++j;
            } else {
                skipBalanced(inner, j);
            }
            continue;
        }
        if (c == u'<' && j > 0 && isIdentifierChar(inner[j - 1])) {
            // A template argument list (initializer_list<const char*>) holds no top-level comma of the call.
            const qsizetype close = inner.indexOf(u'>', j);
            if (close > 0 && !inner.mid(j, close - j).contains(u'(')) {
                j = close + 1;
                continue;
            }
        }
        if (c == u',') {
            call.arguments.push_back(inner.mid(start, j - start).trimmed());
            start = j + 1;
        }
        ++j;
    }
    if (!inner.trimmed().isEmpty()) {
        call.arguments.push_back(inner.mid(start).trimmed());
    }
    return call;
}

const QSet<QString>& transparentWrappers() {
    static const QSet<QString> wrappers = {QStringLiteral("QStringLiteral"),    QStringLiteral("QLatin1String"),
                                           QStringLiteral("QLatin1StringView"), QStringLiteral("fromLatin1"),
                                           QStringLiteral("fromUtf8"),          QStringLiteral("QString"),
                                           QStringLiteral("QStringView")};
    return wrappers;
}

// A literal standing as a key in an argument: its text, and whether the code completes it (".arg" after it, or a
// trailing "_" to which a suffix is added) so that it names a family of keys.
struct KeyLiteral {
    QString text;
    bool pattern = false;
};

bool followedByArg(const QString& s, qsizetype i) {
    while (i < s.size() && s[i].isSpace()) {
        ++i;
    }
    return s.mid(i, 5) == QLatin1String(".arg(");
}

// Whether the text from `start` to `end` is joined to its neighbours with +.
bool joined(const QString& s, qsizetype start, qsizetype end) {
    qsizetype before = start - 1;
    while (before >= 0 && s[before].isSpace()) {
        --before;
    }
    qsizetype after = end;
    while (after < s.size() && s[after].isSpace()) {
        ++after;
    }
    return (before >= 0 && s[before] == u'+') || (after < s.size() && s[after] == u'+');
}

// The literals of an argument at its top level (inside the string wrappers too, not inside other calls): a plain key
// `"k"`, a wrapped one, one chosen by a condition, or a family completed by ".arg".
void literalsOf(const QString& s, std::vector<KeyLiteral>& into) {
    qsizetype i = 0;
    while (i < s.size()) {
        const QChar c = s[i];
        if (c == u'"' ||
            (c == u'R' && i + 1 < s.size() && s[i + 1] == u'"' && (i == 0 || !isIdentifierChar(s[i - 1])))) {
            const qsizetype start = i;
            const QString text = readLiteral(s, i);
            while (i < s.size() && isIdentifierChar(s[i])) {
                ++i;   // a user-defined suffix such as _s
            }
            // A piece joined to others with + is no key of its own.
            if (!joined(s, start, i)) {
                into.push_back({text, followedByArg(s, i)});
            }
            continue;
        }
        if (c == u'\'') {
            skipCharLiteral(s, i);
            continue;
        }
        if (isIdentifierChar(c)) {
            const qsizetype start = i;
            while (i < s.size() && isIdentifierChar(s[i])) {
                ++i;
            }
            const QString name = s.mid(start, i - start);
            if (name == QLatin1String("u") && i < s.size() && s[i] == u'"') {
                continue;   // u"..." : the literal follows
            }
            qsizetype j = i;
            while (j < s.size() && s[j].isSpace()) {
                ++j;
            }
            if (j < s.size() && s[j] == u'(') {
                if (transparentWrappers().contains(name)) {
                    const Call wrapped = callAt(s, j);
                    const qsizetype before = static_cast<qsizetype>(into.size());
                    for (const QString& argument : wrapped.arguments) {
                        literalsOf(argument, into);
                    }
                    if (joined(s, start, wrapped.end)) {
                        into.resize(static_cast<size_t>(before));
                    } else if (followedByArg(s, wrapped.end)) {
                        for (auto k = static_cast<size_t>(before); k < into.size(); ++k) {
                            into[k].pattern = true;
                        }
                    }
                    i = wrapped.end;
                } else {
                    i = j;
                    skipBalanced(s, i);
                }
            }
            continue;
        }
        if (c == u'(' || c == u'[' || c == u'{') {
            if (c == u'{') {
                // A braced list of keys (alert buttons) is read element by element.
                const Call list = callAt(s, i);
                for (const QString& element : list.arguments) {
                    literalsOf(element, into);
                }
                i = list.end;
            } else {
                skipBalanced(s, i);
            }
            continue;
        }
        ++i;
    }
}

// How many values the ".arg" chain after `i` fills in; none when no chain follows.
std::optional<int> filledPlaceholders(const QString& s, qsizetype i) {
    int filled = 0;
    bool any = false;
    static const QRegularExpression number(QStringLiteral("^-?\\d+$"));
    static const QRegularExpression width(QStringLiteral("^(fieldWidth|width|digits)$"));
    while (followedByArg(s, i)) {
        any = true;
        const qsizetype open = s.indexOf(u'(', i);
        const Call arg = callAt(s, open);
        // arg(value, fieldWidth, ...) fills one; arg(a, b, ...) with strings fills one each.
        const bool formatted = arg.arguments.size() >= 2 &&
                               (number.match(arg.arguments[1]).hasMatch() || width.match(arg.arguments[1]).hasMatch());
        filled += formatted ? 1 : static_cast<int>(arg.arguments.size());
        i = arg.end;
    }
    return any ? std::optional<int>(filled) : std::nullopt;
}

struct Finding {
    QString file;
    int line = 0;
    QString what;
};

class StringKeys {
public:
    explicit StringKeys(QJsonObject table) : m_table(std::move(table)) {}

    void scanFile(const QString& path, const QString& relative);
    [[nodiscard]] const std::vector<Finding>& findings() const { return m_findings; }
    [[nodiscard]] int checkedKeys() const { return m_checked; }

private:
    void checkKey(const KeyLiteral& key, bool alternative, std::optional<int> filled, const QString& file, int line);
    void report(const QString& file, int line, const QString& what) { m_findings.push_back({file, line, what}); }

    QJsonObject m_table;
    std::vector<Finding> m_findings;
    int m_checked = 0;
};

int lineOf(const QString& s, qsizetype at) { return static_cast<int>(s.left(at).count(u'\n')) + 1; }

void StringKeys::checkKey(const KeyLiteral& key, bool alternative, std::optional<int> filled, const QString& file,
                          int line) {
    if (key.text.isEmpty()) {
        return;
    }
    ++m_checked;
    static const QRegularExpression anyPart(QStringLiteral("%\\d"));
    if (key.pattern || key.text.endsWith(u'_') || key.text.contains(anyPart)) {
        // A family: some key of the table must have the form, each %n standing for a part.
        static const QRegularExpression part(QStringLiteral("%\\d"));
        QStringList pieces = key.text.split(part);
        for (QString& piece : pieces) {
            piece = QRegularExpression::escape(piece);
        }
        const QString form = pieces.join(QStringLiteral(".+"));
        const QRegularExpression family(u'^' + form +
                                        (key.text.endsWith(u'_') ? QStringLiteral(".+$") : QStringLiteral("$")));
        const QStringList keys = m_table.keys();
        if (std::none_of(keys.cbegin(), keys.cend(),
                         [&family](const QString& k) { return family.match(k).hasMatch(); })) {
            report(file, line, QStringLiteral("no key of the form \"%1\"").arg(key.text));
        }
        return;
    }
    QStringList names{key.text};
    if (alternative) {
        names << key.text + QStringLiteral("_alt");
    }
    for (const QString& name : names) {
        if (!m_table.contains(name)) {
            report(file, line, QStringLiteral("missing key \"%1\"").arg(name));
            continue;
        }
        if (!filled) {
            continue;
        }
        static const QRegularExpression placeholder(QStringLiteral("%(\\d{1,2})"));
        QSet<int> numbers;
        auto it = placeholder.globalMatch(m_table.value(name).toString());
        while (it.hasNext()) {
            numbers.insert(it.next().captured(1).toInt());
        }
        QSet<int> expected;
        for (int n = 1; n <= *filled; ++n) {
            expected.insert(n);
        }
        if (numbers != expected) {
            report(file, line,
                   QStringLiteral("\"%1\" has %2 placeholder(s), the code fills %3")
                       .arg(name)
                       .arg(numbers.size())
                       .arg(*filled));
        }
    }
}

void StringKeys::scanFile(const QString& path, const QString& relative) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        report(relative, 0, QStringLiteral("unreadable"));
        return;
    }
    const QString s = withoutComments(QString::fromUtf8(file.readAll()));

    // The look-ups: the table's own function, the alternative wordings (which also need "<key>_alt"), and every
    // helper of the file that hands its key straight on to one of them.
    QSet<QString> lookups{QStringLiteral("localized")};
    QSet<QString> alternatives{QStringLiteral("localizedTrashStringForKey"),
                               QStringLiteral("localizedPrefsStringForKey")};
    static const QRegularExpression helper(QStringLiteral(
        "\\b(\\w+)\\s*(?:=\\s*\\[[^\\]]*\\]\\s*)?\\(\\s*const\\s+(?:char\\s*\\*|QString\\s*&)\\s*(\\w+)\\s*\\)\\s*"
        "(?:const\\s*)?(?:->\\s*QString\\s*)?\\{\\s*return\\s+(?:[\\w:]+::)?(\\w+)\\(\\s*(?:[\\w:]+\\(\\s*)?(\\w+)\\s*"
        "\\)"));
    for (bool grew = true; grew;) {
        grew = false;
        auto helpers = helper.globalMatch(s);
        while (helpers.hasNext()) {
            const QRegularExpressionMatch m = helpers.next();
            if (m.captured(2) != m.captured(4)) {
                continue;
            }
            const QString name = m.captured(1);
            const QString callee = m.captured(3);
            if (lookups.contains(callee) && !lookups.contains(name)) {
                lookups.insert(name);
                grew = true;
            } else if (alternatives.contains(callee) && !alternatives.contains(name)) {
                alternatives.insert(name);
                grew = true;
            }
        }
    }
    // The shell's shared look-up helpers (shell/controls/LocalizedText.h) count where a using-declaration brings them in.
    static const QRegularExpression sharedHelper(QStringLiteral("\\busing\\s+shell_text::(\\w+)\\s*;"));
    for (auto shared = sharedHelper.globalMatch(s); shared.hasNext();) {
        lookups.insert(shared.next().captured(1));
    }
    static const QSet<QString> notLookups{QStringLiteral("lookUp")};

    // Functions of the file that take keys as named parameters: a "…Key" text or a list of button keys.
    struct KeyParameter {
        QString function;
        int position;
    };
    std::vector<KeyParameter> keyParameters;
    static const QRegularExpression definition(QStringLiteral("\\b(\\w+)\\s*\\(([^(){};]*)\\)\\s*(?:const\\s*)?\\{"));
    static const QRegularExpression keyParameter(QStringLiteral(
        "^(?:const\\s+char\\s*\\*\\s*\\w*Key|std::initializer_list<const\\s+char\\s*\\*>\\s*(?:buttons|\\w*Keys))$"));
    auto definitions = definition.globalMatch(s);
    while (definitions.hasNext()) {
        const QRegularExpressionMatch m = definitions.next();
        const QStringList parameters = m.captured(2).split(u',');
        for (int p = 0; p < parameters.size(); ++p) {
            if (keyParameter.match(parameters[p].trimmed()).hasMatch()) {
                keyParameters.push_back({m.captured(1), p});
            }
        }
    }

    auto scanCalls = [&](const QString& name, const std::function<void(const Call&, qsizetype)>& each) {
        const QRegularExpression use(QStringLiteral("(?<![\\w.>])(?:[\\w:]+::)?%1\\s*\\(").arg(name));
        const QRegularExpression member(QStringLiteral("(?<=::|\\.|->)%1\\s*\\(").arg(name));
        for (const QRegularExpression* rx : {&use, &member}) {
            auto uses = rx->globalMatch(s);
            while (uses.hasNext()) {
                const QRegularExpressionMatch m = uses.next();
                const qsizetype open = m.capturedEnd() - 1;
                // A declaration or definition names types before its parameters; a call hands values.
                const QString before = s.mid(std::max<qsizetype>(0, m.capturedStart() - 12), 12);
                if (before.contains(QLatin1String("QString ")) || before.contains(QLatin1String("void "))) {
                    continue;
                }
                each(callAt(s, open), open);
            }
        }
    };

    for (const QString& name : lookups + alternatives) {
        if (notLookups.contains(name)) {
            continue;
        }
        const bool alternative = alternatives.contains(name);
        QSet<qsizetype> seen;
        scanCalls(name, [&](const Call& call, qsizetype open) {
            if (seen.contains(open) || call.arguments.size() != 1) {
                return;
            }
            seen.insert(open);
            std::vector<KeyLiteral> keys;
            literalsOf(call.arguments.front(), keys);
            const std::optional<int> filled = filledPlaceholders(s, call.end);
            for (const KeyLiteral& key : keys) {
                checkKey(key, alternative, keys.size() == 1 || !key.pattern ? filled : std::nullopt, relative,
                         lineOf(s, open));
            }
        });
    }
    for (const KeyParameter& parameter : keyParameters) {
        scanCalls(parameter.function, [&](const Call& call, qsizetype open) {
            if (parameter.position >= static_cast<int>(call.arguments.size())) {
                return;
            }
            std::vector<KeyLiteral> keys;
            literalsOf(call.arguments[static_cast<size_t>(parameter.position)], keys);
            for (const KeyLiteral& key : keys) {
                checkKey(key, false, std::nullopt, relative, lineOf(s, open));
            }
        });
    }

    // Keys kept in variables and members named for what they title or say.
    static const QRegularExpression keyVariable(QStringLiteral(
        "\\b\\w*(?:[Tt]itle|[Mm]essage|[Ii]nformative|[Tt]ooltip|[Ss]ummary|[Hh]eader|[Tt]ext|[Ll]abel|[Ss]tatus)"
        "Key\\s*"
        "(?:=|\\{)\\s*((?:QStringLiteral|QLatin1String|QString::fromLatin1)\\(\\s*\"[^\"]*\"\\s*\\)|u?\"[^\"]*\")"));
    auto variables = keyVariable.globalMatch(s);
    while (variables.hasNext()) {
        const QRegularExpressionMatch m = variables.next();
        std::vector<KeyLiteral> keys;
        literalsOf(m.captured(1), keys);
        for (const KeyLiteral& key : keys) {
            checkKey(key, false, std::nullopt, relative, lineOf(s, m.capturedStart()));
        }
    }

    // Help buttons name their text by tag.
    static const QRegularExpression helpTag(QStringLiteral("\\bk\\w*HelpTag\\s*=\\s*(\\d+)"));
    auto tags = helpTag.globalMatch(s);
    while (tags.hasNext()) {
        const QRegularExpressionMatch m = tags.next();
        if (m.captured(1) != QLatin1String("1000")) {
            checkKey({QStringLiteral("helptext_") + m.captured(1), false}, false, std::nullopt, relative,
                     lineOf(s, m.capturedStart()));
        }
    }
}

}   // namespace

TEST(StringKeys, EveryKeyTheProgramLooksUpIsInTheTableWithItsPlaceholders) {
    const QString root = testing_support::sourceDir();
    QFile tableFile(root + QStringLiteral("/resources/strings/en.json"));
    ASSERT_TRUE(tableFile.open(QIODevice::ReadOnly));
    QJsonParseError error{};
    const QJsonDocument table = QJsonDocument::fromJson(tableFile.readAll(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();

    StringKeys keys(table.object());
    const QStringList folders{QStringLiteral("platform"), QStringLiteral("media"),    QStringLiteral("folders"),
                              QStringLiteral("datetime"), QStringLiteral("saving"),   QStringLiteral("state"),
                              QStringLiteral("shell"),    QStringLiteral("timeline"), QStringLiteral("grid"),
                              QStringLiteral("sidebar"),  QStringLiteral("tools")};
    for (const QString& folder : folders) {
        QDirIterator it(root + u'/' + folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            keys.scanFile(path, path.mid(root.size() + 1));
        }
    }
    // The scan finds the program's look-ups (a broken scan would find none and pass).
    EXPECT_GT(keys.checkedKeys(), 500);
    for (const Finding& finding : keys.findings()) {
        ADD_FAILURE() << finding.file.toStdString() << ':' << finding.line << ": " << finding.what.toStdString();
    }
}
