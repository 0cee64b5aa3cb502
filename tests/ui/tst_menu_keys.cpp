// The keys the menus show, pressed in a real main window as a user presses them: each runs the
// command of its item, and the close keys close what they promise.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMdiArea>
#include <QMessageBox>
#include <QShortcut>
#include <QShortcutEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "core/app/app_settings.h"
#include "core/frame/command_table.h"
#include "core/frame/menu_data.h"
#include "support/engine_test_env.h"
#include "support/event_wait.h"
#include "support/http_server.h"
#include "support/main_frame_fixture.h"
#include "ui/frame/main_frame.h"
#include "ui/tab/browser_engine.h"
#include "ui/tab/child_frame.h"
#include "ui/tab/ferulo_view.h"
#include "ui/tab/tab_host.h"

using ferulo::app::AppSettings;
using ferulo::test::HttpServer;
using ferulo::ui::CChildFrame;
using ferulo::ui::CMainFrame;
namespace frame = ferulo::frame;

namespace {

// Takes the shortcut events of the objects it watches before they act on them: which object a
// key reached, and whether the window found it on more than one.
class ShortcutCatcher : public QObject {
public:
    struct Hit {
        QObject* target;
        bool ambiguous;
    };
    QList<Hit> hits;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Shortcut)
            return false;
        hits.append({watched, static_cast<QShortcutEvent*>(event)->isAmbiguous()});
        return true;
    }
};

// Every (command, key) a menu names, with the command whose action must carry the key: Ctrl+F
// runs 36288, which opens 36290's page by default, and a sub-menu's key belongs to the command
// of the same name.
std::map<std::pair<int, std::string>, int> MenuKeys() {
    std::map<std::pair<int, std::string>, int> keys;
    auto add = [&keys](int id, std::string_view text) {
        for (const std::string& key : frame::KeysNamedIn(text))
            keys[{id, key}] = id == 36290 && key == "Ctrl+F" ? 36288 : id;
    };
    for (const frame::CommandInfo& info : frame::CommandTable())
        add(info.id, info.menuText);
    std::function<void(const std::vector<frame::MenuItem>&)> walk =
        [&](const std::vector<frame::MenuItem>& items) {
            for (const frame::MenuItem& item : items) {
                if (item.kind == frame::MenuItemKind::kCommand && !item.text.empty())
                    add(item.commandId, item.text);
                if (item.kind == frame::MenuItemKind::kSubmenu) {
                    for (const std::string& key : frame::KeysNamedIn(item.text)) {
                        for (const frame::CommandInfo& info : frame::CommandTable()) {
                            if (frame::MenuLabel(info.menuText) == frame::MenuLabel(item.text))
                                keys[{info.id, key}] = info.id;
                        }
                    }
                }
                walk(item.items);
            }
        };
    for (const frame::MenuResource& menu : frame::MenuResources())
        walk(menu.items);
    return keys;
}

// Answers the next message box with `button` and keeps its text.
void AnswerNextBox(QObject* owner, QMessageBox::StandardButton button, QString* text) {
    ferulo::test::OnNextModal(owner, [button, text](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box)
            return;
        *text = box->text();
        box->button(button)->click();
    });
}

}  // namespace

class MenuKeysTest : public QObject {
    Q_OBJECT

private:
    HttpServer server_;
    QTemporaryDir profile_;
    AppSettings settings_;
    CMainFrame* frame_ = nullptr;

    QString url(const QString& path) const { return server_.url(path).toString(); }
    CChildFrame* openLoaded(const QString& path) {
        return ferulo::test::OpenTabAt(frame_, url(path));
    }
    // Presses `keys` as a user does, with the focus in the window's tab area. The window must be
    // the active one: a closed box hands the activation back only later.
    void press(const QKeySequence& keys) {
        // A loading page takes Escape to stop; the keys before may have started a load.
        if (ferulo::ui::CFeruloView* view = frame_->tabHost()->activeView())
            QVERIFY(ferulo::test::WaitUntil([view] { return !view->engine()->Busy(); }, 10000));
        frame_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(frame_));
        auto* area = frame_->findChild<QMdiArea*>();
        area->setFocus();
        QTest::keyClick(area, keys[0].key(), keys[0].keyboardModifiers());
    }

