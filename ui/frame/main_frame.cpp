/*
 * Builds the window's fixed skeleton and carries its layout from one session to the next. The
 * constructor reads Ferulo.ini into storedLayout_ first, because the bands take their arrangement
 * from it, and showWithStoredPlacement later uses the same copy. saveWindowLayout starts from that
 * copy, overwrites what the window itself knows, lets other parts add theirs through layoutSaving
 * and then writes the file. closing_ marks the teardown, whether a close event or the destructor
 * begins it.
 */
#include "ui/frame/main_frame.h"

#include <QCloseEvent>
#include <QDockWidget>
#include <QGuiApplication>
#include <QMdiArea>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/app/app_settings.h"
#include "core/frame/band_layout.h"
#include "core/frame/window_placement.h"
#include "ui/app/application_icon.h"
#include "ui/frame/band_bar.h"
#include "ui/frame/command_host.h"
#include "ui/frame/command_ids.h"
#include "ui/tab/tab_host.h"

namespace ferulo::ui {

namespace {
// Indexed by a stored DocPos of 0 to 3, so the order here is part of the file format; placePane
// checks the range before indexing.
constexpr Qt::DockWidgetArea kDockAreas[] = {Qt::TopDockWidgetArea, Qt::LeftDockWidgetArea,
                                             Qt::RightDockWidgetArea, Qt::BottomDockWidgetArea};
}

CMainFrame::CMainFrame(app::AppSettings& settings, const QString& profileDir, QWidget* parent)
    : QMainWindow(parent), settings_(settings), profileDir_(profileDir), mdi_(new QMdiArea) {
    app::LoadWindowLayout(storedLayout_, profileFile(QStringLiteral("Ferulo.ini")).toStdString());
    setWindowTitle(QStringLiteral("Ferulo"));
    setWindowIcon(ApplicationIcon());
    setObjectName(QStringLiteral("Ferulo"));

    mdi_->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* central = new QWidget(this);
    centralLayout_ = new QVBoxLayout(central);
    centralLayout_->setContentsMargins(0, 0, 0, 0);
    centralLayout_->setSpacing(0);
    centralLayout_->addWidget(mdi_);
    setCentralWidget(central);

    // The top bar holds bands the user can move and size; their arrangement is kept in the
    // Rebar text and applied to each band as it arrives.
    auto* top = addToolBar(QStringLiteral("Rebar"));
    top->setObjectName(QStringLiteral("rebar"));
    top->setMovable(false);
    top->setFloatable(false);
    bands_ = new CBandBar(top);
    bands_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    const std::vector<frame::BandEntry> defaults = frame::ParseBandLayout(app::kDefaultRebarText);
    const std::vector<frame::BandEntry> stored = frame::ParseBandLayout(storedLayout_.rebarText);
    // An empty or unreadable Rebar text parses to no bands, and the defaults then stand in for the
    // stored arrangement. This has to come before any addBand, since each band is arranged as it
    // arrives.
    bands_->setStoredLayout(stored.empty() ? defaults : stored, defaults);
    top->addWidget(bands_);
    statusBar()->showMessage(QString());

    tabHost_ = new TabHost(settings_, profileDir_, mdi_, this);
    commands_ = new CommandHost(settings_, profileDir_, this);
    connect(tabHost_, &TabHost::activeTabUpdated, commands_, &CommandHost::refreshChecks);
    commands_->add(cmd::kExit, QStringLiteral("アプリケーションの終了(&E)"), [this] { close(); });
}

CMainFrame::~CMainFrame() {
    // The tabs go first, while every part that heard of them still exists.
    closing_ = true;
    delete tabHost_;
    // tabHost() gives null, not a dangling pointer, during the rest of the teardown.
    tabHost_ = nullptr;
}

QString CMainFrame::profileFile(const QString& name) const {
    return profileDir_ + QLatin1Char('/') + name;
}

void CMainFrame::placeTabStrip(QWidget* strip, bool atBottom) {
    // Taking the strip out first lets the same call move it later: the index then counts only the
    // tab windows, so 0 is above them and 1 below.
    centralLayout_->removeWidget(strip);
    centralLayout_->insertWidget(atBottom ? 1 : 0, strip);
}

// A DocPos that names no dock area falls back to the bottom. A floating pane is docked first as
// well, which gives it an area of this window to return to.
void CMainFrame::placePane(QDockWidget* pane, const app::PaneLayout& stored) {
    const bool floating = stored.DocPos == app::kDockFloating;
    const Qt::DockWidgetArea area = stored.DocPos >= 0 && stored.DocPos < 4
                                        ? kDockAreas[stored.DocPos]
                                        : Qt::BottomDockWidgetArea;
    addDockWidget(area, pane);
    if (floating) {
        pane->setFloating(true);
        pane->setGeometry(stored.sizeFloatX, stored.sizeFloatY, stored.sizeFloatCX,
                          stored.sizeFloatCY);
    } else if (area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea) {
        // Only the size across the dock area is restored, the width at the sides and the height at
        // top or bottom; the other one follows from the window.
        resizeDocks({pane}, {stored.sizeVertCX}, Qt::Horizontal);
    } else {
        resizeDocks({pane}, {stored.sizeHorzCY}, Qt::Vertical);
    }
}

// Writes only the size fields of the pane's present state. A floating pane thus leaves its docked
// sizes in the layout untouched, and a docked one leaves its floating rectangle.
void CMainFrame::storePane(const QDockWidget* pane, app::PaneLayout& layout) const {
    if (pane->isFloating()) {
        layout.DocPos = app::kDockFloating;
        layout.sizeFloatCX = pane->width();
        layout.sizeFloatCY = pane->height();
        layout.sizeFloatX = pane->x();
        layout.sizeFloatY = pane->y();
        return;
    }
    switch (dockWidgetArea(const_cast<QDockWidget*>(pane))) {
        case Qt::TopDockWidgetArea:
            layout.DocPos = app::kDockTop;
            break;
        case Qt::LeftDockWidgetArea:
            layout.DocPos = app::kDockLeft;
            break;
        case Qt::RightDockWidgetArea:
            layout.DocPos = app::kDockRight;
            break;
        default:
            layout.DocPos = app::kDockBottom;
            break;
    }
    if (layout.DocPos == app::kDockTop || layout.DocPos == app::kDockBottom) {
        layout.sizeHorzCX = pane->width();
        layout.sizeHorzCY = pane->height();
    } else {
        layout.sizeVertCX = pane->width();
        layout.sizeVertCY = pane->height();
    }
}

void CMainFrame::showWithStoredPlacement() {
    if (!storedLayout_.placementStored) {
        // A first start: a good part of the screen, centred, its title bar on the screen; the
        // window manager may still place it its own way.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // On an available area of 1920 x 1080 the width is min(1280, 1536) = 1280 and the height
        // min(960, 918) = 918.
        const QSize size(std::min(1280, screen.width() * 4 / 5),
                         std::min(960, screen.height() * 17 / 20));
        resize(size);
        move(screen.center() - QPoint(size.width() / 2, size.height() / 2));
        show();
        return;
    }
    const app::WinPos& pos = storedLayout_.winPos;
    QRect desktop;
    for (const QScreen* screen : QGuiApplication::screens())
        desktop = desktop.united(screen->geometry());
    // Both rectangles have exclusive right and bottom edges. QRect::right() is left + width - 1,
    // so the edges are added up by hand: a 1920 wide screen at 0 ends at 1920, not 1919.
    const frame::Rect placed =
        frame::PlaceOnDesktop({pos.left, pos.top, pos.right, pos.bottom},
                              {desktop.left(), desktop.top(), desktop.left() + desktop.width(),
                               desktop.top() + desktop.height()});
    if (placed.right > placed.left && placed.bottom > placed.top)
        setGeometry(placed.left, placed.top, placed.right - placed.left,
                    placed.bottom - placed.top);
    // The same numbers saveWindowLayout writes. The geometry is set before showing, so that a
    // maximized window has a normal size to go back to.
    if (pos.showCmd == 3) {
        showMaximized();
    } else if (pos.showCmd == 2) {
        showMinimized();
    } else {
        show();
    }
}

void CMainFrame::saveWindowLayout() {
    // Groups no part of this window owns yet (the Favorite pane, the plug-in bar) keep what was
    // read.
    app::WindowLayout layout = storedLayout_;
    // The rectangle of the unmaximized window, so a maximized one does not store the screen's size
    // as its own.
    const QRect r = normalGeometry();
    layout.winPos.left = static_cast<uint16_t>(r.left());
    layout.winPos.top = static_cast<uint16_t>(r.top());
    layout.winPos.right = static_cast<uint16_t>(r.left() + r.width());
    layout.winPos.bottom = static_cast<uint16_t>(r.top() + r.height());
    layout.winPos.showCmd = isMaximized() ? 3 : isMinimized() ? 2 : 1;
    layout.rebarText = frame::FormatBandLayout(bands_->layout());
    // Receivers change the layout through the reference, so they must be connected directly and be
    // done when emit returns; the file is written right after.
    emit layoutSaving(layout);
    app::SaveWindowLayout(layout, profileFile(QStringLiteral("Ferulo.ini")).toStdString());
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // The closing work runs once, even if more close events arrive. The flag is set first, so
    // onClosing already sees isClosing() as true.
    if (!closing_) {
        closing_ = true;
        tabHost_->setClosing();
        if (onClosing)
            onClosing();
    }
    event->accept();
}

}  // namespace ferulo::ui
