/* The program a user starts. Loading the real one takes a tenth of a second, during which a
 * termination signal would kill it before it can end in order; so the exit signals are blocked
 * here, where almost nothing needs loading, and the real program (same process, same arguments)
 * catches them first and then lets them through. */
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

int main(int argc, char** argv) {
    (void)argc;
    sigset_t exitSignals;
    sigemptyset(&exitSignals);
    sigaddset(&exitSignals, SIGTERM);
    sigaddset(&exitSignals, SIGINT);
    sigaddset(&exitSignals, SIGHUP);
    sigprocmask(SIG_BLOCK, &exitSignals, NULL);

    static const char kProgram[] = "/ferulo-main";
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - sizeof kProgram);
    if (length <= 0) {
        perror("ferulo");
        return 127;
    }
    path[length] = '\0';
    char* slash = strrchr(path, '/');
    if (!slash) {
        return 127;
    }
    memcpy(slash, kProgram, sizeof kProgram);
    execv(path, argv);
    perror(path);
    return 127;
}
