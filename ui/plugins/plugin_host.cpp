/*
 * Loads the plug-ins, offers them as commands, menu entries and bar buttons, and runs them on the
 * active page. A command goes through invoke(), readPageThenRun(), startRun() and run(): the page
 * is read first, then the plug-in is called from the event loop with a document made from it.
 * document_ is the one document the host keeps, replaced only through keepDocument(). generation_
 * changes whenever the list is loaded or emptied, which cancels runs still waiting for their page.
 * Code that changes list_ must call refreshCommands() afterwards, as icons_ runs parallel to it.
 */
#include "ui/plugins/plugin_host.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <algorithm>
#include <optional>

#include "core/app/app_settings.h"
#include "core/frame/command_table.h"
#include "core/frame/menu_data.h"
#include "core/plugins/document_snapshot.h"
#include "core/plugins/plugin_registry.h"
#include "ui/app/nested_wait.h"
#include "ui/frame/command_host.h"
#include "ui/frame/main_frame.h"
#include "ui/plugins/host_messages.h"
#include "ui/plugins/page_snapshot.h"
#include "ui/plugins/plugin_bar.h"
#include "ui/plugins/plugin_icon.h"
#include "ui/settings/plugin_settings_dialog.h"
#include "ui/tab/child_frame.h"
#include "ui/tab/ferulo_view.h"
#include "ui/tab/tab_host.h"

