#include "core/tab/page_menu.h"

#include <gtest/gtest.h>

using namespace ferulo::tab;
using enum PageMenuItem;

namespace {

TEST(PageMenu, ItemsFollowWhatLiesUnderThePointer) {
    PageMenuContext page;
    PageMenuContext loading;
    loading.loading = true;
    PageMenuContext link;
    link.onLink = true;
    PageMenuContext linkedImage;
    linkedImage.onLink = true;
    linkedImage.media = PageMedia::kImage;
    PageMenuContext video;
    video.media = PageMedia::kVideo;
    PageMenuContext field;
    field.editable = true;
    field.onLink = true;  // a field inside a link is still a field
    const struct {
        const char* name;
        PageMenuContext context;
        std::vector<PageMenuItem> items;
    } cases[] = {
        {"page",
         page,
         {kBack, kForward, kReload, kSeparator, kSavePage, kSeparator, kSelectAll, kViewSource}},
        {"loading page",
         loading,
         {kBack, kForward, kStop, kSeparator, kSavePage, kSeparator, kSelectAll, kViewSource}},
        {"link", link, {kOpenLinkInNewTab, kCopyLinkUrl, kSaveLink}},
        {"picture in a link",
         linkedImage,
         {kOpenLinkInNewTab, kCopyLinkUrl, kSaveLink, kSeparator, kOpenImageInNewTab, kCopyImage,
          kCopyImageUrl, kSaveImage}},
        {"video",
         video,
         {kPlayPause, kMute, kLoop, kShowControls, kSeparator, kCopyMediaUrl, kSaveMedia}},
        {"text field",
         field,
         {kUndo, kRedo, kSeparator, kCut, kCopy, kPaste, kSeparator, kSelectAll}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PageMenuItems(c.context), c.items) << c.name;
}

TEST(PageMenu, EveryItemHasAJapaneseTextAndTheFieldsAskTheEngine) {
    PageMenuContext context;
    context.editable = true;
    context.canCopy = true;
    for (PageMenuItem item : {kUndo, kCut, kCopy, kPaste}) {
        EXPECT_FALSE(PageMenuText(item, context).empty());
        EXPECT_EQ(PageMenuItemEnabled(item, context), item == kCopy);
    }
    PageMenuContext paused;
    paused.media = PageMedia::kAudio;
    paused.mediaPaused = true;
    paused.mediaMuted = true;
    EXPECT_EQ(PageMenuText(kPlayPause, paused), "再生(&P)");
    EXPECT_EQ(PageMenuText(kMute, paused), "ミュートを解除(&M)");
    EXPECT_EQ(PageMenuText(kSaveMedia, paused), "名前を付けて音声を保存(&V)...");
    EXPECT_FALSE(PageMenuItemEnabled(kBack, PageMenuContext{}));
}

}  // namespace
