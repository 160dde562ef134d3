#include "platform/UserDefaults.h"
#include "tests/support/WaitUntil.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using platform::ObserverToken;
using platform::UserDefaults;

namespace {

// The file's bytes as they are on disk (a QSettings in this process could answer from its shared cache).
QByteArray fileText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct LooseCase {
    const char* name;
    QVariant registered;
    bool asBool;
    qint64 asInteger;
    double asDouble;
    QString asString;
};

// How each kind of value reads through the typed accessors.
const LooseCase kLooseCases[] = {
    {"StringOne", QStringLiteral("1"), true, 1, 1.0, QStringLiteral("1")},
    {"StringZero", QStringLiteral("0"), false, 0, 0.0, QStringLiteral("0")},
    // The platform reads "YES" as true by its first letter, but it is no number.
    {"StringYes", QStringLiteral("YES"), true, 0, 0.0, QStringLiteral("YES")},
    {"StringNo", QStringLiteral("no"), false, 0, 0.0, QStringLiteral("no")},
    // QSettings writes bools to its file as these words; they must read back as numbers too.
    {"WrittenTrue", QStringLiteral("true"), true, 1, 1.0, QStringLiteral("true")},
    {"WrittenFalse", QStringLiteral("false"), false, 0, 0.0, QStringLiteral("false")},
    {"LeadingNumberOfText", QStringLiteral(" +0042px"), true, 42, 42.0, QStringLiteral(" +0042px")},
    {"DecimalText", QStringLiteral("2.75"), true, 2, 2.75, QStringLiteral("2.75")},
    {"NegativeDoubleTruncates", -2.9, true, -2, -2.9, QStringLiteral("-2.9")},
    {"Integer", 7, true, 7, 7.0, QStringLiteral("7")},
    {"BoolTrue", true, true, 1, 1.0, QStringLiteral("true")},
    {"List", QStringList{QStringLiteral("1")}, false, 0, 0.0, QString()},
    {"Missing", QVariant(), false, 0, 0.0, QString()},
};

}   // namespace

TEST(UserDefaults, RegisteredValuesReadWithLooseTyping) {
    for (const auto& c : kLooseCases) {
        SCOPED_TRACE(c.name);
        UserDefaults defaults;
        if (c.registered.isValid()) {
            defaults.registerDefaults({{QStringLiteral("key"), c.registered}});
        }
        EXPECT_EQ(defaults.boolForKey(QStringLiteral("key")), c.asBool);
        EXPECT_EQ(defaults.integerForKey(QStringLiteral("key")), c.asInteger);
        EXPECT_DOUBLE_EQ(defaults.doubleForKey(QStringLiteral("key")), c.asDouble);
        EXPECT_EQ(defaults.stringForKey(QStringLiteral("key")), c.asString);
    }
}

TEST(UserDefaults, StoredValueWinsAndRemovalFallsBackToRegistered) {
    UserDefaults defaults;
    defaults.registerDefaults({{QStringLiteral("a"), QStringLiteral("1")}, {QStringLiteral("b"), 2}});
    defaults.registerDefaults({{QStringLiteral("b"), 3}});   // adds to and replaces, never clears

    defaults.setValue(QStringLiteral("a"), false);
    EXPECT_TRUE(defaults.hasStoredValue(QStringLiteral("a")));
    EXPECT_FALSE(defaults.boolForKey(QStringLiteral("a")));

    defaults.removeValue(QStringLiteral("a"));
    EXPECT_FALSE(defaults.hasStoredValue(QStringLiteral("a")));
    EXPECT_TRUE(defaults.boolForKey(QStringLiteral("a")));
    EXPECT_EQ(defaults.integerForKey(QStringLiteral("b")), 3);
    EXPECT_FALSE(defaults.value(QStringLiteral("unknown")).isValid());
}

