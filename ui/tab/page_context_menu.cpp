#include "ui/tab/page_context_menu.h"

#include <QAction>
#include <QMenu>
#include <QWebEngineContextMenuRequest>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "core/tab/page_menu.h"
#include "ui/app/qt_text.h"

namespace ferulo::ui {

namespace {
using tab::PageMenuItem;
using Flags = QWebEngineContextMenuRequest;

tab::PageMenuContext ContextOf(const QWebEngineContextMenuRequest& request,
                               const QWebEnginePage& page) {
    tab::PageMenuContext context;
    context.onLink = request.linkUrl().isValid();
    switch (request.mediaType()) {
        case QWebEngineContextMenuRequest::MediaTypeImage:
            context.media = tab::PageMedia::kImage;
            break;
        case QWebEngineContextMenuRequest::MediaTypeVideo:
            context.media = tab::PageMedia::kVideo;
            break;
        case QWebEngineContextMenuRequest::MediaTypeAudio:
            context.media = tab::PageMedia::kAudio;
            break;
        case QWebEngineContextMenuRequest::MediaTypeNone:
            break;
        default:
            context.media = tab::PageMedia::kOther;
            break;
    }
    context.editable = request.isContentEditable();
    context.canGoBack = page.history()->canGoBack();
    context.canGoForward = page.history()->canGoForward();
    context.loading = page.action(QWebEnginePage::Stop)->isEnabled();
    const auto edit = request.editFlags();
    context.canUndo = edit.testFlag(Flags::CanUndo);
    context.canRedo = edit.testFlag(Flags::CanRedo);
    context.canCut = edit.testFlag(Flags::CanCut);
    context.canCopy = edit.testFlag(Flags::CanCopy);
    context.canPaste = edit.testFlag(Flags::CanPaste);
    context.canSelectAll = edit.testFlag(Flags::CanSelectAll);
    const auto media = request.mediaFlags();
    context.mediaPaused = media.testFlag(Flags::MediaPaused);
    context.mediaMuted = media.testFlag(Flags::MediaMuted);
    context.mediaLooping = media.testFlag(Flags::MediaLoop);
    context.mediaControls = media.testFlag(Flags::MediaControls);
    return context;
}

QWebEnginePage::WebAction ActionOf(PageMenuItem item) {
    switch (item) {
        case PageMenuItem::kBack:
            return QWebEnginePage::Back;
        case PageMenuItem::kForward:
            return QWebEnginePage::Forward;
        case PageMenuItem::kReload:
            return QWebEnginePage::Reload;
        case PageMenuItem::kStop:
            return QWebEnginePage::Stop;
        case PageMenuItem::kSavePage:
            return QWebEnginePage::SavePage;
        case PageMenuItem::kViewSource:
            return QWebEnginePage::ViewSource;
        case PageMenuItem::kCopyLinkUrl:
            return QWebEnginePage::CopyLinkToClipboard;
        case PageMenuItem::kSaveLink:
            return QWebEnginePage::DownloadLinkToDisk;
        case PageMenuItem::kCopyImage:
            return QWebEnginePage::CopyImageToClipboard;
        case PageMenuItem::kCopyImageUrl:
            return QWebEnginePage::CopyImageUrlToClipboard;
        case PageMenuItem::kSaveImage:
            return QWebEnginePage::DownloadImageToDisk;
        case PageMenuItem::kPlayPause:
            return QWebEnginePage::ToggleMediaPlayPause;
        case PageMenuItem::kMute:
            return QWebEnginePage::ToggleMediaMute;
        case PageMenuItem::kLoop:
            return QWebEnginePage::ToggleMediaLoop;
        case PageMenuItem::kShowControls:
            return QWebEnginePage::ToggleMediaControls;
        case PageMenuItem::kCopyMediaUrl:
            return QWebEnginePage::CopyMediaUrlToClipboard;
        case PageMenuItem::kSaveMedia:
            return QWebEnginePage::DownloadMediaToDisk;
        case PageMenuItem::kUndo:
            return QWebEnginePage::Undo;
        case PageMenuItem::kRedo:
            return QWebEnginePage::Redo;
        case PageMenuItem::kCut:
            return QWebEnginePage::Cut;
        case PageMenuItem::kCopy:
            return QWebEnginePage::Copy;
        case PageMenuItem::kPaste:
            return QWebEnginePage::Paste;
        case PageMenuItem::kSelectAll:
            return QWebEnginePage::SelectAll;
        default:
            return QWebEnginePage::NoWebAction;
    }
}
}  // namespace

QMenu* MakePageContextMenu(QWebEngineView* view, std::function<void(const QUrl&)> openInNewTab) {
    const QWebEngineContextMenuRequest* request = view->lastContextMenuRequest();
    QWebEnginePage* page = view->page();
    if (!request || !page)
        return nullptr;
    const tab::PageMenuContext context = ContextOf(*request, *page);
    const std::vector<PageMenuItem> items = tab::PageMenuItems(context);
    if (items.empty())
        return nullptr;
    auto* menu = new QMenu(view);
    const QUrl link = request->linkUrl();
    const QUrl media = request->mediaUrl();
    for (PageMenuItem item : items) {
        if (item == PageMenuItem::kSeparator) {
            menu->addSeparator();
            continue;
        }
        const std::string_view text = tab::PageMenuText(item, context);
        QAction* action = menu->addAction(QtText(text));
        action->setEnabled(tab::PageMenuItemEnabled(item, context));
        if (tab::PageMenuItemCheckable(item)) {
            action->setCheckable(true);
            action->setChecked(tab::PageMenuItemChecked(item, context));
        }
        if (item == PageMenuItem::kOpenLinkInNewTab || item == PageMenuItem::kOpenImageInNewTab) {
            const QUrl target = item == PageMenuItem::kOpenLinkInNewTab ? link : media;
            QObject::connect(action, &QAction::triggered, menu,
                             [openInNewTab, target] { openInNewTab(target); });
            continue;
        }
        const QWebEnginePage::WebAction webAction = ActionOf(item);
        QObject::connect(action, &QAction::triggered, page,
                         [page, webAction] { page->triggerAction(webAction); });
    }
    return menu;
}

}  // namespace ferulo::ui
