#include "media/item/ItemChangeStates.h"
#include "media/item/ItemDates.h"
#include "tests/datetime/DateTestDoubles.h"

#include "datetime/DateClipboard.h"
#include "platform/Localized.h"

#include <QtCore/QCborArray>
#include <QtCore/QCborMap>
#include <QtCore/QCborStreamWriter>
#include <QtCore/QCborValue>
#include <QtCore/QHash>

#include <gtest/gtest.h>

#include <limits>

using namespace date_testing;
using Location = DateClipboard::Location;

namespace {

class MemoryPasteboard : public DatePasteboard {
public:
    void clearContents() override {
        types.clear();
        text.clear();
    }
    void setData(const QString& type, const QByteArray& data) override { types.insert(type, data); }
    std::optional<QByteArray> data(const QString& type) const override {
        return types.contains(type) ? std::optional<QByteArray>(types.value(type)) : std::nullopt;
    }
    void addString(const QString& s) override { text = s; }
    QString string() const override { return text; }

    QHash<QString, QByteArray> types;
    QString text;
};

class RecordingPeers : public DateEntryPeers {
public:
    std::optional<platform::Date> focusedPickerDate() const override { return pickerDate; }
    bool enterDateIntoFocusedPicker(platform::Date date) override {
        if (!pickerDate) {
            return false;
        }
        pickerDate = date;
        return true;
    }
    void changeDatesToDate(platform::Date date) override { tdvDates.push_back(date); }
    bool isPastingLocationPossible() const override { return mapAcceptsPins; }
    void pasteLocation(double latitude, double longitude) override { pasted.push_back({latitude, longitude}); }
    void copyInfoLayer(MySinglePic&) override { ++infoCopies; }
    // No map to move every item to, no plain text taken for coordinates, no progress sheet.
    void moveAllToLocation(double, double) override {}
    bool seemsCoordinates(const QString&) const override { return false; }
    std::optional<std::pair<double, double>> coordinatesFromText(const QString&) const override { return std::nullopt; }
    void copyInfoLayers() override {}
    void refreshMapPinsAfterLocationRemoval() override {}

    std::optional<platform::Date> pickerDate;
    std::vector<platform::Date> tdvDates;
    bool mapAcceptsPins = false;
    std::vector<Location> pasted;
    int infoCopies = 0;
};

struct ClipboardFixture {
    DateEngines engines;
    MemoryPasteboard pasteboard;
    RecordingPeers peers;
    DateClipboard clipboard{engines.hub,         pasteboard,           peers, engines.timeline, engines.views,
                            engines.folderShift, engines.singleChanges};
};

QByteArray taggedDate(const QCborValue& value) {
    QByteArray data;
    QCborStreamWriter writer(&data);
    writer.append(QCborKnownTags::UnixTime_t);
    value.toCbor(writer);
    return data;
}

}   // namespace

