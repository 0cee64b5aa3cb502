// The small dialogs (address, proxy entries, start-up entry, window size, version) and the
// commands that open them in a real main window.
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>

#include "core/app/app_settings.h"
#include "core/app/history_store.h"
#include "support/engine_test_env.h"
#include "support/event_wait.h"
#include "support/http_server.h"
#include "support/main_frame_fixture.h"
#include "ui/app/version_dialog.h"
#include "ui/frame/command_ids.h"
#include "ui/frame/main_frame.h"
#include "ui/settings/open_url_dialog.h"
#include "ui/settings/proxy_bulk_entry_dialog.h"
#include "ui/settings/proxy_entry_dialog.h"
#include "ui/settings/start_up_url_dialog.h"
#include "ui/settings/url_completion.h"
#include "ui/settings/window_size_dialog.h"
#include "ui/tab/child_frame.h"
#include "ui/tab/ferulo_view.h"
#include "ui/tab/tab_host.h"

using ferulo::app::AppSettings;
using ferulo::test::HttpServer;
using ferulo::ui::CChildFrame;
using ferulo::ui::CMainFrame;
using ferulo::ui::OpenUrlDialog;
using ferulo::ui::UrlCompletion;
namespace cmd = ferulo::ui::cmd;

using ferulo::test::OnNextModal;

namespace {

const QString kRangeMessage = QStringLiteral("１～５０００までの範囲で入力して下さい。");

// Answers every message box while it lives and keeps their texts.
class MessageAnswerer {
public:
    MessageAnswerer() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts.append(box->text());
                box->accept();
            }
        });
        timer_.start(10);
    }
    QStringList texts;

private:
    QTimer timer_;
};

// Types `text` into `edit` as keys, where its caret is.
void Type(QWidget* edit, const QString& text) {
    QTest::keyClicks(edit, text);
}

QLineEdit* SpinText(QAbstractSpinBox* field) {
    return field->findChild<QLineEdit*>();
}

}  // namespace

class SmallDialogsTest : public QObject {
    Q_OBJECT

private:
    HttpServer server_;
    QTemporaryDir profile_;
    AppSettings settings_;
    CMainFrame* frame_ = nullptr;

    QString url(const QString& path) const { return server_.url(path).toString(); }
    void trigger(int id) { ferulo::test::FindAction(frame_, id)->trigger(); }
    CChildFrame* openLoaded(const QString& path) {
        return ferulo::test::OpenTabAt(frame_, url(path));
    }

private slots:
    void initTestCase() {
        QVERIFY(server_.start());
        server_.route("/p", "<html><head><title>P</title></head><body>p</body></html>");
        server_.route("/q", "<html><head><title>Q</title></head><body>q</body></html>");
        server_.route("/pq", "<html><head><title>PQ</title></head><body>pq</body></html>");
    }
    void init() {
        frame_ = ferulo::test::OpenTestMainFrame(settings_, profile_.path());
        QVERIFY(frame_);
    }
    void cleanup() {
        delete frame_;
        frame_ = nullptr;
    }

