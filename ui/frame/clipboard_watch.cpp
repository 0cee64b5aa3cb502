#include "ui/frame/clipboard_watch.h"

#include <QClipboard>
#include <QGuiApplication>
#include <string>
#include <vector>

#include "core/app/app_settings.h"
#include "core/frame/clipboard_watch.h"
#include "core/frame/tab_activation.h"
#include "ui/frame/clipboard_url.h"
#include "ui/frame/main_frame.h"
#include "ui/tab/tab_host.h"

namespace ferulo::ui {

ClipboardWatch::ClipboardWatch(const FeatureContext& context)
    : QObject(&context.window), context_(context) {
    // Listening costs nothing; the setting is read at each change, so the quick setting and the
    // settings pages take effect at once.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            &ClipboardWatch::clipboardChanged);
}

void ClipboardWatch::clipboardChanged() {
    if (!context_.settings.bClipBordCheck || context_.tabs.isClosing())
        return;
    const QString copied = ReadClipboardUrl();
    if (copied.isEmpty())
        return;
    std::vector<std::string> open;
    for (const QString& url : context_.tabs.tabUrls())
        open.push_back(url.toStdString());
    const std::string url = frame::ClipboardUrlToOpen(copied.toStdString(), open);
    if (!url.empty())
        context_.tabs.OpenUrlInNewTab(QString::fromStdString(url), frame::kOpenLink);
}

}  // namespace ferulo::ui