private slots:
    void initTestCase() {
        QVERIFY(server_.start());
        server_.route("/p", "<html><head><title>P</title></head><body>p</body></html>");
        server_.route("/q", "<html><head><title>Q</title></head><body>q</body></html>");
    }
    void init() {
        frame_ = ferulo::test::OpenTestMainFrame(settings_, profile_.path());
        QVERIFY(frame_);
        frame_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(frame_));
    }
    void cleanup() {
        delete frame_;
        frame_ = nullptr;
    }

    // Each key a menu shows reaches the action of its item's command, and that action alone.
    void everyKeyAMenuShowsReachesItsCommand() {
        QVERIFY(openLoaded(QStringLiteral("/p")));
        CChildFrame* tab = openLoaded(QStringLiteral("/p"));
        QVERIFY(tab);
        tab->view()->navigate(url(QStringLiteral("/q")));  // so that going back is offered
        FERULO_TRY_VERIFY(ferulo::test::FindAction(frame_, 1013)->isEnabled());
        ShortcutCatcher catcher;
        for (QAction* action : frame_->findChildren<QAction*>())
            action->installEventFilter(&catcher);
        for (QShortcut* shortcut : frame_->findChildren<QShortcut*>())
            shortcut->installEventFilter(&catcher);

        const auto keys = MenuKeys();
        QVERIFY(keys.contains({1061, "Ctrl+F4"}));
        QVERIFY(keys.contains({1063, "F4"}));
        for (const auto& [item, owner] : keys) {
            const auto& [id, key] = item;
            QAction* expected = ferulo::test::FindAction(frame_, owner);
            QVERIFY2(expected, qPrintable(QString::number(owner)));
            catcher.hits.clear();
            press(QKeySequence(QString::fromStdString(key)));
            const QString where = QStringLiteral("%1 %2").arg(id).arg(QString::fromStdString(key));
            // A disabled command takes no key, and no other action may take it instead.
            if (!expected->isEnabled()) {
                QVERIFY2(catcher.hits.isEmpty(), qPrintable(where));
                continue;
            }
            QVERIFY2(catcher.hits.size() == 1, qPrintable(where));
            QVERIFY2(catcher.hits[0].target == expected, qPrintable(where));
            QVERIFY2(!catcher.hits[0].ambiguous, qPrintable(where));
        }
        QCOMPARE(frame_->tabHost()->count(), 2);  // no key ran its command
    }

    void closeKeysCloseTheActiveTab_data() {
        QTest::addColumn<QString>("keys");
        QTest::newRow("Ctrl+F4") << "Ctrl+F4";
        QTest::newRow("Ctrl+W") << "Ctrl+W";
    }
    // Ctrl+F4 and Ctrl+W close the tab in front and no other.
    void closeKeysCloseTheActiveTab() {
        QFETCH(QString, keys);
        CChildFrame* first = openLoaded(QStringLiteral("/p"));
        CChildFrame* second = openLoaded(QStringLiteral("/p"));
        QVERIFY(first && second);
        QCOMPARE(frame_->tabHost()->activeTab(), second);
        press(QKeySequence(keys));
        FERULO_TRY_COMPARE(frame_->tabHost()->count(), 1);
        QCOMPARE(frame_->tabHost()->tabs(), QList<CChildFrame*>{first});
    }

    // Ctrl+Shift+F4 keeps only the tab in front.
    void closeOthersKeyKeepsTheActiveTab() {
        CChildFrame* first = openLoaded(QStringLiteral("/p"));
        CChildFrame* second = openLoaded(QStringLiteral("/p"));
        CChildFrame* third = openLoaded(QStringLiteral("/p"));
        QVERIFY(first && second && third);
        frame_->tabHost()->activate(second);
        press(QKeySequence(QStringLiteral("Ctrl+Shift+F4")));
        FERULO_TRY_COMPARE(frame_->tabHost()->count(), 1);
        QCOMPARE(frame_->tabHost()->tabs(), QList<CChildFrame*>{second});
    }

    // F4 asks first: No keeps every tab, Yes closes them all.
    void closeAllKeyAsksAndClosesEveryTab() {
        QVERIFY(openLoaded(QStringLiteral("/p")));
        QVERIFY(openLoaded(QStringLiteral("/p")));
        QString question;
        AnswerNextBox(this, QMessageBox::No, &question);
        press(QKeySequence(Qt::Key_F4));
        QCOMPARE(question, QStringLiteral("全てのｳｲﾝﾄﾞｳを閉じますか？"));
        QCOMPARE(frame_->tabHost()->count(), 2);
        question.clear();
        AnswerNextBox(this, QMessageBox::Yes, &question);
        press(QKeySequence(Qt::Key_F4));
        QCOMPARE(question, QStringLiteral("全てのｳｲﾝﾄﾞｳを閉じますか？"));
        FERULO_TRY_COMPARE(frame_->tabHost()->count(), 0);
    }

    // The window menu shows the keys beside the items.
    void windowMenuShowsTheCloseKeys() {
        QVERIFY(openLoaded(QStringLiteral("/p")));
        const std::pair<int, const char*> cases[] = {
            {1061, "Ctrl+F4"}, {1062, "Ctrl+Shift+F4"}, {1063, "F4"}};
        for (const auto& [id, keys] : cases)
            QCOMPARE(ferulo::test::FindAction(frame_, id)->shortcut(),
                     QKeySequence(QString::fromLatin1(keys)));
    }
};

FERULO_ENGINE_TEST_MAIN(MenuKeysTest)
#include "tst_menu_keys.moc"
