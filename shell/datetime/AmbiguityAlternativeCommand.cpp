#include "shell/datetime/AmbiguityAlternativeCommand.h"

#include "media/item/ItemQueries.h"
#include "media/item/ItemParts.h"
#include "media/item/ItemIntake.h"
#include "media/item/ItemDates.h"
#include "media/item/ItemZones.h"
#include "platform/Localized.h"
#include "platform/UndoManager.h"

namespace AmbiguityAlternativeCommand {

void useAmbiguityAlternative(int64_t tag, MenuItemState senderState, const std::vector<MySinglePic*>& selected,
                             const MySinglePic* mainItem, platform::UndoManager& undo) {
    const int64_t choice = senderState == MenuItemState::On ? 0 : 1;
    for (MySinglePic* pic : selected) {
        MySinglePic* partner = mediaItem::bundleDependentImage(*pic);
        const bool a = mediaItem::intake(*pic).hasImportAmbiguityForMainDate();
        const bool b = partner && mediaItem::intake(*partner).hasImportAmbiguityForMainDate();
        const bool isSelection = pic == mainItem;
        bool holds = false;
        switch (tag) {
        case 1:
            holds = a || b;
            if (a) {
                mediaItem::dates(*pic).changeAmbiguityCorrectionStateTo(choice, isSelection);
            }
            if (b) {
                mediaItem::dates(*partner).changeAmbiguityCorrectionStateTo(choice, false);
            }
            break;
        case 2:
            holds = partner && a;
            if (holds) {
                mediaItem::dates(*pic).changeAmbiguityCorrectionStateTo(choice, isSelection);
            }
            break;
        case 3:
            holds = partner && b;
            if (holds) {
                mediaItem::dates(*partner).changeAmbiguityCorrectionStateTo(choice, false);
            }
            break;
        case 4:
            holds = a && b;
            if (holds) {
                mediaItem::dates(*pic).changeAmbiguityCorrectionStateTo(choice, isSelection);
                mediaItem::dates(*partner).changeAmbiguityCorrectionStateTo(choice, false);
            }
            break;
        default:
            break;
        }
        if (holds) {
            mediaItem::zones(*pic).validateDateDifferences();
        } else {
            mediaItem::dates(*pic).changeAmbiguityCorrectionStateTo(
                mediaItem::zones(*pic).usesAltTimeAtAmbiguityReason(), isSelection);
        }
    }
    undo.setActionName(platform::localized(QStringLiteral("ambiguityCorrection_undoRedo")));
}

}   // namespace AmbiguityAlternativeCommand
