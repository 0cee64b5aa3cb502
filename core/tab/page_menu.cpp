#include "core/tab/page_menu.h"

namespace ferulo::tab {

namespace {
using enum PageMenuItem;

void Append(std::vector<PageMenuItem>& items, std::initializer_list<PageMenuItem> group) {
    if (!items.empty() && items.back() != kSeparator)
        items.push_back(kSeparator);
    items.insert(items.end(), group);
}
}  // namespace

std::vector<PageMenuItem> PageMenuItems(const PageMenuContext& context) {
    std::vector<PageMenuItem> items;
    if (context.editable) {
        Append(items, {kUndo, kRedo});
        Append(items, {kCut, kCopy, kPaste});
        Append(items, {kSelectAll});
        return items;
    }
    if (context.onLink)
        Append(items, {kOpenLinkInNewTab, kCopyLinkUrl, kSaveLink});
    switch (context.media) {
        case PageMedia::kImage:
            Append(items, {kOpenImageInNewTab, kCopyImage, kCopyImageUrl, kSaveImage});
            break;
        case PageMedia::kVideo:
        case PageMedia::kAudio:
            Append(items, {kPlayPause, kMute, kLoop, kShowControls});
            Append(items, {kCopyMediaUrl, kSaveMedia});
            break;
        case PageMedia::kNone:
        case PageMedia::kOther:
            break;
    }
    if (items.empty()) {
        Append(items, {kBack, kForward, context.loading ? kStop : kReload});
        Append(items, {kSavePage});
        Append(items, {kSelectAll, kViewSource});
    }
    return items;
}

std::string_view PageMenuText(PageMenuItem item, const PageMenuContext& context) {
    switch (item) {
        case kSeparator:
            return "";
        case kBack:
            return "戻る(&B)";
        case kForward:
            return "進む(&F)";
        case kReload:
            return "最新の情報に更新(&R)";
        case kStop:
            return "中止(&S)";
        case kSavePage:
            return "名前を付けてページを保存(&A)...";
        case kViewSource:
            return "ソースの表示(&V)";
        case kOpenLinkInNewTab:
            return "リンクを新しいタブで開く(&T)";
        case kCopyLinkUrl:
            return "リンクのアドレスをコピー(&C)";
        case kSaveLink:
            return "名前を付けてリンク先を保存(&K)...";
        case kOpenImageInNewTab:
            return "画像を新しいタブで開く(&I)";
        case kCopyImage:
            return "画像をコピー(&Y)";
        case kCopyImageUrl:
            return "画像のアドレスをコピー(&O)";
        case kSaveImage:
            return "名前を付けて画像を保存(&V)...";
        case kPlayPause:
            return context.mediaPaused ? "再生(&P)" : "一時停止(&P)";
        case kMute:
            return context.mediaMuted ? "ミュートを解除(&M)" : "ミュート(&M)";
        case kLoop:
            return "繰り返し再生(&L)";
        case kShowControls:
            return "コントロールを表示(&N)";
        case kCopyMediaUrl:
            return context.media == PageMedia::kAudio ? "音声のアドレスをコピー(&O)"
                                                      : "動画のアドレスをコピー(&O)";
        case kSaveMedia:
            return context.media == PageMedia::kAudio ? "名前を付けて音声を保存(&V)..."
                                                      : "名前を付けて動画を保存(&V)...";
        case kUndo:
            return "元に戻す(&U)";
        case kRedo:
            return "やり直し(&R)";
        case kCut:
            return "切り取り(&T)";
        case kCopy:
            return "コピー(&C)";
        case kPaste:
            return "貼り付け(&P)";
        case kSelectAll:
            return "すべて選択(&A)";
    }
    return "";
}

bool PageMenuItemEnabled(PageMenuItem item, const PageMenuContext& context) {
    switch (item) {
        case kBack:
            return context.canGoBack;
        case kForward:
            return context.canGoForward;
        case kUndo:
            return context.canUndo;
        case kRedo:
            return context.canRedo;
        case kCut:
            return context.canCut;
        case kCopy:
            return context.canCopy;
        case kPaste:
            return context.canPaste;
        case kSelectAll:
            return !context.editable || context.canSelectAll;
        case kSeparator:
            return false;
        default:
            return true;
    }
}

bool PageMenuItemCheckable(PageMenuItem item) {
    return item == kLoop || item == kShowControls;
}

bool PageMenuItemChecked(PageMenuItem item, const PageMenuContext& context) {
    return (item == kLoop && context.mediaLooping) ||
           (item == kShowControls && context.mediaControls);
}

}  // namespace ferulo::tab