// A default made on first read is made once, only when a read needs it: a stored value or a later registration of
// the key answers without it, and asking for every registered default makes those not made yet.
TEST(UserDefaults, ADefaultMadeOnFirstReadIsMadeOnceAndOnlyWhenNeeded) {
    UserDefaults defaults;
    QHash<QString, int> made;
    const auto register_ = [&](const char* key, int value) {
        const QString name = QLatin1String(key);
        defaults.registerDefaultMadeOnFirstRead(name, [&made, name, value] {
            ++made[name];
            return QVariant(value);
        });
    };
    register_("read", 7);
    register_("stored", 8);
    register_("replaced", 9);
    register_("listed", 10);
    EXPECT_TRUE(made.isEmpty());

    EXPECT_EQ(defaults.integerForKey(QStringLiteral("read")), 7);
    EXPECT_EQ(defaults.value(QStringLiteral("read")).toInt(), 7);
    defaults.setValue(QStringLiteral("stored"), 1);
    EXPECT_EQ(defaults.integerForKey(QStringLiteral("stored")), 1);
    defaults.registerDefaults({{QStringLiteral("replaced"), 2}});
    EXPECT_EQ(defaults.integerForKey(QStringLiteral("replaced")), 2);
    EXPECT_EQ(made, (QHash<QString, int>{{QStringLiteral("read"), 1}}));

    const QVariantMap all = defaults.registeredDefaults();
    EXPECT_EQ(all.value(QStringLiteral("listed")).toInt(), 10);
    EXPECT_EQ(all.value(QStringLiteral("stored")).toInt(), 8);
    EXPECT_EQ(all.value(QStringLiteral("replaced")).toInt(), 2);
    EXPECT_EQ(made, (QHash<QString, int>{
                        {QStringLiteral("read"), 1}, {QStringLiteral("stored"), 1}, {QStringLiteral("listed"), 1}}));
    // A stored value removed falls back to the default made before.
    defaults.removeValue(QStringLiteral("stored"));
    EXPECT_EQ(defaults.integerForKey(QStringLiteral("stored")), 8);
    EXPECT_EQ(made.value(QStringLiteral("stored")), 1);
}

TEST(UserDefaults, FileKeepsValuesAcrossInstances) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("defaults.ini"));
    {
        UserDefaults defaults(path);
        defaults.setValue(QStringLiteral("flag"), true);
        defaults.setValue(QStringLiteral("count"), 42);
        defaults.setValue(QStringLiteral("ratio"), 2.5);
        defaults.setValue(QStringLiteral("folders"), QStringList{QStringLiteral("/a"), QStringLiteral("/b")});
    }   // no sync(): closing writes what is pending
    EXPECT_TRUE(fileText(path).contains("count=42"));

    UserDefaults reopened(path);
    EXPECT_TRUE(reopened.boolForKey(QStringLiteral("flag")));
    EXPECT_EQ(reopened.integerForKey(QStringLiteral("flag")), 1);
    EXPECT_EQ(reopened.integerForKey(QStringLiteral("count")), 42);
    EXPECT_DOUBLE_EQ(reopened.doubleForKey(QStringLiteral("ratio")), 2.5);
    EXPECT_EQ(reopened.value(QStringLiteral("folders")).toStringList(),
              (QStringList{QStringLiteral("/a"), QStringLiteral("/b")}));
}

