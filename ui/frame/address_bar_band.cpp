/*
 * Builds the address field and the Go button as two bands and turns what the user enters into
 * navigation. Enter and the Go command run goToAddress(), a row chosen in the open drop-down runs
 * pickAddress(), and both leave the choice between the active tab, a new tab or nothing to a rule
 * in frame. The tabs drive the other direction: an update of the active tab rewrites the field,
 * and a loaded page joins the completion list. That list is separate from the drop-down, which
 * remember() rebuilds from list_.
 */
#include "ui/frame/address_bar_band.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStringListModel>
#include <QTimer>
#include <QToolButton>
#include <utility>

#include "core/app/app_settings.h"
#include "core/frame/address_bar.h"
#include "core/frame/band_layout.h"
#include "core/frame/command_table.h"
#include "ui/frame/band_bar.h"
#include "ui/frame/command_host.h"
#include "ui/frame/command_ids.h"
#include "ui/frame/main_frame.h"
#include "ui/tab/ferulo_view.h"
#include "ui/tab/tab_host.h"

namespace ferulo::ui {

AddressBar::AddressBar(const FeatureContext& context)
    : QObject(&context.window), context_(context) {
    CBandBar* bands = context.window.bands();
    auto* addressBand = new QWidget(bands);
    auto* layout = new QHBoxLayout(addressBand);
    layout->setContentsMargins(2, 0, 2, 0);
    auto* label = new QLabel(QStringLiteral("アドレス(D) "), addressBand);
    address_ = new QComboBox(addressBand);
    address_->setEditable(true);
    // Keeps QComboBox from adding typed text by itself on Enter; the rows come from list_ through
    // remember().
    address_->setInsertPolicy(QComboBox::NoInsert);
    // Only the value 1 turns this on. Otherwise completionModel_ stays null, which both completion
    // methods check for.
    if (context.settings.bAddBar_AutoCompEnable == 1) {
        completionModel_ = new QStringListModel(this);
        auto* completer = new QCompleter(completionModel_, address_);
        completer->setCaseSensitivity(Qt::CaseInsensitive);
        completer->setFilterMode(Qt::MatchContains);
        completer->setMaxVisibleItems(12);
        address_->setCompleter(completer);
    }
    address_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    label->setBuddy(address_);
    layout->addWidget(label);
    layout->addWidget(address_);

    CommandHost& commands = context.commands;
    commands.add(cmd::kFocusAddress, QStringLiteral("アドレスバーへ移動"), Keys({"Alt+D"}), [this] {
        address_->setFocus();
        address_->lineEdit()->selectAll();
    });
    QAction* go = commands.add(cmd::kGo, QStringLiteral("移動"), [this] { goToAddress(); });
    const QIcon goPicture = commands.picture(cmd::kGo, frame::PictureUse::kGoButton);
    if (!goPicture.isNull())
        go->setIcon(goPicture);
    auto* goButton = new QToolButton(bands);
    goButton->setDefaultAction(go);
    goButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    goButton->setAutoRaise(true);

    bands->addBand(frame::kAddressBand, addressBand, 200);
    // The size hint is read after the action, icon and style are set, so the band's minimum width
    // fits the whole button.
    bands->addBand(frame::kGoBand, goButton, goButton->sizeHint().width());

    // A pick is a row chosen in the open list. The box also reports rows it reaches otherwise
    // (the arrow keys on the closed field, Enter on a matching text, sometimes late on newer Qt),
    // which must not open anything.
    address_->view()->window()->installEventFilter(this);
    connect(address_->lineEdit(), &QLineEdit::returnPressed, this, &AddressBar::goToAddress);
    connect(address_, &QComboBox::activated, this, [this](int row) {
        // Clearing the flag as it is read keeps a second report after the same pick from opening
        // the address again.
        if (std::exchange(listOpen_, false))
            pickAddress(address_->itemText(row));
    });
    connect(&context.tabs, &TabHost::activeTabUpdated, this, &AddressBar::showActiveUrl);
    connect(&context.tabs, &TabHost::pageLoaded, this, [this](const QString& url) {
        if (!url.isEmpty() && !url.startsWith(QLatin1String("about:")))
            addCompletionUrl(url);
    });
}

// With no active tab the field is emptied.
void AddressBar::showActiveUrl() {
    CFeruloView* view = context_.tabs.activeView();
    address_->setEditText(view ? QString::fromStdString(view->state().url) : QString());
}

void AddressBar::goToAddress() {
    // The field losing its focus while the window goes can still send the text on.
    if (context_.window.isClosing())
        return;
    const QString text = address_->currentText();
    // Either Ctrl or Shift is enough.
    const bool inverted =
        QApplication::keyboardModifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
    CFeruloView* view = context_.tabs.activeView();
    // The rule is told whether a tab is active because the navigate branch below uses view
    // unchecked: it may choose NavigateActiveTab only when there is one.
    const frame::AddressBarDecision decision =
        frame::GoEnterRule(text.toStdString(), view != nullptr, inverted, context_.settings);
    switch (decision.action) {
        case frame::AddressBarAction::None:
            return;
        case frame::AddressBarAction::NavigateActiveTab:
            view->navigate(text);
            break;
        case frame::AddressBarAction::OpenNewTab:
            context_.tabs.OpenUrlInNewTab(text, decision.openSource);
            break;
    }
    if (decision.appendToList)
        remember(text);
    if (decision.focusAddressBar)
        address_->setFocus();
}

// Watches the drop-down's popup window. Showing sets the flag at once, but hiding waits for the
// event loop and then reads the real state, so a list reopened meanwhile still counts as open.
// Returning false lets the popup handle its events as usual.
bool AddressBar::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::Show) {
        listOpen_ = true;
    } else if (event->type() == QEvent::Hide) {
        // The pick is reported just after the list closes.
        QTimer::singleShot(0, this, [this] { listOpen_ = address_->view()->isVisible(); });
    }
    return false;
}

