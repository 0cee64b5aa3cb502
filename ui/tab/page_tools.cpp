#include "ui/tab/page_tools.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QPointer>

#include "core/app/app_settings.h"
#include "core/app/file_io.h"
#include "ui/frame/command_host.h"
#include "ui/frame/command_ids.h"
#include "ui/frame/main_frame.h"
#include "ui/tab/browser_engine.h"
#include "ui/tab/child_frame.h"
#include "ui/tab/editor_launch.h"
#include "ui/tab/ferulo_view.h"
#include "ui/tab/page_edit.h"
#include "ui/tab/page_scripts.h"
#include "ui/tab/tab_host.h"

namespace ferulo::ui {

namespace {
constexpr const char* kSelectionFile = "SelSource.htm";
}

PageTools::PageTools(const FeatureContext& context) : QObject(&context.window), context_(context) {
    CommandHost& commands = context.commands;
    commands.add(cmd::kPageEdit, QStringLiteral("ページの編集(&A)"), [this] { editPage(); });
    commands.add(cmd::kSelectionSource, QStringLiteral("選択部分のソース表示(&L)"),
                 Keys({"Ctrl+Alt+S"}), [this] { showSelectionSource(); });
    commands.add(cmd::kCopySelectionText, QStringLiteral("コピー[テキストのみ](&C)"),
                 [this] { copySelectionText(); });

    connect(&context.tabs, &TabHost::tabClosing, this, [this](CChildFrame* tab) {
        if (PageEdit* edit = edits_.value(tab))
            edit->abandon();
    });
    connect(&context.tabs, &TabHost::activeTabUpdated, this, &PageTools::updateStates);
    updateStates();
}

void PageTools::editPage() {
    QPointer<CChildFrame> tab = context_.tabs.activeTab();
    if (!tab || !tab->view() || edits_.contains(tab))
        return;
    const auto answer = QMessageBox::question(
        &context_.window, QStringLiteral("Ferulo"),
        QStringLiteral("ﾍﾟｰｼﾞの編集を行いますか？\nｴﾃﾞｨﾀを閉じるまで待機します。\n"
                       "待機中は、画面の再描画・移動等は、行いません。"));
    // The tab may have gone while the question was open.
    if (answer != QMessageBox::Yes || !tab || context_.tabs.indexOf(tab) < 0 || !tab->view() ||
        edits_.contains(tab))
        return;
    auto* edit = new PageEdit(context_, tab, ++lastEditNumber_, this);
    CChildFrame* key = tab;
    edits_.insert(key, edit);
    connect(edit, &PageEdit::ended, this, [this, key, edit] {
        edits_.remove(key);
        edit->deleteLater();
        updateStates();
    });
    updateStates();
    edit->start();
}

void PageTools::showSelectionSource() {
    CFeruloView* view = context_.tabs.activeView();
    if (!view)
        return;
    QPointer<PageTools> self(this);
    view->engine()->RunProgramScript(
        page_scripts::ReadSelection(page_scripts::SelectionAs::Html),
        [self](const QVariant& result) {
            const QString html = result.toString();
            if (!self || html.isEmpty())
                return;
            const QString file =
                self->context_.window.profileFile(QString::fromUtf8(kSelectionFile));
            if (!app::WriteNewPrivateFile(file.toStdString(), html.toUtf8().toStdString()))
                return;
            QWidget* window = &self->context_.window;
            FindEditor(QString::fromStdString(self->context_.settings.ViewSourceEditor), file, self,
                       [window](const std::optional<tab::EditorCommand>& command) {
                           if (!command || !StartEditorDetached(*command))
                               ShowNoEditorLater(window);
                       });
        });
}

void PageTools::copySelectionText() {
    if (CFeruloView* view = context_.tabs.activeView()) {
        view->engine()->RunProgramScript(
            page_scripts::ReadSelection(page_scripts::SelectionAs::Text),
            [](const QVariant& result) {
                if (const QString text = result.toString(); !text.isEmpty())
                    QApplication::clipboard()->setText(text);
            });
    }
}

void PageTools::updateStates() {
    CommandHost& commands = context_.commands;
    CChildFrame* tab = context_.tabs.activeTab();
    const bool hasPage = tab && tab->view();
    commands.action(cmd::kPageEdit)->setEnabled(hasPage && !edits_.contains(tab));
    commands.action(cmd::kSelectionSource)->setEnabled(hasPage);
    commands.action(cmd::kCopySelectionText)->setEnabled(hasPage);
}

}  // namespace ferulo::ui
