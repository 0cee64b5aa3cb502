#include "core/tab/popup_budget.h"

namespace ferulo::tab {

bool PopupBudget::spend(bool userInitiated) {
    if (userInitiated)
        return true;
    if (opened_ < kPerPageLoad) {
        ++opened_;
        return true;
    }
    ++refused_;
    return false;
}

}  // namespace ferulo::tab