    void openLeftAtHttpGivesHttp() {
        OpenUrlDialog dialog(OpenUrlDialog::Mode::Open, settings_, UrlCompletion(), frame_);
        OnNextModal(this, [](QWidget* modal) { qobject_cast<QDialog*>(modal)->accept(); });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("ファイルを開く"));
        QCOMPARE(dialog.url(), QStringLiteral("http://"));
    }

    // Ctrl+O: what is typed after "http://" (the caret waits at the end) opens in a new tab.
    void openCommandOpensTheTypedAddressInANewTab() {
        const QString address = url(QStringLiteral("/p"));
        QString seenText;
        OnNextModal(this, [&](QWidget* modal) {
            auto* edit = modal->findChild<QLineEdit*>(QStringLiteral("urlEdit"));
            seenText = edit->text();
            Type(edit, address.mid(QStringLiteral("http://").size()));
            QMetaObject::invokeMethod(modal, "accept", Qt::QueuedConnection);
        });
        QCOMPARE(ferulo::test::FindAction(frame_, cmd::kOpenUrl)->shortcut(),
                 QKeySequence(QStringLiteral("Ctrl+O")));
        trigger(cmd::kOpenUrl);
        QCOMPARE(seenText, QStringLiteral("http://"));
        QCOMPARE(frame_->tabHost()->count(), 1);
        CChildFrame* tab = frame_->tabHost()->activeTab();
        FERULO_TRY_COMPARE(QString::fromStdString(tab->view()->state().title), QStringLiteral("P"));
        QCOMPARE(QString::fromStdString(tab->view()->state().url), address);
    }

    void moveSelectsTheTabsAddress_data() {
        QTest::addColumn<bool>("pressEnd");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("loaded");  // the title of the page that loads
        QTest::newRow("typing replaces it") << false << "/q"
                                            << "Q";
        QTest::newRow("End keeps it") << true << "q"
                                      << "PQ";
    }
    // Ctrl+L: the tab's address, all of it selected with the caret at its end, and the focus in
    // the field: typing replaces it, End keeps it for more; the address loads in that tab.
    void moveSelectsTheTabsAddress() {
        QFETCH(bool, pressEnd);
        QFETCH(QString, typed);
        QFETCH(QString, loaded);
        CChildFrame* tab = openLoaded(QStringLiteral("/p"));
        QVERIFY(tab);
        QString title, text, selected;
        int caret = -1;
        bool focused = false;
        OnNextModal(this, [&](QWidget* modal) {
            auto* edit = modal->findChild<QLineEdit*>(QStringLiteral("urlEdit"));
            ferulo::test::WaitUntil([&] { return QApplication::focusWidget() == edit; }, 2000);
            focused = QApplication::focusWidget() == edit;
            title = modal->windowTitle();
            text = edit->text();
            caret = edit->cursorPosition();
            selected = edit->selectedText();
            if (pressEnd)
                QTest::keyClick(edit, Qt::Key_End);
            Type(edit, typed.startsWith('/') ? url(typed) : typed);
            QMetaObject::invokeMethod(modal, "accept", Qt::QueuedConnection);
        });
        trigger(cmd::kGoTo);
        QCOMPARE(title, QStringLiteral("移動"));
        QCOMPARE(text, url(QStringLiteral("/p")));
        QCOMPARE(selected, text);
        QCOMPARE(caret, text.size());
        QVERIFY(focused);
        FERULO_TRY_COMPARE(QString::fromStdString(tab->view()->state().title), loaded);
        QCOMPARE(frame_->tabHost()->count(), 1);
    }

    void completionFollowsTheSetting_data() {
        QTest::addColumn<int>("autoComplete");
        QTest::newRow("on") << 1;
        QTest::newRow("off") << 0;
    }
    // The address dialog completes only while bOpenDlg_AutoCompEnable is 1; the start-up
    // entry always does. Both offer the history's addresses as they are typed.
    void completionFollowsTheSetting() {
        QFETCH(int, autoComplete);
        QTemporaryDir folder;
        ferulo::app::HistoryStore history;
        QVERIFY(history.Open(folder.filePath(QStringLiteral("History.sqlite")).toStdString()));
        QVERIFY(history.RecordVisit("http://news.example.test/today", "News", 100));
        const UrlCompletion completion(&history);
        settings_.bOpenDlg_AutoCompEnable = static_cast<uint8_t>(autoComplete);

        auto offers = [](QLineEdit* edit) {
            edit->clear();
            Type(edit, QStringLiteral("news"));
            QCompleter* completer = edit->completer();
            return completer &&
                   ferulo::test::WaitUntil([&] { return completer->popup()->isVisible(); }, 2000) &&
                   completer->currentCompletion() ==
                       QStringLiteral("http://news.example.test/today");
        };
        OpenUrlDialog open(OpenUrlDialog::Mode::Open, settings_, completion, frame_);
        open.show();
        QVERIFY(QTest::qWaitForWindowExposed(&open));
        QCOMPARE(offers(open.findChild<QLineEdit*>(QStringLiteral("urlEdit"))), autoComplete == 1);
        open.close();

        ferulo::ui::StartUpUrlDialog startUp(QString(), true, completion, frame_);
        startUp.show();
        QVERIFY(QTest::qWaitForWindowExposed(&startUp));
        QVERIFY(offers(startUp.findChild<QLineEdit*>(QStringLiteral("urlEdit"))));
    }

    // From the file menu: a new entry comes ticked; an empty URL is refused and the dialog stays.
    void startUpEntryForANewEntry() {
        bool ticked = false, stayed = false, focusBack = false;
        MessageAnswerer messages;
        OnNextModal(this, [&](QWidget* modal) {
            ticked = modal->findChild<QCheckBox*>(QStringLiteral("enabledBox"))->isChecked();
            auto* edit = modal->findChild<QLineEdit*>(QStringLiteral("urlEdit"));
            edit->clear();
            qobject_cast<QDialog*>(modal)->accept();  // the message box is answered meanwhile
            stayed = modal->isVisible();
            focusBack = modal->focusWidget() == edit;
            qobject_cast<QDialog*>(modal)->reject();
        });
        trigger(cmd::kAddStartUpUrl);
        QVERIFY(ticked);
        QCOMPARE(messages.texts, QStringList{QStringLiteral("URLを入力して下さい。")});
        QVERIFY(stayed);
        QVERIFY(focusBack);
    }

    void proxyEntryRefusesAnEmptyField() {
        MessageAnswerer messages;
        ferulo::ui::ProxyEntryDialog dialog(QString(), frame_);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("entryEdit"));
        dialog.accept();
        QCOMPARE(messages.texts, QStringList{QStringLiteral("URL:Portを入力して下さい。")});
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.focusWidget(), edit);
        Type(edit, QStringLiteral("proxy.test:8080"));
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.entry(), QStringLiteral("proxy.test:8080"));
        QCOMPARE(messages.texts.size(), 1);
    }

    // Enter starts a new line (the dialog stays open) after the text it came with.
    void bulkEntryGivesTheWholeText() {
        ferulo::ui::ProxyBulkEntryDialog dialog(QStringLiteral("a.test:80\nb.test:8080"), frame_);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* edit = dialog.findChild<QPlainTextEdit*>(QStringLiteral("textEdit"));
        QTest::keyClick(edit, Qt::Key_Return);
        Type(edit, QStringLiteral("c.test:3128"));
        QVERIFY(dialog.isVisible());
        dialog.accept();
        QCOMPARE(dialog.text(), QStringLiteral("a.test:80\nb.test:8080\nc.test:3128"));
    }

    // Height 0 and width 6000: the height is reported first, then the width; the focus goes to
    // the field in error and the dialog stays open until both are right.
    void sizeDialogChecksTheHeightFirst() {
        MessageAnswerer messages;
        ferulo::ui::WindowSizeDialog dialog(6000, 0, frame_);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* width = dialog.findChild<QAbstractSpinBox*>(QStringLiteral("widthField"));
        auto* height = dialog.findChild<QAbstractSpinBox*>(QStringLiteral("heightField"));
        QCOMPARE(width->text(), QStringLiteral("6000"));
        QCOMPARE(height->text(), QStringLiteral("0"));

        dialog.accept();
        QCOMPARE(messages.texts, QStringList{kRangeMessage});
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.focusWidget(), height);

        SpinText(height)->setText(QStringLiteral("600"));
        dialog.accept();
        QCOMPARE(messages.texts, (QStringList{kRangeMessage, kRangeMessage}));
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.focusWidget(), width);

        // The arrows stay within the range: one step down from 6000 is 5000.
        width->stepDown();
        QCOMPARE(width->text(), QStringLiteral("5000"));
        SpinText(width)->setText(QStringLiteral("800"));
        dialog.accept();
        QCOMPARE(messages.texts.size(), 2);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.newWidth(), 800);
        QCOMPARE(dialog.newHeight(), 600);
    }

    // A new tab opens maximised; restored, it keeps a usable size rather than its title bar.
    void aNewTabRestoresToAUsableSize() {
        const auto usable = [this] {
            const QSize area = frame_->tabHost()->area()->viewport()->size();
            return QSize(std::max(area.width() * 3 / 4, 400), std::max(area.height() * 3 / 4, 300));
        };
        CChildFrame* restored = openLoaded(QStringLiteral("/p"));
        QVERIFY(restored && restored->isMaximized());
        restored->showNormal();
        FERULO_TRY_COMPARE(restored->size(), usable());

        // The size dialog offers that size for a tab that was never restored, which stays
        // maximised.
        CChildFrame* maximized = openLoaded(QStringLiteral("/p"));
        QVERIFY(maximized && maximized->isMaximized());
        QString shown;
        OnNextModal(this, [&](QWidget* modal) {
            auto* height = modal->findChild<QAbstractSpinBox*>(QStringLiteral("heightField"));
            shown = modal->findChild<QAbstractSpinBox*>(QStringLiteral("widthField"))->text() +
                    QLatin1Char('x') + height->text();
            QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection);
        });
        trigger(cmd::kTabSizeAsk);
        QCOMPARE(shown, QStringLiteral("%1x%2").arg(usable().width()).arg(usable().height()));
        QVERIFY(maximized->isMaximized());
    }

    // 36020 restores the active tab window to exactly 1024 x 768 at the tab area's corner;
    // 36022 opens with that restored size even while the tab is maximised again.
    void tabWindowSizes() {
        CChildFrame* first = openLoaded(QStringLiteral("/p"));
        QVERIFY(first);
        QVERIFY(first->isMaximized());
        trigger(cmd::kTabSize1024);
        QVERIFY(!first->isMaximized());
        QCOMPARE(first->geometry(), QRect(0, 0, 1024, 768));

        first->showMaximized();
        QString shown;
        OnNextModal(this, [&](QWidget* modal) {
            auto* width = modal->findChild<QAbstractSpinBox*>(QStringLiteral("widthField"));
            auto* height = modal->findChild<QAbstractSpinBox*>(QStringLiteral("heightField"));
            shown = width->text() + QLatin1Char('x') + height->text();
            SpinText(width)->setText(QStringLiteral("700"));
            SpinText(height)->setText(QStringLiteral("500"));
            QMetaObject::invokeMethod(modal, "accept", Qt::QueuedConnection);
        });
        trigger(cmd::kTabSizeAsk);
        QCOMPARE(shown, QStringLiteral("1024x768"));
        QVERIFY(!first->isMaximized());
        QCOMPARE(first->geometry(), QRect(0, 0, 700, 500));
    }

    // 36023 restores the main window to exactly 1024 x 768 at the corner of the screen's free area.
    void mainWindowSizes() {
        frame_->showMaximized();
        FERULO_TRY_VERIFY(frame_->isMaximized());
        trigger(cmd::kMainSize1024);
        FERULO_TRY_VERIFY(!frame_->isMaximized() && frame_->size() == QSize(1024, 768));
        QCOMPARE(frame_->frameGeometry().topLeft(),
                 frame_->screen()->availableGeometry().topLeft());
        trigger(cmd::kMainSize800);
        FERULO_TRY_COMPARE(frame_->size(), QSize(800, 600));
    }

    void versionDialogShowsTheBuildsVersion() {
        QString line, copyright, link;
        bool icon = false;
        OnNextModal(this, [&](QWidget* modal) {
            line = modal->findChild<QLabel*>(QStringLiteral("versionLine"))->text();
            copyright = modal->findChild<QLabel*>(QStringLiteral("copyrightLine"))->text();
            link = modal->findChild<QLabel*>(QStringLiteral("homePageLink"))->text();
            icon = !modal->findChild<QLabel*>(QStringLiteral("programIcon"))->pixmap().isNull();
            qobject_cast<QDialog*>(modal)->accept();
        });
        trigger(cmd::kVersion);
        QCOMPARE(line, QStringLiteral("Ferulo ver " FERULO_EXPECTED_VERSION));
        QVERIFY(copyright.startsWith(QStringLiteral("Copyright (C) ")));
        QVERIFY(link.contains(QStringLiteral("href=\"") + ferulo::ui::ProgramHomePage()));
        QVERIFY(icon);
    }
};

FERULO_ENGINE_TEST_MAIN(SmallDialogsTest)
#include "tst_small_dialogs.moc"