// Clipboard contents may come from other programs: only finite values within range are taken.
TEST(DateClipboard, DecodesOnlyFiniteDatesAndCoordinatesWithinRange) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct DateCase {
        const char* name;
        QByteArray data;
        std::optional<platform::Date> expected;
    };
    const DateCase dates[] = {
        {"RoundTrip", DateClipboard::encodeDate(utc(2021, 7, 4, 10)), utc(2021, 7, 4, 10)},
        {"WholeSeconds", taggedDate(QCborValue(qint64(1625392800))), utc(2021, 7, 4, 10)},
        {"LowerLimit", DateClipboard::encodeDate(utc(1, 1, 2)), utc(1, 1, 2)},
        {"BeforeLowerLimit", DateClipboard::encodeDate(utc(1, 1, 1, 23, 59, 59)), std::nullopt},
        {"AfterUpperLimit", DateClipboard::encodeDate(utc(5000, 1, 1)), std::nullopt},
        {"NotANumber", taggedDate(QCborValue(nan)), std::nullopt},
        {"Infinite", taggedDate(QCborValue(inf)), std::nullopt},
        {"Text", taggedDate(QCborValue(QStringLiteral("2021-07-04"))), std::nullopt},
        {"Untagged", QCborValue(1625392800.0).toCbor(), std::nullopt},
        {"TrailingValue", DateClipboard::encodeDate(utc(2021, 7, 4, 10)) + QCborValue(1.0).toCbor(), std::nullopt},
        {"Garbage", QByteArray("\xff\x00\x13", 3), std::nullopt},
        {"Empty", QByteArray(), std::nullopt},
    };
    for (const DateCase& c : dates) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DateClipboard::decodeDate(c.data), c.expected);
    }
    struct LocationCase {
        const char* name;
        QByteArray data;
        std::optional<Location> expected;
    };
    const auto pair = [](const QCborValue& a, const QCborValue& b) { return QCborValue(QCborArray{a, b}).toCbor(); };
    const LocationCase locations[] = {
        {"RoundTrip", DateClipboard::encodeLocation({48.1, -11.5}), Location{48.1, -11.5}},
        {"Poles", pair(-90.0, 180.0), Location{-90.0, 180.0}},
        {"Integers", pair(qint64(1), qint64(2)), Location{1.0, 2.0}},
        {"LatitudeBeyond", pair(90.5, 0.0), std::nullopt},
        {"LongitudeBeyond", pair(0.0, -180.01), std::nullopt},
        {"NotANumber", pair(nan, 0.0), std::nullopt},
        {"Infinite", pair(0.0, inf), std::nullopt},
        {"ThreeValues", QCborValue(QCborArray{1.0, 2.0, 3.0}).toCbor(), std::nullopt},
        {"Map", QCborValue(QCborMap{{0, 1.0}, {1, 2.0}}).toCbor(), std::nullopt},
        {"Texts", pair(QStringLiteral("48"), QStringLiteral("11")), std::nullopt},
    };
    for (const LocationCase& c : locations) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DateClipboard::decodeLocation(c.data), c.expected);
    }
}

TEST(DateClipboard, CopyTakesThePickerDateOrTheSelectedItem) {
    ClipboardFixture f;
    auto folder = folderWith(f.engines.hub, QStringLiteral("/tmp/c"), {utc(2021, 7, 4, 10)}, true);
    MySinglePic* pic = folder->sfPicDetailsAtIndex(0);
    pic->location().setGpsLat(48.1);
    pic->location().setGpsLong(11.5);
    f.engines.timeline.selection = pic;

    f.peers.pickerDate = utc(2020, 1, 1);
    f.clipboard.copy();
    EXPECT_EQ(f.pasteboard.types.keys(), QList<QString>{DateClipboard::kDateType});
    EXPECT_EQ(DateClipboard::decodeDate(f.pasteboard.types.value(DateClipboard::kDateType)), utc(2020, 1, 1));
    EXPECT_EQ(f.peers.infoCopies, 0);

    f.peers.pickerDate.reset();
    f.clipboard.copy();
    EXPECT_EQ(DateClipboard::decodeDate(f.pasteboard.types.value(DateClipboard::kDateType)), utc(2021, 7, 4, 10));
    EXPECT_EQ(DateClipboard::decodeLocation(f.pasteboard.types.value(DateClipboard::kLocationType)),
              (Location{48.1, 11.5}));
    EXPECT_EQ(f.peers.infoCopies, 1);

    folder->setIsEXIFIgnored(true);   // no date from a folder that ignores metadata, the location still
    f.clipboard.copy();
    EXPECT_FALSE(f.pasteboard.types.contains(DateClipboard::kDateType));
    EXPECT_TRUE(f.pasteboard.types.contains(DateClipboard::kLocationType));
}

