// The plug-ins of the profile: loaded at start, offered in the "プラグイン(&P)"
// menu, in the plug-in sub-menus of the selection and tab menus and on the
// plug-in bar, and run with the active page's document. The page is read before
// the plug-in is called, so that the plug-in reads it at once, without waiting
// on the engine.
#pragma once

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/app/window_layout.h"
#include "core/plugins/document_snapshot.h"
#include "core/plugins/plugin_entry.h"
#include "ui/frame/feature_context.h"

class QMenuBar;

namespace ferulo::ui {

class CChildFrame;
class HostMessages;
class PluginBar;

class PluginHost : public QObject {
    Q_OBJECT
public:
    explicit PluginHost(const FeatureContext& context);
    ~PluginHost() override;

    const plugins::PluginList& plugins() const { return list_; }
    // What plug-ins are handed as the main window.
    FeruloHost* pluginHost();

    // Runs the plug-in of command `id` (36297 + its place in the list).
    void invoke(int id);
    void reload();
    // Unloads every plug-in; until the next reload plug-in commands do nothing.
    void freeAll();

signals:
    // A plug-in has returned from PluginExecute.
    void pluginRan(int index);

private:
    // A run whose page has been read, waiting for its turn.
    struct PendingRun {
        std::size_t index = 0;
        unsigned generation = 0;
        QPointer<CChildFrame> tab;  // null: no tab was active, or it closed meanwhile
        std::string text;
        std::optional<plugins::DocumentData> page;
    };
    void run(std::size_t index, const FeruloDocument* document, const std::string& text,
             bool withTab);
    void readPageThenRun(std::size_t index, CChildFrame* tab, const std::string& text);
    void startRun(const PendingRun& pending);
    const FeruloDocument* currentDocument();
    void keepDocument(const FeruloDocument* document);
    void refreshCommands();
    std::vector<int> offered(bool named) const;
    void showMenuPopup(QMenuBar* bar);
    void openSettings();
    void storeLayout(app::WindowLayout& layout);

    const FeatureContext context_;
    plugins::PluginList list_;
    std::vector<QIcon> icons_;  // each plug-in's picture; null when it gave none that reads
    std::unique_ptr<HostMessages> messages_;
    PluginBar* bar_ = nullptr;
    // The document handed out last; the host holds one reference to it.
    const FeruloDocument* document_ = nullptr;
    int running_ = 0;           // PluginExecute calls under way
    bool readingPage_ = false;  // a plug-in waits for the active page to be read
    std::vector<PendingRun> waitingRuns_;
    unsigned generation_ = 0;  // counts the loads and unloads of the list
};

}  // namespace ferulo::ui
