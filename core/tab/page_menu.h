// The menu of a right click in a page without a selection: which items it holds for what lies
// under the pointer (a link, a picture, a video or sound, a text field, the page itself), their
// Japanese texts and whether each can be used now.
#pragma once

#include <string_view>
#include <vector>

namespace ferulo::tab {

enum class PageMenuItem {
    kSeparator,
    kBack,
    kForward,
    kReload,
    kStop,
    kSavePage,
    kViewSource,
    kOpenLinkInNewTab,
    kCopyLinkUrl,
    kSaveLink,
    kOpenImageInNewTab,
    kCopyImage,
    kCopyImageUrl,
    kSaveImage,
    kPlayPause,
    kMute,
    kLoop,
    kShowControls,
    kCopyMediaUrl,
    kSaveMedia,
    kUndo,
    kRedo,
    kCut,
    kCopy,
    kPaste,
    kSelectAll,
};

enum class PageMedia { kNone, kImage, kVideo, kAudio, kOther };

struct PageMenuContext {
    bool onLink = false;
    PageMedia media = PageMedia::kNone;
    bool editable = false;
    bool canGoBack = false;
    bool canGoForward = false;
    bool loading = false;
    // Of a text field: what the engine says can be done.
    bool canUndo = false;
    bool canRedo = false;
    bool canCut = false;
    bool canCopy = false;
    bool canPaste = false;
    bool canSelectAll = false;
    // Of a video or sound.
    bool mediaPaused = false;
    bool mediaMuted = false;
    bool mediaLooping = false;
    bool mediaControls = false;
};

// In menu order, separators between groups, never two in a row nor at an end.
std::vector<PageMenuItem> PageMenuItems(const PageMenuContext& context);
// The item's text with its mnemonic; play and mute read as what they will do.
std::string_view PageMenuText(PageMenuItem item, const PageMenuContext& context);
bool PageMenuItemEnabled(PageMenuItem item, const PageMenuContext& context);
// The items shown with a check mark, and whether it shows.
bool PageMenuItemCheckable(PageMenuItem item);
bool PageMenuItemChecked(PageMenuItem item, const PageMenuContext& context);

}  // namespace ferulo::tab
