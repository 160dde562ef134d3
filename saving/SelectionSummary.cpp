#include "saving/SelectionSummary.h"

#include "media/item/ItemQueries.h"
#include "platform/Localized.h"

#include <QtCore/QLocale>

namespace {

QString text(const char* key) { return platform::localized(QString::fromLatin1(key)); }
QString number(int64_t n) { return QLocale().toString(static_cast<qlonglong>(n)); }

}   // namespace

QString SelectionSummary::summaryStringFor(const std::vector<const MySinglePic*>& pics, const QString& enclosingKey) {
    const auto n = static_cast<int64_t>(pics.size());
    int64_t groups = 0;
    int64_t extraFiles = 0;
    for (const MySinglePic* pic : pics) {
        const int64_t files = mediaItem::filesCount(*pic);
        if (files < 2) {
            continue;
        }
        if (mediaItem::bundleDependentImage(*pic)) {
            ++groups;
            extraFiles += files - 2;
        } else {
            extraFiles += files - 1;
        }
    }
    QString summary = n < 2 ? text("selectionMenuPart1_Single") : text("selectionMenuPart1_Multi").arg(number(n));
    if (groups > 0) {
        summary += u' ' + (groups == 1 ? text("selectionMenuPart2_Single")
                                       : text("selectionMenuPart2_Multi").arg(number(groups)));
    }
    if (extraFiles > 0) {
        summary += u' ' + (extraFiles == 1 ? text("selectionMenuPart3_Single")
                                           : text("selectionMenuPart3_Multi").arg(number(extraFiles)));
    }
    return platform::localized(enclosingKey).arg(summary);
}

QString SelectionSummary::summaryStringFor(const std::vector<const MySinglePic*>& pics, bool mainSelectionOnly) {
    if (pics.empty()) {
        return text(mainSelectionOnly ? "selectionMenuSummaryEmptyMain" : "selectionMenuSummaryEmpty");
    }
    return summaryStringFor(
        pics, QString::fromLatin1(mainSelectionOnly ? "selectionMenuSummaryMain" : "selectionMenuSummary"));
}