TEST(DateClipboard, PasteGoesToThePickerTheThumbDateViewOrTheMap) {
    ClipboardFixture f;
    f.pasteboard.setData(DateClipboard::kDateType, DateClipboard::encodeDate(utc(2021, 7, 4, 10)));

    f.peers.mapAcceptsPins = true;   // the map takes locations only: a date is ignored
    f.clipboard.paste();
    EXPECT_TRUE(f.peers.tdvDates.empty());
    EXPECT_TRUE(f.peers.pasted.empty());

    f.peers.mapAcceptsPins = false;
    f.clipboard.paste();
    EXPECT_EQ(f.peers.tdvDates, std::vector<platform::Date>{utc(2021, 7, 4, 10)});

    f.peers.pickerDate = utc(2000, 1, 1);
    f.clipboard.paste();
    EXPECT_EQ(f.peers.pickerDate, utc(2021, 7, 4, 10));
    EXPECT_EQ(f.peers.tdvDates.size(), 1u);

    // A date another program put there out of range is ignored.
    f.peers.pickerDate.reset();
    f.pasteboard.setData(DateClipboard::kDateType, DateClipboard::encodeDate(utc(6000, 1, 1)));
    EXPECT_FALSE(f.clipboard.hasPasteDate());
    f.clipboard.paste();
    EXPECT_EQ(f.peers.tdvDates.size(), 1u);

    f.pasteboard.setData(DateClipboard::kLocationType, DateClipboard::encodeLocation({91.0, 0.0}));
    EXPECT_FALSE(f.clipboard.hasPasteLocation());
    f.peers.mapAcceptsPins = true;
    f.clipboard.paste();
    EXPECT_TRUE(f.peers.pasted.empty());
    f.pasteboard.setData(DateClipboard::kLocationType, DateClipboard::encodeLocation({-33.9, 151.2}));
    f.clipboard.paste();
    EXPECT_EQ(f.peers.pasted, std::vector<Location>{(Location{-33.9, 151.2})});
}

// The copied date pasted into the thumb date view of another item moves that item there: one step, undone and
// redone back to the same dates.
TEST(DateClipboard, CopiedDatePastedOntoAnotherItemUndoesAndRedoes) {
    ClipboardFixture f;
    auto folder =
        folderWith(f.engines.hub, QStringLiteral("/tmp/c"), {utc(2021, 7, 4, 10), utc(2021, 7, 4, 12, 30)}, true);
    MySinglePic* source = folder->sfPicDetailsAtIndex(0);
    MySinglePic* target = folder->sfPicDetailsAtIndex(1);
    f.engines.timeline.selection = source;
    f.clipboard.copy();
    f.engines.timeline.selection = target;
    f.clipboard.paste();
    ASSERT_EQ(f.peers.tdvDates.size(), 1u);
    // The thumb date view accepts the date for the main item.
    f.engines.singleChanges.updateThumbValues(
        {{target, f.peers.tdvDates.front().timeIntervalSince(*target->dates().spDateTimeModified())}}, target);
    f.engines.endPass();
    EXPECT_EQ(target->dates().spDateTimeModified(), source->dates().spDateTimeModified());
    f.engines.hub.undo.undo();
    EXPECT_EQ(target->dates().spDateTimeModified(), utc(2021, 7, 4, 12, 30));
    f.engines.hub.undo.redo();
    EXPECT_EQ(target->dates().spDateTimeModified(), utc(2021, 7, 4, 10));
}

TEST(DateClipboard, RemovingTheMainDateBringsTheOthersBackIntoTheSelectionOnUndo) {
    ClipboardFixture f;
    auto folder = folderWith(f.engines.hub, QStringLiteral("/tmp/c"),
                             {utc(2021, 7, 4, 9), utc(2021, 7, 4, 10), utc(2021, 7, 4, 11)}, true);
    const std::vector<MySinglePic*> pics = folder->sfPicDetails_fullArray();
    f.engines.timeline.selection = pics[1];
    f.engines.timeline.multi = pics;

    f.clipboard.removeDate();   // the main item has no own shift: nothing
    f.engines.endPass();
    EXPECT_FALSE(f.engines.hub.undo.canUndo());

    pics[1]->dates().updateSinglePicModificationBy(600.0);
    f.clipboard.removeDate();
    f.engines.endPass();
    EXPECT_EQ(pics[1]->dates().singlePicModification(), 0.0);
    EXPECT_EQ(f.engines.hub.undo.undoActionName(), platform::localized(QStringLiteral("menu_removeDate_single")));
    f.engines.timeline.clearSelection();
    f.engines.hub.undo.undo();
    EXPECT_EQ(pics[1]->dates().singlePicModification(), 600.0);
    EXPECT_EQ(f.engines.timeline.multi, pics);
    EXPECT_EQ(f.engines.timeline.selection, pics[1]);
    f.engines.hub.undo.redo();
    EXPECT_EQ(pics[1]->dates().singlePicModification(), 0.0);
}

