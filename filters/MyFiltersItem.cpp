#include "filters/MyFiltersItem.h"

QString quickSelectionRowTypeText(QuickSelectionRowType type) {
    const int n = static_cast<int>(type);
    return n == 0 ? QString() : QStringLiteral("t%1").arg(n);
}

#include "filters/QuickSelections.h"

namespace quick_selection_widths {

int64_t convertToNineDigits(int64_t count) {
    if (count < 0) {
        return 0;
    }
    int64_t nines = 9;
    for (int64_t rest = count / 10; rest > 0; rest /= 10) {
        nines = nines * 10 + 9;
    }
    return nines;
}

}   // namespace quick_selection_widths
