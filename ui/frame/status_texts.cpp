#include "ui/frame/status_texts.h"

#include <QDateTime>
#include <QLabel>
#include <QLocale>
#include <QStatusBar>
#include <QTimer>

#include "core/app/app_settings.h"
#include "core/text/text_utils.h"
#include "ui/frame/main_frame.h"
#include "ui/tab/tab_host.h"

namespace ferulo::ui {

StatusTexts::StatusTexts(const FeatureContext& context)
    : QObject(&context.window), context_(context) {
    QStatusBar* bar = context.window.statusBar();
    date_ = new QLabel(bar);
    time_ = new QLabel(bar);
    bar->addPermanentWidget(date_);
    bar->addPermanentWidget(time_);
    auto* clock = new QTimer(this);
    connect(clock, &QTimer::timeout, this, &StatusTexts::updateClock);
    clock->start(1000);
    updateClock();
    connect(&context.tabs, &TabHost::statusTextChanged, this, &StatusTexts::showStatusText);
}

void StatusTexts::showStatusText(const QString& text) {
    QStatusBar* bar = context_.window.statusBar();
    // With bStatusBar_URL_Only only URLs reach the status bar.
    if (context_.settings.bStatusBar_URL_Only == 0 || text::IsKnownSchemeUrl(text.toStdString())) {
        bar->showMessage(text);
    } else {
        bar->clearMessage();
    }
}

void StatusTexts::updateClock() {
    static const QLocale japanese(QLocale::Japanese);
    const QDateTime now = QDateTime::currentDateTime();
    date_->setText(japanese.toString(now.date(), QStringLiteral("yyyy/MM/dd(ddd)")));
    time_->setText(now.time().toString(QStringLiteral("HH:mm:ss")));
}

}  // namespace ferulo::ui