TEST(DateClipboard, RemovingAllDatesFollowsTheEditMode) {
    struct Case {
        const char* name;
        bool singleMode;
        const char* actionKey;
    };
    const Case cases[] = {{"FolderMode", false, "undoDateChangeText"}, {"SingleMode", true, "resetAllInSingleMode"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClipboardFixture f;
        auto folder = folderWith(f.engines.hub, QStringLiteral("/tmp/c"), {utc(2021, 7, 4, 9), utc(2021, 7, 4, 10)},
                                 c.singleMode);
        f.engines.hub.selected = folder.get();
        MySinglePic* pic = folder->sfPicDetailsAtIndex(0);
        if (c.singleMode) {
            pic->dates().updateSinglePicModificationBy(90.0);
        } else {
            folder->setSfDateModificationsFromTimeInterval(90.0, false);
        }
        f.clipboard.removeAllDates();
        f.engines.endPass();
        EXPECT_EQ(pic->dates().spDateTimeModified(), utc(2021, 7, 4, 9));
        EXPECT_EQ(f.engines.hub.undo.undoActionName(), platform::localized(QString::fromLatin1(c.actionKey)));
        f.engines.hub.undo.undo();
        EXPECT_EQ(pic->dates().spDateTimeModified(), utc(2021, 7, 4, 9, 1, 30));
        f.engines.hub.undo.redo();
        EXPECT_EQ(pic->dates().spDateTimeModified(), utc(2021, 7, 4, 9));
    }
}

TEST(DateClipboard, RemovingAMovedLocationUndoesAndRedoes) {
    ClipboardFixture f;
    auto folder = folderWith(f.engines.hub, QStringLiteral("/tmp/c"), {utc(2021, 7, 4, 9)}, true);
    f.engines.hub.selected = folder.get();
    MySinglePic* pic = folder->sfPicDetailsAtIndex(0);
    pic->location().setGpsLat(48.0);
    pic->location().setGpsLong(11.0);
    // What the map does before the first move of an item's own location: the position before the change is kept.
    pic->location().setGpsLatOld(48.0);
    pic->location().setGpsLongOld(11.0);
    pic->location().updateCoord(MySinglePic::Coordinate{50.0, 10.0}, true, true, std::nullopt);
    f.engines.endPass();
    ASSERT_TRUE(pic->changeStates().hasGroupLocationChangeExcludingTrackLink());
    f.engines.timeline.selection = pic;

    EXPECT_FALSE(f.clipboard.removeLocationsFrom({}, QStringLiteral("removeLocationChange_selection")));
    f.clipboard.removeSelectedLocations();
    f.engines.endPass();
    EXPECT_EQ(pic->location().gpsLat(), 48.0);
    EXPECT_EQ(f.engines.hub.undo.undoActionName(),
              platform::localized(QStringLiteral("removeLocationChange_selection")));
    f.engines.hub.undo.undo();
    EXPECT_EQ(pic->location().gpsLat(), 50.0);
    EXPECT_EQ(pic->location().gpsLong(), 10.0);
    f.engines.hub.undo.redo();
    EXPECT_EQ(pic->location().gpsLat(), 48.0);
    EXPECT_EQ(pic->location().gpsLong(), 11.0);
}