// Unlike goToAddress(), this ignores the modifier keys and does not call remember(), so a pick
// leaves the order of the drop-down alone.
void AddressBar::pickAddress(const QString& text) {
    // The list can still report a pick as the window goes and the field loses its focus.
    if (context_.window.isClosing())
        return;
    CFeruloView* view = context_.tabs.activeView();
    const frame::AddressBarDecision decision =
        frame::PickRule(text.toStdString(), view != nullptr, context_.settings);
    if (decision.action == frame::AddressBarAction::NavigateActiveTab)
        view->navigate(text);
    else if (decision.action == frame::AddressBarAction::OpenNewTab)
        context_.tabs.OpenUrlInNewTab(text, decision.openSource);
}

void AddressBar::remember(const QString& text) {
    list_.add(text.toStdString());
    // clear() empties the edit field too, so its text is saved here and put back last.
    const QString shown = address_->currentText();
    // Without the blocker, rebuilding the rows would send out index and text changes as if the
    // user had made them.
    const QSignalBlocker quiet(address_);
    address_->clear();
    for (const std::string& entry : list_.entries())
        address_->addItem(QString::fromStdString(entry));
    address_->setEditText(shown);
}

void AddressBar::setCompletionUrls(const QStringList& urls) {
    if (completionModel_)
        completionModel_->setStringList(urls);
}

void AddressBar::addCompletionUrl(const QString& url) {
    if (!completionModel_)
        return;
    // Newest first, each address once: one seen before moves up.
    const qsizetype row = completionModel_->stringList().indexOf(url);
    // Row 0 needs no work. With a, b, c in the list, adding c finds row 2 and gives c, a, b;
    // adding an unseen d inserts it at row 0.
    if (row > 0) {
        completionModel_->moveRows(QModelIndex(), static_cast<int>(row), 1, QModelIndex(), 0);
    } else if (row < 0) {
        completionModel_->insertRows(0, 1);
        completionModel_->setData(completionModel_->index(0), url);
    }
}

}  // namespace ferulo::ui
