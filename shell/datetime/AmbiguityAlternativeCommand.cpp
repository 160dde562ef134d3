#include "shell/datetime/AmbiguityAlternativeCommand.h"

#include "media/item/MySinglePic.h"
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
        MySinglePic* partner = pic->bundleDependentImage();
        const bool a = pic->intake().hasImportAmbiguityForMainDate();
        const bool b = partner && partner->intake().hasImportAmbiguityForMainDate();
        const bool isSelection = pic == mainItem;
        bool holds = false;
        switch (tag) {
        case 1:
            holds = a || b;
            if (a) {
                pic->dates().changeAmbiguityCorrectionStateTo(choice, isSelection);
            }
            if (b) {
                partner->dates().changeAmbiguityCorrectionStateTo(choice, false);
            }
            break;
        case 2:
            holds = partner && a;
            if (holds) {
                pic->dates().changeAmbiguityCorrectionStateTo(choice, isSelection);
            }
            break;
        case 3:
            holds = partner && b;
            if (holds) {
                partner->dates().changeAmbiguityCorrectionStateTo(choice, false);
            }
            break;
        case 4:
            holds = a && b;
            if (holds) {
                pic->dates().changeAmbiguityCorrectionStateTo(choice, isSelection);
                partner->dates().changeAmbiguityCorrectionStateTo(choice, false);
            }
            break;
        default:
            break;
        }
        if (holds) {
            pic->zones().validateDateDifferences();
        } else {
            pic->dates().changeAmbiguityCorrectionStateTo(pic->zones().usesAltTimeAtAmbiguityReason(), isSelection);
        }
    }
    undo.setActionName(platform::localized(QStringLiteral("ambiguityCorrection_undoRedo")));
}

}   // namespace AmbiguityAlternativeCommand
