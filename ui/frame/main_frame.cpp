#include "ui/frame/main_frame.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QDateTime>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMenuBar>
#include <QStatusBar>
#include <QStringListModel>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

#include "core/app/app_settings.h"
#include "core/app/file_io.h"
#include "core/app/session_files.h"
#include "core/app/startup.h"
#include "core/app/window_layout.h"
#include "core/frame/address_bar.h"
#include "core/frame/band_layout.h"
#include "core/frame/command_table.h"
#include "core/frame/tab_activation.h"
#include "core/frame/toolbar_state.h"
#include "core/frame/window_placement.h"
#include "ui/app/animation_player.h"
#include "ui/frame/band_bar.h"
#include "ui/frame/command_ids.h"
#include "ui/panes/dlg_document.h"
#include "ui/panes/document_bar.h"
#include "ui/settings/start_up_url_dialog.h"
#include "ui/tab/browser_engine.h"
#include "ui/tab/child_frame.h"
#include "ui/tab/ferulo_view.h"

namespace ferulo::ui {

CMainFrame::CMainFrame(app::AppSettings& settings, const QString& profileDir, QWidget* parent)
    : QMainWindow(parent),
      settings_(settings),
      profileDir_(profileDir),
      iniPath_(profileDir + QStringLiteral("/Ferulo.ini")),
      mdi_(new QMdiArea(this)),
      tabEnvironment_{settings, popupRules_, profileDir + QStringLiteral("/Favorites")} {
    app::LoadWindowLayout(storedLayout_, iniPath_.toStdString());
    popupRules_.assign(
        tab::ReadPopupRules((profileDir + QLatin1Char('/') + tab::kPopupRuleFile).toStdString()));
    setWindowTitle(QStringLiteral("Ferulo"));
    setObjectName(QStringLiteral("Ferulo"));
    mdi_->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    createTabStrip();
    connect(mdi_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
        tabActivated(qobject_cast<CChildFrame*>(window));
        showActiveUrl();
        updateCommandStates();
    });

    createActions();
    createTabCommands();
    createPopupCommands();
    createSelectionMenu();
    addCommand(36042, QStringLiteral("ツールバーのカスタマイズ(&G)"), QKeySequence(),
               [this] { customizeToolBar(); });
    auto barSwitch = [this](int id, uint8_t app::AppSettings::*setting) {
        QAction* action = addCommand(id, QString(), QKeySequence(), [this, id, setting] {
            settings_.*setting = settings_.*setting ? 0 : 1;
            applyBarVisibility();
        });
        action->setCheckable(true);
    };
    barSwitch(36043, &app::AppSettings::Bar_Tool);
    barSwitch(36054, &app::AppSettings::Bar_Address);
    barSwitch(36055, &app::AppSettings::Bar_Fer);
    barSwitch(59393, &app::AppSettings::Bar_Status);
    // The Go band is kept only through the band layout, not in the settings.
    QAction* goBand = addCommand(36296, QString(), QKeySequence(), [this] {
        goBandShown_ = !goBandShown_;
        applyBarVisibility();
    });
    goBand->setCheckable(true);
    applyCommandTable();
    createToolBar();
    createDocumentBar();
    createMenus();
    statusBar()->showMessage(QString());
    dateLabel_ = new QLabel(this);
    timeLabel_ = new QLabel(this);
    statusBar()->addPermanentWidget(dateLabel_);
    statusBar()->addPermanentWidget(timeLabel_);
    auto* clock = new QTimer(this);
    connect(clock, &QTimer::timeout, this, &CMainFrame::updateClock);
    clock->start(1000);
    updateClock();
    updateCommandStates();
}

CMainFrame::~CMainFrame() {
    // The tabs go while this window is still whole: their going reaches back into it.
    closing_ = true;
    disconnect(mdi_, nullptr, this, nullptr);
    disconnect(documentBar_, nullptr, this, nullptr);
    disconnect(documentPage_, nullptr, this, nullptr);
    for (CChildFrame* tab : tabs()) {
        documentPage_->removeRow(&tab->view()->state());
        delete tab;
    }
    frames_.clear();
}

