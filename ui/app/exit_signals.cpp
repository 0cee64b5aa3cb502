#include "ui/app/exit_signals.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <csignal>

namespace ferulo::ui {

namespace {
int g_signalFds[2] = {-1, -1};
volatile std::sig_atomic_t g_pending = 0;

// Only async-signal-safe work here: the event loop reads the byte and does the rest.
void OnSignal(int) {
    g_pending = 1;
    char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(g_signalFds[0], &byte, 1);
}
}  // namespace

void ExitSignals::Catch() {
    if (g_signalFds[0] >= 0)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalFds) != 0)
        g_signalFds[0] = g_signalFds[1] = -1;
    else
        ::fcntl(g_signalFds[0], F_SETFL, O_NONBLOCK);
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigset_t exitSignals;
    sigemptyset(&exitSignals);
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        ::sigaction(sig, &action, nullptr);
        sigaddset(&exitSignals, sig);
    }
    // The launcher held them while this program loaded: one that came meanwhile arrives now.
    ::sigprocmask(SIG_UNBLOCK, &exitSignals, nullptr);
}

bool ExitSignals::Pending() {
    return g_pending != 0;
}

ExitSignals::ExitSignals(QObject* parent) : QObject(parent) {
    Catch();
    if (g_signalFds[1] < 0)
        return;
    // Level-triggered: a byte written before this notifier existed is reported at once.
    notifier_ = new QSocketNotifier(g_signalFds[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        char buffer[16];
        [[maybe_unused]] ssize_t n = ::read(g_signalFds[1], buffer, sizeof buffer);
        emit exitRequested();
    });
}

// The handlers stay until the process ends: the engine's own shutdown may still signal us.
ExitSignals::~ExitSignals() = default;

}  // namespace ferulo::ui
