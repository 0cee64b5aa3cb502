// Opening the display happens inside QApplication's constructor; when it fails, Qt aborts the
// process, and with our quiet message handler it would end without a word and with a crash's
// exit code. While one of these lives, that failure is told on stderr and ends the run with 1.
#pragma once

#include <QtGlobal>

namespace ferulo::ui {

class DisplayOpening {
public:
    DisplayOpening();
    ~DisplayOpening() { done(); }
    DisplayOpening(const DisplayOpening&) = delete;
    DisplayOpening& operator=(const DisplayOpening&) = delete;

    // The application exists: later fatal messages are the usual handler's again.
    void done();

private:
    QtMessageHandler previous_ = nullptr;
};

}  // namespace ferulo::ui