QAction* CMainFrame::addCommand(int id, const QString& text, const QKeySequence& shortcut,
                                std::function<void()> handler) {
    auto* action = new QAction(text, this);
    action->setData(id);
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    connect(action, &QAction::triggered, this, [handler] { handler(); });
    commands_.insert(id, action);
    addAction(action);
    return action;
}

QAction* CMainFrame::command(int id) const {
    return commands_.value(id);
}

void CMainFrame::onPageCommand(const std::function<void(CFeruloView*)>& action) {
    if (CFeruloView* view = activeView())
        action(view);
}

void CMainFrame::createActions() {
    using namespace cmd;
    auto page = [this](void (BrowserEngine::*op)()) {
        return [this, op] { onPageCommand([op](CFeruloView* v) { (v->engine()->*op)(); }); };
    };
    addCommand(kBack, QStringLiteral("戻る"), QKeySequence(Qt::ALT | Qt::Key_Left),
               page(&BrowserEngine::GoBack));
    addCommand(kForward, QStringLiteral("進む"), QKeySequence(Qt::ALT | Qt::Key_Right),
               page(&BrowserEngine::GoForward));
    addCommand(kStop, QStringLiteral("中止"), QKeySequence(), page(&BrowserEngine::Stop));
    addCommand(kReload, QStringLiteral("更新"), QKeySequence(Qt::Key_F5),
               page(&BrowserEngine::Refresh));
    addCommand(kHome, QStringLiteral("ホーム"), QKeySequence(Qt::ALT | Qt::Key_Home),
               page(&BrowserEngine::GoHome));
    addCommand(kSaveAs, QStringLiteral("名前を付けて保存(&J)..."), QKeySequence(),
               page(&BrowserEngine::SaveAs));
    addCommand(kPageSetup, QStringLiteral("ページ設定(&G)..."), QKeySequence(),
               page(&BrowserEngine::PageSetup));
    addCommand(kPrintPreview, QStringLiteral("印刷プレビュー(&H)"),
               QKeySequence(QStringLiteral("Ctrl+Shift+P")), page(&BrowserEngine::PrintPreview));
    addCommand(kPrint, QStringLiteral("印刷(&I)"), QKeySequence(QStringLiteral("Ctrl+P")),
               page(&BrowserEngine::Print));
    addCommand(kExit, QStringLiteral("アプリケーションの終了(&E)"), QKeySequence(),
               [this] { close(); });
    addCommand(kCut, QStringLiteral("切り取り(&B)"), QKeySequence(), page(&BrowserEngine::Cut));
    addCommand(kCopy, QStringLiteral("コピー[IE互換](&D)"), QKeySequence(),
               page(&BrowserEngine::Copy));
    addCommand(kPaste, QStringLiteral("貼り付け(&E)"), QKeySequence(), page(&BrowserEngine::Paste));
    addCommand(kSelectAll, QStringLiteral("全て選択(&F)"), QKeySequence(),
               page(&BrowserEngine::SelectAll));
    addCommand(kFind, QStringLiteral("このページの検索(&G)..."), QKeySequence(),
               page(&BrowserEngine::ShowFindDialog));
    addCommand(kViewSource, QStringLiteral("ソース表示(&K)"),
               QKeySequence(QStringLiteral("Ctrl+Alt+V")), page(&BrowserEngine::ViewSource));
    addCommand(kInternetOptions, QStringLiteral("インターネットオプション(&C)..."), QKeySequence(),
               [this] {
                   if (CFeruloView* view = activeView()) {
                       view->engine()->ShowInternetOptions();
                   } else {
                       BrowserEngine::ShowInternetOptionsFor(this);
                   }
               });
    addCommand(kFocusAddress, QStringLiteral("アドレスバーへ移動"),
               QKeySequence(QStringLiteral("Alt+D")), [this] {
                   address_->setFocus();
                   address_->lineEdit()->selectAll();
               });
    addCommand(kGo, QStringLiteral("移動"), QKeySequence(), [this] { goToAddress(); });
    addCommand(kSaveWindowSet, QStringLiteral("ウインドウの保存(&D)"),
               QKeySequence(QStringLiteral("Ctrl+S")), [this] { saveWindowSet(); });
    addCommand(kRestoreWindowSet, QStringLiteral("ウインドウの復元(&E)"),
               QKeySequence(QStringLiteral("Ctrl+Shift+S")), [this] {
                   restoreWindowSet(app::kWindowFile, QStringLiteral("ｳｲﾝﾄﾞｳを復元しますか？"));
               });
    addCommand(kRestoreLastExit, QStringLiteral("前回終了時に復元(&F)"),
               QKeySequence(QStringLiteral("Ctrl+Shift+W")), [this] {
                   restoreWindowSet(app::kWindowCloseFile,
                                    QStringLiteral("前回終了時のｳｲﾝﾄﾞｳを復元しますか？"));
               });
    addCommand(kAddStartUpUrl, QStringLiteral("スタートアップURLに追加(&N)..."), QKeySequence(),
               [this] { addStartUpUrl(); });
    QAction* doubleInstance = addCommand(
        kAllowDoubleInstance, QStringLiteral("複数起動を許可する(&F)"), QKeySequence(), [this] {
            settings_.bDoubleInstance = settings_.bDoubleInstance ? 0 : 1;
            // Written at once, so that the next start already sees it.
            app::SaveSingleKey(iniPath_.toStdString(), "bDoubleInstance", "bDoubleInstance",
                               std::to_string(settings_.bDoubleInstance));
            command(cmd::kAllowDoubleInstance)->setChecked(settings_.bDoubleInstance);
        });
    doubleInstance->setCheckable(true);
    doubleInstance->setChecked(settings_.bDoubleInstance);
}

