#include "ui/frame/proxy_choice.h"

#include <QAction>
#include <QMessageBox>
#include <utility>

#include "core/frame/command_table.h"
#include "ui/frame/command_host.h"
#include "ui/frame/main_frame.h"
#include "ui/tab/browser_engine.h"
#include "ui/tab/child_frame.h"
#include "ui/tab/engine_proxy.h"
#include "ui/tab/ferulo_view.h"
#include "ui/tab/tab_host.h"

namespace ferulo::ui {

namespace {
constexpr int kUseDesktopSettings = 36057;
constexpr int kUseDirect = 36058;
constexpr int kUseProxy = 36059;

QString MenuText(const std::string& entry) {
    return QString::fromStdString(entry).replace(u'&', QStringLiteral("&&"));
}
}  // namespace

ProxyChoice::ProxyChoice(const FeatureContext& context)
    : QObject(&context.window), context_(context) {
    CommandHost& commands = context.commands;
    commands.add(kUseDesktopSettings, QStringLiteral("IEのProxy設定を使う(&A)"),
                 [this] { chooseDesktopSettings(); });
    commands.add(kUseDirect, QStringLiteral("ダイレクト接続(&B)"), [this] { chooseDirect(); });
    commands.add(kUseProxy, QStringLiteral("Proxyを使う(&C)"), [this] { chooseProxy(); });
    for (int id : {kUseDesktopSettings, kUseDirect, kUseProxy})
        commands.action(id)->setCheckable(true);
    commands.setListAfter(kUseProxy, [this] { return entryCommands(); });

    mode_ = engine_proxy::ApplyStartMode(filePath());
    showMode();
}

void ProxyChoice::chooseDesktopSettings() {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Ferulo"),
                    QStringLiteral("この設定は、Ferulo再起動後に有効になります。\n設定しますか？"),
                    QMessageBox::Yes | QMessageBox::No, &context_.window);
    if (box.exec() != QMessageBox::Yes) {
        showMode();  // the click flipped the check mark
        return;
    }
    // The engine keeps the proxy it has until the next start.
    writeMode(frame::ProxyMode::System, readFile());
}

void ProxyChoice::chooseDirect() {
    engine_proxy::UseDirect();
    passChangeToEngine();
    writeMode(frame::ProxyMode::Direct, readFile());
}

void ProxyChoice::chooseProxy() {
    useProxy(readFile());
}

void ProxyChoice::chooseEntry(int index) {
    app::ProfileFile file = readFile();
    frame::WriteChosenProxyIndex(file, index);
    useProxy(std::move(file));
}

void ProxyChoice::useProxy(app::ProfileFile file) {
    engine_proxy::UseProxy(file);
    passChangeToEngine();
    writeMode(frame::ProxyMode::Proxy, std::move(file));
}

// The engine's network side asks for the proxy settings only when it resolves a request, and the
// answer reaches it after that request went out the old way. One request nobody waits for, to a
// closed loopback port that no proxy setting covers, makes it ask now, before the user's next one.
void ProxyChoice::passChangeToEngine() {
    CFeruloView* view = context_.tabs.activeView();
    if (!view && !context_.tabs.tabs().isEmpty())
        view = context_.tabs.tabs().first()->view();
    if (!view)
        return;
    view->engine()->RunProgramScript(QStringLiteral(
        "fetch('http://127.0.0.1:9/', {mode: 'no-cors', cache: 'no-store'}).catch(() => {});"
        "new Image().src = 'http://127.0.0.1:9/?' + Date.now();"));
}

void ProxyChoice::writeMode(frame::ProxyMode mode, app::ProfileFile file) {
    mode_ = mode;
    frame::WriteProxyMode(file, mode);
    // A failed write is not reported: the choice holds for this run all the same.
    file.Save(filePath().toStdString());
    showMode();
}

void ProxyChoice::showMode() {
    CommandHost& commands = context_.commands;
    commands.action(kUseDesktopSettings)->setChecked(mode_ == frame::ProxyMode::System);
    commands.action(kUseDirect)->setChecked(mode_ == frame::ProxyMode::Direct);
    commands.action(kUseProxy)->setChecked(mode_ == frame::ProxyMode::Proxy);
}

std::vector<int> ProxyChoice::entryCommands() {
    const app::ProfileFile file = readFile();
    const std::vector<std::string> entries = frame::ReadProxyList(file);
    const int chosen = frame::ChosenProxyIndex(file);
    std::vector<int> ids;
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
        const int id = frame::kProxyEntryFirst + i;
        if (i >= registeredEntries_) {
            context_.commands.add(id, MenuText(entries[i]), [this, i] { chooseEntry(i); });
            registeredEntries_ = i + 1;
        }
        QAction* entry = context_.commands.action(id);
        entry->setText(MenuText(entries[i]));
        entry->setCheckable(true);
        entry->setChecked(i == chosen);
        ids.push_back(id);
    }
    return ids;
}

QString ProxyChoice::filePath() const {
    return context_.window.profileFile(QString::fromUtf8(frame::kProxyFile));
}

app::ProfileFile ProxyChoice::readFile() const {
    app::ProfileFile file;
    file.Load(filePath().toStdString());
    return file;
}

}  // namespace ferulo::ui