namespace ferulo::ui {

namespace {
// The command id in whose place the menus list the named plug-ins.
constexpr int kSubmenuPlaceholder = 36400;
constexpr int kPluginBarSwitch = 36402;
constexpr int kPluginSettings = frame::kPluginMenuLastCommand;
// A page that does not answer (a script stuck in a loop) does not hold the
// plug-in back for long.
constexpr int kPageReadTimeoutMs = 5000;
}  // namespace

PluginHost::PluginHost(const FeatureContext& context)
    : QObject(&context.window), context_(context) {
    messages_ = std::make_unique<HostMessages>(context.tabs, context.settings,
                                               [this] { return currentDocument(); });
    CommandHost& commands = context.commands;
    // The whole id range is registered once, whatever is loaded; refreshCommands() later fills in
    // or blanks the texts and icons.
    for (int id = frame::kPluginCommandFirst; id <= frame::kPluginCommandLast; ++id)
        commands.add(id, QString(), [this, id] { invoke(id); });
    commands.setListIn(frame::kPluginCommandFirst, [this] { return offered(true); });
    commands.setListIn(kSubmenuPlaceholder, [this] { return offered(true); });
    commands.add(kPluginSettings, QStringLiteral("プラグイン設定"), [this] { openSettings(); });
    commands
        .add(kPluginBarSwitch, QStringLiteral("プラグインバー(&F)"),
             [this] {
                 context_.settings.Bar_Plg = context_.settings.Bar_Plg ? 0 : 1;
                 refreshCommands();
             })
        ->setCheckable(true);
    connect(&commands, &CommandHost::menuBarFilled, this, &PluginHost::showMenuPopup);

    // The bar has to exist before reload(), which ends by giving it its buttons.
    bar_ = new PluginBar(context.window);
    bar_->place(context.window.storedLayout().pluginBar);
    connect(&context.window, &CMainFrame::layoutSaving, this, &PluginHost::storeLayout);
    reload();
}

PluginHost::~PluginHost() {
    // The window's commands and bars may be gone already: only the plug-ins go
    // here.
    keepDocument(nullptr);
    list_.clear();
}

FeruloHost* PluginHost::pluginHost() {
    return messages_->host();
}

// The kept document is released before the list changes, and the new generation makes startRun()
// drop runs chosen from the old list, whose indexes may now mean other plug-ins.
void PluginHost::reload() {
    keepDocument(nullptr);
    plugins::LoadPlugins(list_, plugins::PluginFolderOf(context_.profileDir.toStdString()),
                         context_.settings.bPlgEnable != 0);
    ++generation_;
    refreshCommands();
}

void PluginHost::freeAll() {
    // The plug-ins' documents are the host's, but a plug-in may still hold one of
    // them.
    keepDocument(nullptr);
    list_.clear();
    ++generation_;
    refreshCommands();
}

// Gives the command ids of the plug-ins that have a name, or with false those that have an icon.
// Ids follow the position in the list, so gaps stay: if only entries 0 and 2 qualify, the result
// is the first id and the first id plus 2. Entries from kOfferedPlugins on are left out.
std::vector<int> PluginHost::offered(bool named) const {
    std::vector<int> ids;
    const std::size_t count = std::min(list_.size(), plugins::kOfferedPlugins);
    for (std::size_t i = 0; i < count; ++i) {
        const plugins::PluginEntry* entry = list_[i].get();
        if (entry && (named ? !entry->name().empty() : !icons_[i].isNull()))
            ids.push_back(frame::kPluginCommandFirst + static_cast<int>(i));
    }
    return ids;
}

void PluginHost::refreshCommands() {
    CommandHost& commands = context_.commands;
    // Rebuilt first, because offered(false) below reads icons_ by the same index as list_.
    icons_.clear();
    for (const auto& entry : list_)
        icons_.push_back(entry ? PluginIcon(*entry) : QIcon());
    for (int id = frame::kPluginCommandFirst; id <= frame::kPluginCommandLast; ++id) {
        const auto index = static_cast<std::size_t>(id - frame::kPluginCommandFirst);
        const plugins::PluginEntry* entry = index < list_.size() ? list_[index].get() : nullptr;
        QAction* action = commands.action(id);
        // Ids without a plug-in are blanked, so nothing of an unloaded one stays behind.
        action->setText(entry ? QString::fromStdString(entry->name()) : QString());
        action->setIcon(entry ? icons_[index] : QIcon());
    }
    QList<QAction*> buttons;
    for (int id : offered(false))
        buttons.append(commands.action(id));
    bar_->setButtons(buttons);
    // An empty bar would only take a row of the window.
    bar_->setVisible(context_.settings.Bar_Plg != 0 && !buttons.isEmpty());
    commands.action(kPluginBarSwitch)->setChecked(context_.settings.Bar_Plg != 0);
}

void PluginHost::showMenuPopup(QMenuBar* bar) {
    QAction* settings = context_.commands.action(kPluginSettings);
    for (QAction* top : bar->actions()) {
        QMenu* menu = top->menu();
        // The plug-in menu is recognised by its last entry, the settings command, not by its title
        // or position.
        if (menu && !menu->actions().isEmpty() && menu->actions().last() == settings)
            top->setVisible(context_.settings.bPlgEnable != 0);
    }
}

void PluginHost::invoke(int id) {
    const auto index = static_cast<std::size_t>(std::max(0, id - frame::kPluginCommandFirst));
    if (index >= list_.size() || !list_[index])
        return;
    CChildFrame* tab = context_.tabs.activeTab();
    // Without a page there is nothing to read, so the plug-in runs at once, with neither document
    // nor text.
    if (!tab || !tab->view()) {
        run(index, nullptr, std::string(), false);
        return;
    }
    // The text is copied and then cleared before the page is read, so it serves this run only and
    // not the next one.
    const std::string text = context_.tabs.contextText().trimmed().toStdString();
    context_.tabs.contextText().clear();
    readPageThenRun(index, tab, text);
}

// The page's answer and a timer race to start the run, and the first one wins. A page that answers
// after 200 ms starts it then, and the timer finds answered set at 5000 ms; a silent page lets the
// timer start it without a document.
void PluginHost::readPageThenRun(std::size_t index, CChildFrame* tab, const std::string& text) {
    const unsigned generation = generation_;
    // The tab may be closed while its page is being read; the guard then turns null and startRun()
    // sees it.
    QPointer<CChildFrame> guard(tab);
    auto answered = std::make_shared<bool>(false);
    auto go = [this, index, generation, guard, text,
               answered](std::optional<plugins::DocumentData> page) {
        if (std::exchange(*answered, true))
            return;
        // Called from the engine's answer: the plug-in runs from the top of the
        // event loop.
        QTimer::singleShot(
            0, this, [this, run = PendingRun{index, generation, guard, text, std::move(page)}] {
                startRun(run);
            });
    };
    TakePageSnapshot(tab->view()->engine(), go);
    QTimer::singleShot(kPageReadTimeoutMs, this, [go] { go(std::nullopt); });
}

void PluginHost::startRun(const PendingRun& pending) {
    // The list may have been reloaded or emptied since the command was chosen.
    if (pending.generation != generation_ || pending.index >= list_.size() || !list_[pending.index])
        return;
    // Not while a plug-in waits for a page: that plug-in would find its document replaced.
    if (readingPage_) {
        waitingRuns_.push_back(pending);
        return;
    }
    // The tab was closed in the meantime, so the plug-in runs as if there had been none.
    if (!pending.tab) {
        run(pending.index, nullptr, std::string(), false);
        return;
    }
    // When the page could not be read, the document is null but the text is still passed.
    run(pending.index, pending.page ? plugins::MakeDocument(*pending.page) : nullptr, pending.text,
        true);
}

// Takes over the caller's reference to the document. It stays in document_ after the call, until
// another replaces it.
void PluginHost::run(std::size_t index, const FeruloDocument* document, const std::string& text,
                     bool withTab) {
    keepDocument(document);
    FeruloPluginExecuteFunction execute = list_[index]->lookUpExecute();
    if (!execute)
        return;
    const std::string bytes = plugins::PluginText(text);
    // The call keeps its document, whatever a run inside it (from a dialog's loop) hands out.
    const FeruloDocument* given = document_;
    // A nested run replaces document_ and releases the host's reference; this extra one keeps the
    // document alive until the outer call returns.
    if (given)
        given->retain(given);
    // A counter and not a flag, since runs can nest: after an inner run ends, the outer one must
    // still count as running.
    ++running_;
    // The text is null only when there is no tab; a tab without a text still passes a pointer.
    execute(messages_->host(), given, withTab ? bytes.c_str() : nullptr);
    --running_;
    if (given)
        given->release(given);
    emit pluginRan(static_cast<int>(index));
}

const FeruloDocument* PluginHost::currentDocument() {
    // During a run the plug-in gets the document already kept, with no second reading.
    if (running_ > 0)
        return document_;
    // Asked later, from a plug-in's own window: the active page is read again. The engine
    // answers only from its event loop, so this waits for it, without user input meanwhile.
    CFeruloView* view = context_.tabs.activeView();
    if (!view)
        return nullptr;
    // Held by shared pointers because the answer may come after the wait has timed out and this
    // function has returned.
    auto page = std::make_shared<std::optional<plugins::DocumentData>>();
    auto answered = std::make_shared<bool>(false);
    TakePageSnapshot(view->engine(), [page, answered](std::optional<plugins::DocumentData> read) {
        *page = std::move(read);
        *answered = true;
    });
    // Commands can still become due inside the wait; the flag makes startRun() put them in
    // waitingRuns_.
    readingPage_ = true;
    WaitUntil([answered] { return *answered; }, kPageReadTimeoutMs);
    readingPage_ = false;
    // After a timeout or a failed read the old document is released all the same and the answer is
    // null.
    keepDocument(*page ? plugins::MakeDocument(**page) : nullptr);
    // The queue is emptied before its runs are scheduled. Each goes through startRun() again, so
    // its generation and tab are checked anew, and it waits once more if another read is under way
    // by then.
    for (PendingRun& pending : std::exchange(waitingRuns_, {}))
        QTimer::singleShot(0, this, [this, pending = std::move(pending)] { startRun(pending); });
    return document_;
}

// Takes over the given reference and releases the previous one. The same pointer passed again is
// left alone, as releasing it would drop the document being kept.
void PluginHost::keepDocument(const FeruloDocument* document) {
    if (document == document_)
        return;
    plugins::ReleaseDocument(document_);
    document_ = document;
}

void PluginHost::openSettings() {
    PluginSettingsDialog dialog(
        context_.settings, context_.profileDir, [this] { freeAll(); }, &context_.window);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // Also after Cancel, when the page had unloaded them to replace or delete files.
    if (dialog.pluginsChanged())
        reload();
    // Accepting may have switched plug-ins on or off, which decides whether their menu is shown.
    if (accepted)
        showMenuPopup(context_.window.menuBar());
}

// Runs when the window saves its layout, so the bar's place is read at that moment and not tracked
// while it moves.
void PluginHost::storeLayout(app::WindowLayout& layout) {
    bar_->store(layout.pluginBar);
}

}  // namespace ferulo::ui
