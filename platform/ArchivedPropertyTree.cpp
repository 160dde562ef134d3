#include "platform/ArchivedPropertyTree.h"

#include "platform/KeyedUnarchiver.h"

namespace platform {

namespace {
const QString kValueKey = QStringLiteral("value");
}   // namespace

void ArchivedPropertyTree::encode(KeyedArchiver& archiver) const { archiver.encodeValue(m_value, kValueKey); }

std::shared_ptr<ArchivedPropertyTree> ArchivedPropertyTree::decode(KeyedUnarchiver& unarchiver) {
    QVariant value = unarchiver.decodeValueForKey(kValueKey);
    if (unarchiver.hasFailed()) {
        return nullptr;
    }
    return std::make_shared<ArchivedPropertyTree>(std::move(value));
}

Result<Bytes, ArchiveFailure> ArchivedPropertyTree::archivedData(const QVariant& value) {
    return KeyedArchiver::archivedData(ArchivedPropertyTree(value));
}

std::optional<QVariant> ArchivedPropertyTree::valueFromArchive(const Bytes& data) {
    ArchiveClasses classes;
    classes.allow<ArchivedPropertyTree>(kClassName);
    const auto tree = KeyedUnarchiver::unarchivedObject<ArchivedPropertyTree>(data, std::move(classes));
    if (!tree) {
        return std::nullopt;
    }
    return (*tree)->value();
}

}   // namespace platform
