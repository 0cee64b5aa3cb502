#include "ui/frame/window_sizes.h"

#include <QMdiArea>
#include <QScreen>

#include "ui/frame/command_host.h"
#include "ui/frame/command_ids.h"
#include "ui/frame/main_frame.h"
#include "ui/settings/window_size_dialog.h"
#include "ui/tab/child_frame.h"
#include "ui/tab/tab_host.h"

namespace ferulo::ui {

namespace {

constexpr QSize kLarge(1024, 768);
constexpr QSize kSmall(800, 600);

bool IsRestored(const QWidget* window) {
    return !(window->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized));
}

// A tab window keeps its restored rectangle to itself while maximised: it is restored for a
// moment to read it, and maximised again before anything is painted.
QRect RestoredGeometry(CChildFrame* tab) {
    if (IsRestored(tab))
        return tab->geometry();
    const Qt::WindowStates state = tab->windowState();
    tab->showNormal();
    tab->giveUsableNormalSize();
    const QRect restored = tab->geometry();
    tab->setWindowState(state);
    return restored;
}

void SetRestoredGeometry(CChildFrame* tab, const QRect& rect) {
    tab->showNormal();
    tab->setGeometry(rect);
}

// The main window's size is that of its contents, as it is stored between runs; its place is
// that of its frame, so that the title bar stays on the screen.
void SetRestoredGeometry(CMainFrame& window, QPoint framePosition, QSize size) {
    window.showNormal();
    window.move(framePosition);
    window.resize(size);
}

}  // namespace

WindowSizes::WindowSizes(const FeatureContext& context)
    : QObject(&context.window), context_(context) {
    CommandHost& commands = context.commands;
    commands.add(cmd::kTabSize1024, QStringLiteral("子ウインドウサイズ1024×768(&L)"),
                 [this] { sizeTab(kLarge); });
    commands.add(cmd::kTabSize800, QStringLiteral("子ウインドウサイズﾞ800×600(&M)"),
                 [this] { sizeTab(kSmall); });
    commands.add(cmd::kTabSizeAsk, QStringLiteral("子ウインドウサイズ指定(&N)..."),
                 [this] { askTabSize(); });
    commands.add(cmd::kMainSize1024, QStringLiteral("親ウインドウサイズ1024×768(&O)"),
                 [this] { sizeMainWindow(kLarge); });
    commands.add(cmd::kMainSize800, QStringLiteral("親ウインドウサイズ800×600(&P)"),
                 [this] { sizeMainWindow(kSmall); });
    commands.add(cmd::kMainSizeAsk, QStringLiteral("親ウインドウサイズ指定(&Q)..."),
                 [this] { askMainWindowSize(); });
}

void WindowSizes::sizeTab(QSize size) {
    if (CChildFrame* tab = context_.tabs.activeTab())
        SetRestoredGeometry(tab, QRect(QPoint(0, 0), size));  // the tab area's own coordinates
}

void WindowSizes::askTabSize() {
    QPointer<CChildFrame> tab = context_.tabs.activeTab();
    if (!tab)
        return;
    const QRect restored = RestoredGeometry(tab);
    WindowSizeDialog dialog(restored.width(), restored.height(), &context_.window);
    // The tab may have gone while the dialog was open.
    if (dialog.exec() != QDialog::Accepted || !tab)
        return;
    SetRestoredGeometry(
        tab, QRect(RestoredGeometry(tab).topLeft(), QSize(dialog.newWidth(), dialog.newHeight())));
}

void WindowSizes::sizeMainWindow(QSize size) {
    CMainFrame& window = context_.window;
    const QScreen* screen = window.screen();
    SetRestoredGeometry(window, screen ? screen->availableGeometry().topLeft() : QPoint(0, 0),
                        size);
}

void WindowSizes::askMainWindowSize() {
    CMainFrame& window = context_.window;
    const QSize restored = window.normalGeometry().size();
    WindowSizeDialog dialog(restored.width(), restored.height(), &window);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The frame's corner of the restored window: its contents' corner less the frame's edges.
    const QPoint frameOffset = window.geometry().topLeft() - window.frameGeometry().topLeft();
    const QPoint corner = IsRestored(&window) ? window.frameGeometry().topLeft()
                                              : window.normalGeometry().topLeft() - frameOffset;
    SetRestoredGeometry(window, corner, QSize(dialog.newWidth(), dialog.newHeight()));
}

}  // namespace ferulo::ui