TEST(UserDefaults, FileIsWrittenOnTheNextEventLoopPass) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("defaults.ini"));
    UserDefaults defaults(path);
    defaults.setValue(QStringLiteral("written"), 5);
    EXPECT_FALSE(fileText(path).contains("written=5"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(fileText(path).contains("written=5"));
}

TEST(UserDefaults, ObserverSeesTheStoredValueOrTheRegisteredOneAfterRemoval) {
    UserDefaults defaults;
    defaults.registerDefaults({{QStringLiteral("zone"), QStringLiteral("GMT")}});
    QStringList seen;
    QStringList readInside;
    ObserverToken token = defaults.observe(QStringLiteral("zone"), [&](const QVariant& v) {
        seen << v.toString();
        readInside << defaults.stringForKey(QStringLiteral("zone"));   // the value is stored before the call
    });

    defaults.setValue(QStringLiteral("other"), 1);
    defaults.setValue(QStringLiteral("zone"), QStringLiteral("Europe/Berlin"));
    defaults.removeValue(QStringLiteral("zone"));
    token.reset();
    defaults.setValue(QStringLiteral("zone"), QStringLiteral("Asia/Tokyo"));

    EXPECT_EQ(seen, (QStringList{QStringLiteral("Europe/Berlin"), QStringLiteral("GMT")}));
    EXPECT_EQ(readInside, seen);
}

// A handler that sets another key and drops its own token and a later one's must neither deadlock nor let
// a dropped handler be called again, not even the later one still due in the same delivery.
TEST(UserDefaults, HandlerMaySetOtherKeysAndDropTokens) {
    UserDefaults defaults;
    int firstCalls = 0;
    int laterCalls = 0;
    int followerCalls = 0;
    ObserverToken follower = defaults.observe(QStringLiteral("b"), [&](const QVariant&) { ++followerCalls; });
    ObserverToken first;
    ObserverToken later;
    first = defaults.observe(QStringLiteral("a"), [&](const QVariant& v) {
        ++firstCalls;
        defaults.setValue(QStringLiteral("b"), v);
        first.reset();
        later.reset();
    });
    later = defaults.observe(QStringLiteral("a"), [&](const QVariant&) { ++laterCalls; });

    defaults.setValue(QStringLiteral("a"), 1);
    defaults.setValue(QStringLiteral("a"), 2);

    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(laterCalls, 0);
    EXPECT_EQ(followerCalls, 1);
    EXPECT_EQ(defaults.integerForKey(QStringLiteral("b")), 1);
    EXPECT_FALSE(first.isActive());
}

TEST(UserDefaults, TokenMayOutliveTheDefaults) {
    ObserverToken token;
    {
        UserDefaults defaults;
        token = defaults.observe(QStringLiteral("k"), [](const QVariant&) {});
    }
    token.reset();
    EXPECT_FALSE(token.isActive());
}

TEST(UserDefaults, StandardCanBeReplacedForTests) {
    UserDefaults replacement;
    UserDefaults::setStandardForTesting(&replacement);
    EXPECT_EQ(&UserDefaults::standard(), &replacement);
    UserDefaults::setStandardForTesting(nullptr);
    EXPECT_NE(&UserDefaults::standard(), &replacement);
}

// Writers, readers and observers on several threads at once, with the file written by the main thread's
// event loop meanwhile. Run under ThreadSanitizer this shows any unguarded access.
TEST(UserDefaults, ConcurrentUseFromManyThreads) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    UserDefaults defaults(dir.filePath(QStringLiteral("defaults.ini")));
    defaults.registerDefaults({{QStringLiteral("shared"), QStringLiteral("0")}});
    std::atomic<int> sharedCalls{0};
    ObserverToken counter = defaults.observe(QStringLiteral("shared"), [&](const QVariant&) { ++sharedCalls; });

    constexpr int kThreads = 8;
    constexpr int kRounds = 300;
    std::atomic<int> done{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&defaults, &done, t] {
            const QString own = QStringLiteral("own%1").arg(t);
            for (int i = 0; i < kRounds; ++i) {
                ObserverToken passing = defaults.observe(own, [](const QVariant&) {});
                defaults.setValue(own, i);
                defaults.setValue(QStringLiteral("shared"), QString::number(i));
                (void)defaults.integerForKey(QStringLiteral("shared"));
                if (defaults.integerForKey(own) != i) {
                    ADD_FAILURE() << "thread " << t << " lost its own value at round " << i;
                }
            }
            ++done;
        });
    }
    // Should a thread wait for good, the test fails here (it cannot be joined) instead of hanging.
    ASSERT_TRUE(testing_support::waitUntil([&] { return done.load() == kThreads; }, 60000))
        << done.load() << " of " << kThreads << " threads finished";
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(sharedCalls.load(), kThreads * kRounds);
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(defaults.integerForKey(QStringLiteral("own%1").arg(t)), kRounds - 1);
    }
}
