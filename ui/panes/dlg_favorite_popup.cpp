/*
 * Shows one page from the favorites folder in a tool window whose size is kept in the settings.
 * The constructor works out the page's file, connects the engine's signals and only then starts
 * the load. Losing activation rolls the window up and regaining it unrolls it, with unrolled_
 * telling the two states apart. Closing stores the unrolled size, writes the markup back for the
 * pages that ask for it, and hides the window.
 */
#include "ui/panes/dlg_favorite_popup.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QPointer>
#include <QVBoxLayout>

#include "core/app/app_settings.h"
#include "core/panes/favorite_window_pages.h"
#include "core/panes/favorites_pages.h"
#include "core/panes/page_run.h"
#include "core/text/cp932.h"
#include "ui/app/application_icon.h"
#include "ui/app/qt_text.h"
#include "ui/panes/favorite_page_engine.h"
#include "ui/tab/browser_engine.h"

namespace ferulo::ui {

namespace {
constexpr int kSmallestSide = 50;

const QString kPageMarkup = QStringLiteral(
    "(function(){var h=document.getElementsByTagName('html')[0];return h?h.outerHTML:null;})()");
}  // namespace

CDlgFavoritePopup::CDlgFavoritePopup(const FeatureContext& context, int pageIndex, QWidget* owner)
    : QWidget(owner, Qt::Tool),
      context_(context),
      pageIndex_(pageIndex),
      page_(new FavoritePageEngine(context, pageIndex, this)) {
    // Without an entry for this index the window shows the index page and gets no title or stored
    // size.
    const panes::PopupPage* info = panes::PopupPageAt(pageIndex);
    const QString file = info ? QtText(info->file) : QtText(panes::kIndexPage);
    pagePath_ = page_->favoriteFolder() + file;
    if (info)
        setWindowTitle(QtText(info->title));
    setWindowIcon(ApplicationIcon());
    // Rolled up it keeps a line: a window of no height is taken off the screen.
    setMinimumSize(0, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Keeps the layout from forcing the page's minimum size on the window, which would block the
    // roll-up to one pixel.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(page_->widget());
    page_->widget()->setMinimumSize(0, 0);
    setFocusProxy(page_->widget());
    if (info) {
        const app::AppSettings& settings = context.settings;
        resize(std::max<int>(settings.*(info->width), kSmallestSide),
               std::max<int>(settings.*(info->height), kSmallestSide));
    }
    connect(page_, &FavoritePageEngine::closeRequested, this, &QWidget::close);
    // The page's script functions can be called only once the document is complete, so the text
    // waits here. Clearing it keeps a later load from handing it over again.
    connect(page_->engine(), &BrowserEngine::documentComplete, this, [this] {
        if (pageIndex_ != panes::kTextSearchPopup || pendingSelection_.isEmpty())
            return;
        page_->callSearchPageFunctions({{QStringLiteral("SetSelTextValues"), pendingSelection_}});
        pendingSelection_.clear();
    });
    page_->load(QUrl::fromLocalFile(pagePath_));
}

// A 300x400 window rolled up to 300x1 still gives 300x400.
QSize CDlgFavoritePopup::normalSize() const {
    return unrolled_.isNull() ? size() : unrolled_.size();
}

void CDlgFavoritePopup::unroll() {
    if (!unrolled_.isNull())
        setGeometry(unrolled_);
    unrolled_ = QRect();
    setWindowOpacity(1.0);
}

void CDlgFavoritePopup::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !context_.settings.bPopUpNewStyle ||
        !isVisible())
        return;
    if (isActiveWindow()) {
        unroll();
    } else {
        // A second deactivation while rolled up must not replace the full geometry with the
        // one-pixel one.
        if (unrolled_.isNull())
            unrolled_ = geometry();
        // Only the caption stays; the window manager keeps it.
        resize(width(), 1);
        // The setting runs from 0 to 255: 128 gives an opacity of about 0.5, and larger values
        // than 255 count as opaque.
        setWindowOpacity(std::clamp(context_.settings.bPopUpNewStyle_nnn / 255.0, 0.0, 1.0));
    }
}

void CDlgFavoritePopup::closeEvent(QCloseEvent* event) {
    if (const panes::PopupPage* info = panes::PopupPageAt(pageIndex_)) {
        const QSize size = normalSize();
        context_.settings.*(info->width) = static_cast<uint16_t>(size.width());
        context_.settings.*(info->height) = static_cast<uint16_t>(size.height());
    }
    if (panes::SavesPageBack(pageIndex_))
        savePageBack();
    // The window stays in its slot for the next time.
    event->ignore();
    hide();
}

void CDlgFavoritePopup::savePageBack() {
    const std::string path = QFileInfo(pagePath_).absoluteFilePath().toStdString();
    // The callback holds its own copy of the path and does not use the window. A page without an
    // html element yields null, and its file is then left alone.
    page_->engine()->RunProgramScript(kPageMarkup, [path](const QVariant& markup) {
        if (markup.typeId() != QMetaType::QString)
            return;
        // The page is HTML: a character the code page lacks stays as a character reference.
        panes::WritePage(path, text::Utf8ToCp932(markup.toString().toStdString(), [](char32_t c) {
                             return "&#" + std::to_string(static_cast<uint32_t>(c)) + ";";
                         }));
    });
}

}  // namespace ferulo::ui
