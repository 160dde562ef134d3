#include "media/MediaFolder.h"

#include "media/item/ItemQueries.h"

#include <algorithm>

namespace {

// Each word (a run between spaces, tabs and line ends) with its first character upper case, the rest lower.
QString capitalized(const QString& text) {
    QString result = text.toLower();
    bool wordStart = true;
    for (QChar& c : result) {
        if (c.isSpace()) {
            wordStart = true;
        } else if (wordStart) {
            c = c.toUpper();
            wordStart = false;
        }
    }
    return result;
}

}   // namespace

int64_t MediaFolder::folderSortMode() const { return editMode::number(sfEditMode()) + (isEXIFIgnored() ? 2 : 0); }

QString MediaFolder::completeMakerModelString(const QString& maker, const QString& model) {
    const QString make = maker.trimmed();
    const QString camera = model.trimmed();
    if (make.isEmpty() && camera.isEmpty()) {
        return QStringLiteral("-");
    }
    if (make.isEmpty()) {
        return camera;
    }
    if (camera.isEmpty()) {
        return make;
    }
    if (capitalized(camera).startsWith(capitalized(make))) {
        return camera;   // "Canon" + "Canon EOS R5": the model already names the make
    }
    return make + u' ' + camera;
}

bool MediaFolder::isOrContains(const MediaFolder* folder) {
    if (!folder) {
        return false;
    }
    if (folder == this) {
        return true;
    }
    if (!isCompound()) {
        return false;
    }
    const std::vector<MediaFolder*> members = folders();
    return std::find(members.cbegin(), members.cend(), folder) != members.cend();
}

bool MediaFolder::holdsPic(const MySinglePic* pic) { return pic && isOrContains(mediaItem::spSingleRealFolder(*pic)); }