void CMainFrame::createToolBar() {
    // The top bar holds four bands the user can move and size: address, Go, animation and the
    // buttons; their arrangement is kept in the Rebar text.
    auto* top = addToolBar(QStringLiteral("Rebar"));
    top->setObjectName(QStringLiteral("rebar"));
    top->setMovable(false);
    top->setFloatable(false);
    bandBar_ = new CBandBar(top);
    bandBar_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    top->addWidget(bandBar_);

    auto* bar = new QToolBar(QStringLiteral("ツールバー"), bandBar_);
    bar->setObjectName(QStringLiteral("toolbar"));
    // The button size follows the height of the user's toolbar.bmp: 16, 24 or 32 pixels.
    const int cell = QImageReader(profileDir_ + QStringLiteral("/Res/toolbar.bmp")).size().height();
    bar->setIconSize(cell > 0 ? QSize(cell, cell) : QSize(16, 16));
    buildToolBar(bar);

    auto* addressBand = new QWidget(bandBar_);
    auto* addressLayout = new QHBoxLayout(addressBand);
    addressLayout->setContentsMargins(2, 0, 2, 0);
    auto* label = new QLabel(QStringLiteral("アドレス(D) "), addressBand);
    address_ = new QComboBox(addressBand);
    address_->setEditable(true);
    address_->setInsertPolicy(QComboBox::NoInsert);
    address_->setDuplicatesEnabled(true);
    if (settings_.bAddBar_AutoCompEnable == 1) {
        completionModel_ = new QStringListModel(this);
        auto* completer = new QCompleter(completionModel_, address_);
        completer->setCaseSensitivity(Qt::CaseInsensitive);
        completer->setFilterMode(Qt::MatchContains);
        completer->setMaxVisibleItems(12);
        address_->setCompleter(completer);
    }
    address_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    label->setBuddy(address_);
    addressLayout->addWidget(label);
    addressLayout->addWidget(address_);

    if (const frame::CommandInfo* go = frame::FindCommand(cmd::kGo)) {
        const QIcon icon = pictureFor(*go, static_cast<int>(frame::PictureUse::kGoButton));
        if (!icon.isNull())
            command(cmd::kGo)->setIcon(icon);
    }
    auto* goButton = new QToolButton(bandBar_);
    goButton->setDefaultAction(command(cmd::kGo));
    goButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    goButton->setAutoRaise(true);

    // Plays while any tab is loading, and rests on its first frame otherwise.
    animation_ = new AnimationPlayer(bandBar_);
    animation_->open(profileDir_ + QStringLiteral("/Res/Fer.avi"));
    const QSize clip = animation_->clipSize();
    const int height = 28;
    animation_->setFixedSize(clip.isEmpty() ? QSize(47, height)
                                            : QSize(clip.width() * height / clip.height(), height));

    // Bands keep the style bits of the original layout; a stored layout sets order, widths,
    // rows and which are hidden.
    const std::vector<frame::BandEntry> defaults = frame::ParseBandLayout(app::kDefaultRebarText);
    auto styleOf = [&defaults](int id) {
        for (const frame::BandEntry& entry : defaults) {
            if (entry.id == id)
                return entry.style & ~(frame::kBandBreak | frame::kBandHidden);
        }
        return 0u;
    };
    bandBar_->addBand(frame::kAddressBand, addressBand, 200, styleOf(frame::kAddressBand));
    bandBar_->addBand(frame::kGoBand, goButton, goButton->sizeHint().width(),
                      styleOf(frame::kGoBand));
    bandBar_->addBand(frame::kAnimationBand, animation_, animation_->width(),
                      styleOf(frame::kAnimationBand));
    bandBar_->addBand(frame::kToolbarBand, bar, 100, styleOf(frame::kToolbarBand));
    std::vector<frame::BandEntry> stored = frame::ParseBandLayout(storedLayout_.rebarText);
    bandBar_->applyLayout(stored.empty() ? defaults : stored);
    // The Go band's switch is kept only in the band layout text, as its hidden bit.
    goBandShown_ = bandBar_->isBandVisible(frame::kGoBand);
    applyBarVisibility();

    connect(address_->lineEdit(), &QLineEdit::returnPressed, this, &CMainFrame::goToAddress);
    connect(address_, &QComboBox::activated, this, [this] { goToAddress(); });
}

