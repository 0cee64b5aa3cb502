/*
 * Keeps the menu bar in step with whether tabs are open, and writes the open tabs into the window
 * menu each time it is about to show. A change in the tab count runs update(), which refills the
 * bar when the choice of menu changes. listTabs() clears the entries it marked on an earlier show,
 * then adds a separator and one numbered entry per tab.
 */
#include "ui/frame/main_menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "core/frame/menu_data.h"
#include "ui/frame/command_host.h"
#include "ui/frame/main_frame.h"
#include "ui/tab/child_frame.h"
#include "ui/tab/tab_host.h"

namespace ferulo::ui {

namespace {
const char* const kTabListItem = "tabListItem";
}

MainMenu::MainMenu(const FeatureContext& context) : QObject(&context.window), context_(context) {
    update();
    connect(&context.tabs, &TabHost::tabCountChanged, this, &MainMenu::update);
    connect(&context.commands, &CommandHost::menuBarMenuAboutToShow, this,
            [this](QMenu* menu, const QString& title) {
                if (title.startsWith(QStringLiteral("ウインドウ")))
                    listTabs(menu);
            });
}

void MainMenu::update() {
    const int id = context_.tabs.count() > 0 ? frame::kTabMenu : frame::kNoTabMenu;
    // Going from three tabs to four keeps the same id, so the bar is left alone.
    if (id == menuId_)
        return;
    menuId_ = id;
    context_.commands.fillMenuBar(context_.window.menuBar(), id);
}

void MainMenu::listTabs(QMenu* windowMenu) {
    for (QAction* item : windowMenu->actions()) {
        if (item->property(kTabListItem).toBool()) {
            windowMenu->removeAction(item);
            // removeAction() merely detaches an item; one owned by the menu would live on with it.
            if (item->parent() == windowMenu)
                delete item;
        }
    }
    const QList<CChildFrame*> list = context_.tabs.tabs();
    if (list.isEmpty())
        return;
    windowMenu->addSeparator()->setProperty(kTabListItem, true);
    CChildFrame* active = context_.tabs.activeTab();
    int number = 1;
    for (CChildFrame* tab : list) {
        QString title = tab->windowTitle();
        title.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // Mnemonics stop at nine: "&3 title", but "12 title".
        const QString text = number < 10 ? QStringLiteral("&%1 %2").arg(number).arg(title)
                                         : QStringLiteral("%1 %2").arg(number).arg(title);
        QAction* item = windowMenu->addAction(text);
        item->setProperty(kTabListItem, true);
        item->setCheckable(true);
        item->setChecked(tab == active);
        connect(item, &QAction::triggered, this, [this, tab] { context_.tabs.activate(tab); });
        ++number;
    }
}

}  // namespace ferulo::ui
