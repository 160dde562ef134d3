#pragma once

#include "platform/Bytes.h"
#include "platform/KeyedArchiver.h"
#include "platform/Result.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

#include <memory>
#include <optional>

namespace platform {

class KeyedUnarchiver;

// A property tree (maps, lists, texts, numbers, Booleans) as the root object of a keyed archive: the form of a
// setting that holds an archived value, such as the folder colours or the rename templates.
class ArchivedPropertyTree : public Archivable {
public:
    static inline const QString kClassName = QStringLiteral("ArchivedPropertyTree");

    explicit ArchivedPropertyTree(QVariant value) : m_value(std::move(value)) {}

    [[nodiscard]] const QVariant& value() const { return m_value; }

    [[nodiscard]] QString archivedClassName() const override { return kClassName; }
    void encode(KeyedArchiver& archiver) const override;
    [[nodiscard]] static std::shared_ptr<ArchivedPropertyTree> decode(KeyedUnarchiver& unarchiver);

    // The archive of the tree, or why it cannot be written.
    [[nodiscard]] static Result<Bytes, ArchiveFailure> archivedData(const QVariant& value);
    // The tree of an archive that holds one and nothing else; none for any other data.
    [[nodiscard]] static std::optional<QVariant> valueFromArchive(const Bytes& data);

private:
    QVariant m_value;
};

}   // namespace platform
