#pragma once

// What the tests of the in-place save share: a save run on settings of their own in which every date the save
// writes moves by the item's shift, a folder record of files in single-item mode, and the byte ranges an item records
// for its date fields.

#include "folders/import/MediaFileImport.h"
#include "folders/MySingleFolder.h"
#include "folders/SingleItemSaveRun.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemRecord.h"
#include "media/item/ItemVerification.h"
#include "media/item/ItemDates.h"
#include "media/writing/SaveOptions.h"
#include "platform/Bytes.h"
#include "platform/UserDefaults.h"
#include "tests/media/MediaTestDoubles.h"
#include "tests/support/ExifToolOracle.h"
#include "tests/support/TestSupport.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtCore/QVariantList>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace save_testing {

using Key = MySinglePic::AttributeKey;
using FileState = MySinglePic::FileState;
constexpr double kHour = 3600.0;

using testing_support::ScopedEnv;

// A save run over the files of one temporary folder (single-item edit mode) in Europe/Berlin. The digitized and modify
// dates follow the main date by the shift (rule 3), so that every date the save writes moves by the item's shift.
class SaveFixture : public testing::Test {
protected:
    SaveFixture() {
        SaveOptions::registerDefaults(m_defaults);
        m_defaults.setValue(QStringLiteral("dateChangeEXIFEXIFDigiDate"), 3);
        m_defaults.setValue(QStringLiteral("dateChangeEXIFEXIFModDate"), 3);
        m_run = std::make_unique<SingleItemSaveRun>(media_testing::neutralHub(), m_defaults);
        // The tests' own calls into an item's save report to the run, as the run's calls do.
        m_runScope.emplace(*m_run);
    }
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_folder = std::make_unique<MySingleFolder>(media_testing::neutralHub(), m_dir.path(), true);
    }

    QString writeFile(const QString& name, const platform::Bytes& bytes) const {
        QFile file(m_dir.filePath(name));
        const bool written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
        return written ? file.fileName() : QString();
    }
    MySinglePic* importFile(const QString& name, MySingleFolder* folder = nullptr) {
        return MediaFileImport::importFile(folder ? *folder : *m_folder, name);
    }
    // The item of a copy of a real fixture; null (after a failed expectation) when the fixture is missing.
    MySinglePic* importRealCopy(const QString& fixture) {
        const QString copy = testing_support::copyRealFixture(fixture, m_dir.path());
        EXPECT_FALSE(copy.isEmpty()) << fixture.toStdString();
        return copy.isEmpty() ? nullptr : importFile(QFileInfo(copy).fileName());
    }
    // Gives the item its own shift and saves it as a save run does.
    SingleItemSaveRun::Outcome shiftAndSave(MySinglePic& pic, double seconds = kHour) {
        pic.dates().updateSinglePicModificationBy(seconds);
        return m_run->saveItem(pic);
    }
    static QByteArray readAll(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // A verification that reads the file whatever was checked before.
    static FileState verify(MySinglePic& pic) {
        pic.verification().setLastCheckedAt(std::nullopt);
        return pic.verification().updatedUnchangedFileState();
    }

    media_testing::ScopedSystemZone m_zone{"Europe/Berlin"};
    platform::UserDefaults m_defaults;
    std::unique_ptr<SingleItemSaveRun> m_run;
    std::optional<SaveContext::Scope> m_runScope;
    QTemporaryDir m_dir;
    std::unique_ptr<MySingleFolder> m_folder;
};

// The byte ranges [offset, offset + length) of the date fields the item records: EXIF and TIFF stamps (19 bytes)
// with their offset times, GPS stamps, XMP date records, movie header and metadata dates, the RIFF date.
inline std::vector<std::pair<qsizetype, qsizetype>> recordedDateRanges(const MySinglePic& pic) {
    const QVariantMap attributes = pic.record().singlePicAttributes();
    std::vector<std::pair<qsizetype, qsizetype>> ranges;
    const auto add = [&ranges](const QVariant& offset, qsizetype length) {
        if (offset.toLongLong() != 0 && length > 0) {
            ranges.emplace_back(offset.toLongLong(), length);
        }
    };
    const std::pair<const QString*, qsizetype> fields[] = {
        {&Key::kExifDateTimeOriginalOffset, 19},  {&Key::kExifOffsetTimeOriginalOffset, 7},
        {&Key::kExifDateTimeDigitizedOffset, 19}, {&Key::kExifOffsetTimeDigitizedOffset, 7},
        {&Key::kTIFFDateTimeOffset, 19},          {&Key::kTIFFOffsetTimeOffset, 7},
        {&Key::kQTMvhdCreaDateOffset, 4},         {&Key::kQTMvhdModDateOffset, 4},
        {&Key::kRiffCreaDateOffset, 26},
    };
    for (const auto& [key, length] : fields) {
        add(attributes.value(*key), length);
    }
    add(attributes.value(Key::kQTMetaDateOffset), attributes.value(Key::kQTMetaDateData).toByteArray().size());
    for (const QString* stamp : {&Key::kGPSTimeStamp, &Key::kGPSDateStamp}) {
        const QVariantMap record = attributes.value(*stamp).toMap();
        add(record.value(QStringLiteral("dateOffset")), record.value(QStringLiteral("dateData")).toByteArray().size());
    }
    for (const QVariant& value : attributes.value(Key::kXmpDateInfos).toMap()) {
        const QVariantMap record = value.toMap();
        add(record.value(QStringLiteral("offset")), record.value(QStringLiteral("data")).toByteArray().size());
    }
    return ranges;
}

// `after` with every byte inside the ranges taken from `before`.
inline QByteArray maskedWith(QByteArray after, const QByteArray& before,
                             const std::vector<std::pair<qsizetype, qsizetype>>& ranges) {
    for (const auto& [offset, length] : ranges) {
        after.replace(offset, length, before.mid(offset, length));
    }
    return after;
}

}   // namespace save_testing