std::string CMainFrame::bandLayoutText() const {
    return frame::FormatBandLayout(bandBar_->layout());
}

void CMainFrame::applyBarVisibility() {
    if (!bandBar_)
        return;
    bandBar_->setBandVisible(frame::kToolbarBand, settings_.Bar_Tool != 0);
    bandBar_->setBandVisible(frame::kAddressBand, settings_.Bar_Address != 0);
    bandBar_->setBandVisible(frame::kGoBand, goBandShown_);
    bandBar_->setBandVisible(frame::kAnimationBand, settings_.Bar_Fer != 0);
    statusBar()->setVisible(settings_.Bar_Status != 0);
    command(36043)->setChecked(settings_.Bar_Tool != 0);
    command(36054)->setChecked(settings_.Bar_Address != 0);
    command(36055)->setChecked(settings_.Bar_Fer != 0);
    command(59393)->setChecked(settings_.Bar_Status != 0);
    command(36296)->setChecked(goBandShown_);
}

void CMainFrame::createMenus() {
    buildMenuBar();
    connect(this, &CMainFrame::tabCountChanged, this, [this] { buildMenuBar(); });
}

void CMainFrame::updateWindowMenu() {
    if (!windowMenu_)
        return;
    const QList<QAction*> items = windowMenu_->actions();
    for (int i = windowMenuFixedCount_; i < items.size(); ++i) {
        windowMenu_->removeAction(items[i]);
        if (items[i]->parent() == windowMenu_)
            delete items[i];
    }
    const QList<CChildFrame*> list = tabs();
    if (list.isEmpty())
        return;
    windowMenu_->addSeparator();
    int number = 1;
    for (CChildFrame* tab : list) {
        QString title = tab->windowTitle();
        title.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QString text = number < 10 ? QStringLiteral("&%1 %2").arg(number).arg(title)
                                   : QStringLiteral("%1 %2").arg(number).arg(title);
        QAction* item = windowMenu_->addAction(text);
        item->setCheckable(true);
        item->setChecked(tab == activeTab());
        connect(item, &QAction::triggered, this, [this, tab] { mdi_->setActiveSubWindow(tab); });
        ++number;
    }
}

