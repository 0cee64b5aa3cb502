#include "ui/app/display_opening.h"

#include <unistd.h>

#include <cstdio>

namespace ferulo::ui {

namespace {

const char kNoDisplayMessage[] =
    "ferulo: ディスプレイを開けませんでした。"
    "画面のあるセッションで起動するか、DISPLAY または WAYLAND_DISPLAY を確かめてください。\n";

QtMessageHandler g_previous = nullptr;

void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (g_previous && (type != QtFatalMsg || qEnvironmentVariableIsSet("FERULO_DEBUG")))
        g_previous(type, context, message);
    if (type != QtFatalMsg)
        return;
    // The only fatal report while the application is made: no platform plug-in could start.
    std::fputs(kNoDisplayMessage, stderr);
    std::fflush(stderr);
    // Half-made Qt objects must not be torn down; the system drops the profile's lock.
    ::_exit(1);
}

}  // namespace

DisplayOpening::DisplayOpening() {
    previous_ = qInstallMessageHandler(Handle);
    g_previous = previous_;
}

void DisplayOpening::done() {
    if (!previous_)
        return;
    qInstallMessageHandler(previous_);
    g_previous = nullptr;
    previous_ = nullptr;
}

}  // namespace ferulo::ui
