/*
 * Passes the clipboard's text through RepairClipboardUrl as UTF-8; whether the result is a URL is
 * for the caller to judge.
 */
#include "ui/frame/clipboard_url.h"

#include <QClipboard>
#include <QGuiApplication>

#include "core/text/text_utils.h"

namespace ferulo::ui {

QString ReadClipboardUrl() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return QString();
    return QString::fromStdString(text::RepairClipboardUrl(clipboard->text().toStdString()));
}

}  // namespace ferulo::ui