void CMainFrame::goToAddress() {
    const QString text = address_->currentText();
    const bool inverted =
        QApplication::keyboardModifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
    const frame::AddressBarDecision decision =
        frame::GoEnterRule(text.toStdString(), activeView() != nullptr, inverted, settings_);
    switch (decision.action) {
        case frame::AddressBarAction::None:
            return;
        case frame::AddressBarAction::NavigateActiveTab:
            activeView()->navigate(text);
            break;
        case frame::AddressBarAction::OpenNewTab:
            OpenUrlInNewTab(text, decision.openSource);
            break;
    }
    if (decision.appendToList)
        address_->addItem(text);
    if (decision.focusAddressBar)
        address_->setFocus();
}

void CMainFrame::setCompletionUrls(const QStringList& urls) {
    if (completionModel_)
        completionModel_->setStringList(urls);
}

void CMainFrame::addCompletionUrl(const QString& url) {
    if (!completionModel_ || completionModel_->stringList().contains(url))
        return;
    completionModel_->insertRows(0, 1);
    completionModel_->setData(completionModel_->index(0), url);
}

void CMainFrame::updateClock() {
    static const QLocale japanese(QLocale::Japanese);
    const QDateTime now = QDateTime::currentDateTime();
    dateLabel_->setText(japanese.toString(now.date(), QStringLiteral("yyyy/MM/dd(ddd)")));
    timeLabel_->setText(now.time().toString(QStringLiteral("HH:mm:ss")));
}

void CMainFrame::showActiveUrl() {
    CFeruloView* view = activeView();
    address_->setEditText(view ? QString::fromStdString(view->state().url) : QString());
    setWindowTitle(activeTab() ? activeTab()->windowTitle() + QStringLiteral(" - Ferulo")
                               : QStringLiteral("Ferulo"));
}

void CMainFrame::updateCommandStates() {
    CFeruloView* view = activeView();
    const bool hasPage = view != nullptr;
    for (int id : {cmd::kStop,         cmd::kReload,         cmd::kHome,         cmd::kSaveAs,
                   cmd::kPageSetup,    cmd::kPrintPreview,   cmd::kPrint,        cmd::kCut,
                   cmd::kCopy,         cmd::kPaste,          cmd::kSelectAll,    cmd::kFind,
                   cmd::kViewSource,   cmd::kCloseTab,       cmd::kCloseOthers,  cmd::kCloseLeft,
                   cmd::kCloseRight,   cmd::kPreviousWindow, cmd::kNextWindow,   cmd::kAutoReload,
                   cmd::kNavigateLock, cmd::kDomainLock,     cmd::kTextSizeStep, cmd::kGoTo,
                   cmd::kCopyUrl,      cmd::kCopyTitle}) {
        command(id)->setEnabled(hasPage);
    }
    for (int id = cmd::kReloadNone; id <= cmd::kReloadUser; ++id)
        command(id)->setEnabled(hasPage);
    for (int id = cmd::kTextSizeLargest; id <= cmd::kTextSizeSmallest; ++id)
        command(id)->setEnabled(hasPage);
    updateQuickSettingChecks();
    command(cmd::kBack)->setEnabled(hasPage && !view->engine()->BackEntries().isEmpty());
    command(cmd::kForward)->setEnabled(hasPage && !view->engine()->ForwardEntries().isEmpty());
    if (!hasPage)
        return;
    const tab::TabState& state = view->state();
    command(cmd::kAutoReload)->setChecked(state.autoReload);
    command(cmd::kNavigateLock)->setChecked(state.navigateLock);
    command(cmd::kDomainLock)->setChecked(state.domainLock);
    command(activeTab()->reloadMenuChoice)->setChecked(true);
    command(view->textSizeCommand())->setChecked(true);
}

QString CMainFrame::sessionFile(const char* name) const {
    return profileDir_ + QLatin1Char('/') + QString::fromUtf8(name);
}

void CMainFrame::saveWindowSet() {
    const auto answer =
        QMessageBox::question(this, QStringLiteral("Ferulo"),
                              QStringLiteral("現在表示しているｳｲﾝﾄﾞｳを保存しますか？\n"
                                             "[ﾌｧｲﾙ]-[ｳｲﾝﾄﾞｳの復元]で復元できます。"));
    if (answer != QMessageBox::Yes)
        return;
    std::vector<std::string> urls;
    for (const QString& url : tabUrls())
        urls.push_back(url.toStdString());
    app::WriteUrlList(sessionFile(app::kWindowFile).toStdString(), urls);
}

