// How many windows a page may open without the user's click: current browsers bound it, so
// that a page cannot bury the user under hundreds of windows whatever the settings say.
#pragma once

namespace ferulo::tab {

class PopupBudget {
public:
    static constexpr int kPerPageLoad = 20;

    // A window the page asks for; true when it may open. A click of the user's is always allowed
    // and costs nothing.
    bool spend(bool userInitiated);
    // How many were refused since the page loaded.
    int refused() const { return refused_; }

private:
    int opened_ = 0;
    int refused_ = 0;
};

}  // namespace ferulo::tab