void CMainFrame::restoreWindowSet(const char* fileName, const QString& question) {
    if (QMessageBox::question(this, QStringLiteral("Ferulo"), question) != QMessageBox::Yes)
        return;
    const std::string path = sessionFile(fileName).toStdString();
    if (!app::IsRegularFile(path))
        return;
    setUpdatesEnabled(false);
    for (const std::string& url : app::ReadUrlList(path))
        OpenUrlInNewTab(QString::fromStdString(url), frame::kOpenLink);
    setUpdatesEnabled(true);
}

void CMainFrame::addStartUpUrl() {
    CFeruloView* view = activeView();
    StartUpUrlDialog dialog(view ? QString::fromStdString(view->state().url) : QString(), true,
                            this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    app::AppendStartUpEntry(sessionFile(app::kStartUpUrlFile).toStdString(),
                            dialog.url().toStdString(), dialog.isEnabledEntry());
}

void CMainFrame::showWithStoredPlacement() {
    const app::WinPos& pos = storedLayout_.winPos;
    QRect desktop;
    for (const QScreen* screen : QGuiApplication::screens())
        desktop = desktop.united(screen->geometry());
    const frame::Rect placed =
        frame::PlaceOnDesktop({pos.left, pos.top, pos.right, pos.bottom},
                              {desktop.left(), desktop.top(), desktop.left() + desktop.width(),
                               desktop.top() + desktop.height()});
    if (placed.right > placed.left && placed.bottom > placed.top)
        setGeometry(placed.left, placed.top, placed.right - placed.left,
                    placed.bottom - placed.top);
    if (pos.showCmd == 3) {
        showMaximized();
    } else if (pos.showCmd == 2) {
        showMinimized();
    } else {
        show();
    }
}

void CMainFrame::saveWindowLayout() {
    // Groups this window does not own yet (the Favorite pane, the plug-in bar) keep what was read.
    app::WindowLayout layout = storedLayout_;
    const QRect r = normalGeometry();
    layout.winPos.left = static_cast<uint16_t>(r.left());
    layout.winPos.top = static_cast<uint16_t>(r.top());
    layout.winPos.right = static_cast<uint16_t>(r.left() + r.width());
    layout.winPos.bottom = static_cast<uint16_t>(r.top() + r.height());
    layout.winPos.showCmd = isMaximized() ? 3 : isMinimized() ? 2 : 1;
    layout.rebarText = bandLayoutText();
    app::PaneLayout& pane = layout.documentPane;
    if (documentBar_->isFloating()) {
        pane.DocPos = app::kDockFloating;
        pane.sizeFloatCX = documentBar_->width();
        pane.sizeFloatCY = documentBar_->height();
        pane.sizeFloatX = documentBar_->x();
        pane.sizeFloatY = documentBar_->y();
    } else {
        switch (dockWidgetArea(documentBar_)) {
            case Qt::TopDockWidgetArea:
                pane.DocPos = app::kDockTop;
                break;
            case Qt::LeftDockWidgetArea:
                pane.DocPos = app::kDockLeft;
                break;
            case Qt::RightDockWidgetArea:
                pane.DocPos = app::kDockRight;
                break;
            default:
                pane.DocPos = app::kDockBottom;
                break;
        }
        if (pane.DocPos == app::kDockTop || pane.DocPos == app::kDockBottom) {
            pane.sizeHorzCX = documentBar_->width();
            pane.sizeHorzCY = documentBar_->height();
        } else {
            pane.sizeVertCX = documentBar_->width();
            pane.sizeVertCY = documentBar_->height();
        }
    }
    app::SaveWindowLayout(layout, iniPath_.toStdString());
    frame::WriteToolbarState(sessionFile("toolbar.dat").toStdString(), toolbarLayout_);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (!closing_) {
        closing_ = true;
        if (onClosing)
            onClosing();
    }
    event->accept();
}

}  // namespace ferulo::ui
