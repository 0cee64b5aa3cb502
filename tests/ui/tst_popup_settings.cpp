// The popup blocker's add-rule dialog and its settings page.
#include <QApplication>
#include <QCheckBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>
#include <functional>
#include <memory>

#include "core/tab/popup_rules.h"
#include "core/text/cp932.h"
#include "support/event_wait.h"
#include "ui/settings/dlg_pop.h"
#include "ui/settings/popup_rule_dialog.h"

using ferulo::tab::PopupRule;
using ferulo::tab::PopupRules;
using ferulo::ui::CDlgPop;
using ferulo::ui::PopupRuleDialog;
using ferulo::ui::PopupSettingsDialog;

using ferulo::test::OnNextModal;

namespace {

// Answers the next add-rule dialog: `edit` changes it, then OK (or Cancel when `ok` is false).
// `seen` receives the rule the dialog opened with.
void AnswerRuleDialog(QObject* owner,
                      std::function<void(QLineEdit*, QLineEdit*, QCheckBox*, QCheckBox*)> edit,
                      bool ok, PopupRule* seen = nullptr) {
    // The lambda copies its captures because it runs after this function has returned; `seen` is
    // copied as a pointer, so its target must live until the dialog is answered. Tests call this
    // before the click that opens the dialog, since they compare rows and memory as soon as
    // click() returns.
    OnNextModal(owner, [=](QWidget* modal) {
        auto* dialog = qobject_cast<PopupRuleDialog*>(modal);
        // Some other modal window is closed unanswered, so the test goes on; `edit` is then not
        // called and `seen` keeps its old value.
        if (!dialog) {
            modal->close();
            return;
        }
        // Read before `edit` runs, so that `seen` shows what the page proposed and not what the
        // test typed. A cancelled dialog fills it too.
        if (seen) {
            *seen = dialog->rule();
        }
        // The fields are found by object name, so renaming one in the dialog makes findChild
        // return null here.
        edit(dialog->findChild<QLineEdit*>("titleEdit"), dialog->findChild<QLineEdit*>("urlEdit"),
             dialog->findChild<QCheckBox*>("titleEnabledBox"),
             dialog->findChild<QCheckBox*>("urlEnabledBox"));
        // accept() runs the dialog's own checks, so an edit that is to end in OK must leave a
        // usable title and a non-empty URL.
        ok ? dialog->accept() : dialog->reject();
    });
}

// The flags are bytes and not bools, so that a test can expect a value such as 2 exactly as it was
// read from the file.
PopupRule Rule(const char* title, const char* url, uint8_t titleOn = 1, uint8_t urlOn = 1) {
    PopupRule rule;
    rule.titleEnabled = titleOn;
    rule.urlEnabled = urlOn;
    rule.titlePattern = title;
    rule.urlPattern = url;
    return rule;
}

// The conversion result is dereferenced unchecked, so pass only text that code page 932 can
// represent.
QByteArray Cp932(const char* utf8) {
    return QByteArray::fromStdString(*ferulo::text::Utf8ToCp932(utf8));
}

// Matches the whole label and returns null when there is none. Callers use the result directly, so
// the labels in the tests must equal those on the page.
QPushButton* Button(QWidget& page, const QString& text) {
    for (QPushButton* button : page.findChildren<QPushButton*>()) {
        if (button->text() == text) {
            return button;
        }
    }
    return nullptr;
}

// Reads the top-level items from top to bottom, so the result shows the order on screen, which may
// differ from the order in memory.
QStringList Column(const CDlgPop& page, int column) {
    QStringList texts;
    for (int row = 0; row < page.rowCount(); ++row) {
        texts.append(page.list()->topLevelItem(row)->text(column));
    }
    return texts;
}

QStringList Titles(const CDlgPop& page) {
    return Column(page, 0);
}

// Tests compare this with a single title, so they do not depend on the order in which several
// selected items would be returned.
QStringList SelectedTitles(const CDlgPop& page) {
    QStringList titles;
    for (const QTreeWidgetItem* item : page.list()->selectedItems()) {
        titles.append(item->text(0));
    }
    return titles;
}

}  // namespace

// The tests keep three copies of the rules apart: the file in the profile, `rules_` in memory and
// the rows of the page. Adding, editing and deleting change rows and memory together, moving
// changes rows only, and apply() writes the rows to the file without touching memory. Most tests
// fill the file first, then open the page, act through real clicks and compare the copies.
class TestPopupSettings : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> profile_;
    // Handed to the page, whose additions, edits and deletions show up here. It is declared
    // outside the tests and so outlives the page each of them creates.
    PopupRules rules_;

    QString rulePath() const { return profile_->filePath("PopClose.dat"); }

    // WriteOnly truncates an existing file, so a test can call this again to reset the content.
    // The QFile closes on return, which flushes the bytes before a page reads them.
    bool writeRuleFile(const QByteArray& bytes) {
        QFile file(rulePath());
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

    // A file that cannot be opened gives the same empty array as an empty file.
    QByteArray ruleFile() const {
        QFile file(rulePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Rows A, B and C in the file, and the same rules in memory, as at start-up.
    void writeThreeRules() {
        // The three rows cover both flags on, only the title flag on and only the URL flag on, so
        // a mix-up of rows or flags shows. A failed QVERIFY returns from this helper only, not
        // from the calling test.
        QVERIFY(writeRuleFile(
            Cp932("A｀http://a/｀1｀1\r\nB｀http://b/｀1｀0\r\nC｀http://c/｀0｀1\r\n")));
        // Memory is filled by reading the file back, so both start with equal rules in the same
        // order.
        rules_.assign(ferulo::tab::ReadPopupRules(rulePath().toStdString()));
    }

    std::unique_ptr<CDlgPop> shownPage(std::function<std::pair<QString, QString>()> activeTab = [] {
        return std::make_pair(QString(), QString());
    }) {
        // The page gets the profile directory and finds the rule file in it itself, so the file
        // must be written before this call.
        auto page = std::make_unique<CDlgPop>(profile_->path(), rules_, std::move(activeTab),
                                              QStringList{"http://www.example.test/"});
        page->resize(520, 300);
        page->show();
        // Clicks need a laid-out, visible list. Null tells the caller that the window never
        // appeared, so check the result before using it.
        if (!QTest::qWaitForWindowExposed(page.get())) {
            return nullptr;
        }
        return page;
    }

    static void clickRow(CDlgPop& page, int row) {
        QTreeWidget* list = page.list();
        // visualItemRect() gives viewport coordinates, so the event goes to the viewport and not
        // to the list widget, whose origin lies elsewhere because of the header.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->topLevelItem(row)).center());
    }

    // As the window system sends it: the first press and release come as a plain click.
    static void doubleClickRow(CDlgPop& page, int row) {
        QTreeWidget* list = page.list();
        // Taken once, before the first click, so that both events hit the same spot.
        const QPoint at = list->visualItemRect(list->topLevelItem(row)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }

    static void clickHeader(CDlgPop& page, int column) {
        QHeaderView* header = page.list()->header();
        // The middle of the section keeps clear of the resize handles at its edges, where a press
        // would not count as a click on the column. A section 150 wide that starts at 100 is
        // clicked at 175.
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }

private slots:
    // Qt Test runs this before each test function and each data row. The test object lives through
    // the whole run, so memory must be emptied here, and replacing the directory deletes the
    // previous one with its files.
    void init() {
        profile_ = std::make_unique<QTemporaryDir>();
        QVERIFY(profile_->isValid());
        rules_.assign({});
    }

    void ruleDialogChecksInOrder_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("flagsOn");
        // An empty message means that the dialog must accept. Otherwise this is the exact text of
        // the refusal, and `focused` names the field that must receive the focus.
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focused");
        const QString errorTitles = QStringLiteral(
            "「表示するページなし」\n「ページを表示できません」\n「サーバーがみつかりません」\nは、"
            "設定できません。");
        const QString noTitle = QStringLiteral("Titleを入力して下さい。");
        const QString noUrl = QStringLiteral("URLを入力して下さい。");
        QTest::newRow("error title") << "サーバーがみつかりません"
                                     << "http://a/" << true << errorTitles << "titleEdit";
        // Rows with two mistakes fix the order of the checks: a forbidden title is reported before
        // an empty URL, and in the next but one an empty title before an empty URL.
        QTest::newRow("error title before empty URL") << "表示するページなし"
                                                      << "" << true << errorTitles << "titleEdit";
        QTest::newRow("empty title") << ""
                                     << "http://a/" << true << noTitle << "titleEdit";
        QTest::newRow("both empty") << ""
                                    << "" << true << noTitle << "titleEdit";
        QTest::newRow("empty URL") << "Ad"
                                   << "" << true << noUrl << "urlEdit";
        // Switching both flags off does not excuse an empty field.
        QTest::newRow("empty URL, flags off") << "Ad"
                                              << "" << false << noUrl << "urlEdit";
        QTest::newRow("fine") << "Ad"
                              << "http://a/" << true << ""
                              << "";
        // A bare wildcard counts as a filled-in URL.
        QTest::newRow("fine, flags off") << "Ad*"
                                         << "*" << false << ""
                                         << "";
    }

    void ruleDialogChecksInOrder() {
        QFETCH(QString, title);
        QFETCH(QString, url);
        QFETCH(bool, flagsOn);
        QFETCH(QString, message);
        QFETCH(QString, focused);

        PopupRuleDialog dialog(Rule("", ""), {});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.findChild<QLineEdit*>("titleEdit")->setText(title);
        dialog.findChild<QLineEdit*>("urlEdit")->setText(url);
        dialog.findChild<QCheckBox*>("titleEnabledBox")->setChecked(flagsOn);
        dialog.findChild<QCheckBox*>("urlEnabledBox")->setChecked(flagsOn);
        // Move the focus away, so that only the check can put it on a field.
        dialog.findChild<QCheckBox*>("urlEnabledBox")->setFocus();

        QString shown;
        QString caption;
        // Set up before accept(), because the message is compared right after that call returns.
        // Closing the box is what lets accept() return; the captured references stay valid since
        // the locals outlive the dialog's use of them.
        OnNextModal(&dialog, [&](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                shown = box->text();
                caption = box->windowTitle();
            }
            modal->close();
        });
        dialog.accept();
        if (message.isEmpty()) {
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QVERIFY(!dialog.isVisible());
            // The bools become flag bytes 1 or 0, so this also checks that the dialog reports both
            // check boxes.
            QCOMPARE(dialog.rule(), Rule(title.toUtf8(), url.toUtf8(), flagsOn, flagsOn));
            ferulo::test::Pause(50);  // no message box comes afterwards either
            QVERIFY(shown.isEmpty());
            return;
        }
        QCOMPARE(shown, message);
        QCOMPARE(caption, QStringLiteral("Ferulo"));
        QVERIFY(dialog.isVisible());
        // The dialog's own focusWidget() remembers its focus child even when the window is not
        // active, so the check does not depend on the window manager.
        QCOMPARE(dialog.focusWidget()->objectName(), focused);
    }

    // The file cannot hold the field separator: a proposed title keeps matching through a
    // wildcard, and the separator cannot be typed.
    void ruleDialogKeepsTheSeparatorOut() {
        PopupRuleDialog dialog(Rule("News｀Top", "http://a/"), {"http://www.example.test/"});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* title = dialog.findChild<QLineEdit*>("titleEdit");
        // The separator takes two bytes in code page 932 and is replaced by two single-character
        // wildcards. The next check shows that the pair still matches the original title.
        QCOMPARE(title->text(), QStringLiteral("News??Top"));
        QVERIFY(ferulo::tab::PatternMatches(title->text().toStdString(), "News｀Top"));
        title->clear();
        for (const QString& typed :
             {QStringLiteral("a"), QStringLiteral("｀"), QStringLiteral("b")}) {
            // The event is built by hand because it has to carry full-width text, and sendEvent()
            // delivers it before returning. Sending one character at a time shows that only the
            // separator is dropped while its neighbours get in.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed);
            QApplication::sendEvent(title, &press);
        }
        QCOMPARE(title->text(), QStringLiteral("ab"));
    }

    void ruleDialogCompletesKnownUrlsFromAnyPart() {
        PopupRuleDialog dialog(Rule("", ""),
                               {"http://www.example.test/", "http://ads.other.test/x"});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCompleter* completer = dialog.findChild<QLineEdit*>("urlEdit")->completer();
        QVERIFY(completer);
        const struct {
            const char* typed;
            int offered;
        } cases[] = {{"EXAMPLE", 1}, {"http://", 2}, {"nothing", 0}};
        for (const auto& c : cases) {
            completer->setCompletionPrefix(c.typed);
            QCOMPARE(completer->completionCount(), c.offered);
        }
    }

    void pageLoadsTheFileNotMemory() {
        // Only the first and last lines load. The second has three fields, and the third ends in a
        // separator, which makes a fifth, empty field. The last line shows that a lone LF ends a
        // line too, and that flags are cut to a byte: 2 stays non-zero and shows as on, while 256
        // becomes 0 and shows as off.
        QVERIFY(
            writeRuleFile(Cp932("Ad*｀*ads*｀1｀0\r\n"
                                "too｀few｀1\r\n"
                                "five｀fields｀1｀1｀\r\n"
                                "広告｀http://広告/｀2｀256\n")));
        // A rule that is not in the file, so a page filled from memory would show it.
        rules_.assign({Rule("only in memory", "x")});
        auto page = shownPage();
        QVERIFY(page);
        const QStringList expected[] = {{"Ad*", "*ads*", "○", "－"},
                                        {"広告", "http://広告/", "○", "－"}};
        QCOMPARE(page->rowCount(), 2);
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 4; ++column) {
                QCOMPARE(page->list()->topLevelItem(row)->text(column), expected[row][column]);
            }
        }
        QCOMPARE(page->list()->headerItem()->text(2), QStringLiteral("Title有効"));
        QCOMPARE(page->list()->columnWidth(1), 150);
        // Opening the page leaves memory as it was, even though the file holds other rules.
        QCOMPARE(rules_.rules().size(), size_t(1));
    }

    void addingPutsTheRuleInListAndMemory() {
        writeThreeRules();
        auto page = shownPage();
        QVERIFY(page);
        QSignalSpy activeTabAdded(page.get(), &CDlgPop::activeTabRuleAdded);

        // Cancel comes first, so the counts below prove that neither the list nor memory gained
        // anything.
        AnswerRuleDialog(
            page.get(), [](QLineEdit*, QLineEdit*, QCheckBox*, QCheckBox*) {}, false);
        Button(*page, "新規登録")->click();
        QCOMPARE(page->rowCount(), 3);
        QCOMPARE(rules_.rules().size(), size_t(3));

        PopupRule opened;
        AnswerRuleDialog(
            page.get(),
            [](QLineEdit* title, QLineEdit* url, QCheckBox*, QCheckBox* urlOn) {
                title->setText("New");
                url->setText("http://new/");
                urlOn->setChecked(false);
            },
            true, &opened);
        Button(*page, "新規登録")->click();
        // A new rule starts with empty patterns and both flags on, which is why only the URL flag
        // has to be changed in the edit above.
        QCOMPARE(opened, Rule("", ""));
        QCOMPARE(Titles(*page), QStringList({"A", "B", "C", "New"}));
        QCOMPARE(Column(*page, 3).last(), QStringLiteral("－"));
        QCOMPARE(rules_.rules().back(), Rule("New", "http://new/", 1, 0));
        // The signal belongs to the active-tab button only; an ordinary addition must not send it.
        QCOMPARE(activeTabAdded.count(), 0);
    }

    void addingTheActiveTabTellsTheOwner() {
        writeThreeRules();
        // The callback returns the title first and the URL second.
        auto page = shownPage([] {
            return std::make_pair(QStringLiteral("ポップ広告"), QStringLiteral("http://pop/"));
        });
        QVERIFY(page);
        QSignalSpy activeTabAdded(page.get(), &CDlgPop::activeTabRuleAdded);

        PopupRule opened;
        // Even though this dialog is cancelled, `opened` receives the proposal, and no row or
        // signal may follow.
        AnswerRuleDialog(
            page.get(), [](QLineEdit*, QLineEdit*, QCheckBox*, QCheckBox*) {}, false, &opened);
        Button(*page, "アクティブタブを追加")->click();
        QCOMPARE(opened, Rule("ポップ広告", "http://pop/"));
        QCOMPARE(activeTabAdded.count(), 0);
        QCOMPARE(page->rowCount(), 3);

        AnswerRuleDialog(
            page.get(), [](QLineEdit*, QLineEdit*, QCheckBox*, QCheckBox*) {}, true);
        Button(*page, "アクティブタブを追加")->click();
        QCOMPARE(activeTabAdded.count(), 1);
        QCOMPARE(Titles(*page).last(), QStringLiteral("ポップ広告"));
        QCOMPARE(rules_.rules().back(), Rule("ポップ広告", "http://pop/"));
        // The new rule takes effect in memory at once, with no apply() in between.
        QVERIFY(rules_.matchesTitle("ポップ広告"));
    }

    // Edits and deletions find the rule in memory by all four values, the flag byte as read.
    void editingAndDeletingFollowTheFirstEqualRule() {
        // Rows 0 and 2 are equal in all four values, and the last row has a flag byte of 2, which
        // a conversion to bool would lose.
        QVERIFY(writeRuleFile(
            Cp932("Same｀u｀1｀1\r\nOther｀u｀1｀1\r\nSame｀u｀1｀1\r\nOdd｀u｀2｀0\r\n")));
        rules_.assign(ferulo::tab::ReadPopupRules(rulePath().toStdString()));
        auto page = shownPage();
        QVERIFY(page);

        // A double click on the third row edits the first equal rule in memory.
        PopupRule opened;
        AnswerRuleDialog(
            page.get(),
            [](QLineEdit* title, QLineEdit*, QCheckBox*, QCheckBox*) { title->setText("Edited"); },
            true, &opened);
        // The clicked row changes in the list, but in memory the first equal rule does. From here
        // on "Edited" is third in the list and first in memory.
        doubleClickRow(*page, 2);
        QCOMPARE(opened, Rule("Same", "u"));
        QCOMPARE(Titles(*page), QStringList({"Same", "Other", "Edited", "Odd"}));
        const std::vector<PopupRule> afterEdit = {Rule("Edited", "u"), Rule("Other", "u"),
                                                  Rule("Same", "u"), Rule("Odd", "u", 2, 0)};
        QCOMPARE(rules_.rules(), afterEdit);

        // Deleting one of two equal rules leaves the other; a flag byte of 2 still finds its rule.
        const struct {
            int row;
            QStringList rows;
            std::vector<PopupRule> memory;
        } deletions[] = {
            {0,
             {"Other", "Edited", "Odd"},
             {Rule("Edited", "u"), Rule("Other", "u"), Rule("Odd", "u", 2, 0)}},
            {2, {"Other", "Edited"}, {Rule("Edited", "u"), Rule("Other", "u")}},
        };
        // First, row 0 "Same" goes, and memory drops its remaining "Same" from third place. Then
        // row 2, by now "Odd", goes; it is found in memory only if the page kept the flag as 2 and
        // did not turn it into 1.
        for (const auto& step : deletions) {
            clickRow(*page, step.row);
            Button(*page, "削除")->click();
            QCOMPARE(Titles(*page), step.rows);
            QCOMPARE(rules_.rules(), step.memory);
        }
        // With nothing selected, the delete button must do nothing.
        page->list()->clearSelection();
        Button(*page, "削除")->click();
        QCOMPARE(page->rowCount(), 2);
    }

    void movingRowsLeavesMemoryAlone() {
        writeThreeRules();
        auto page = shownPage();
        QVERIFY(page);
        const std::vector<PopupRule> memory = rules_.rules();
        // The only click on a row in this test. The later moves work on the same rule only because
        // the selection travels with it.
        clickRow(*page, 1);
        const struct {
            const char* button;
            QStringList rows;
        } steps[] = {
            {"▲", {"B", "A", "C"}}, {"▲", {"B", "A", "C"}},  // already at the top
            {"▼", {"A", "B", "C"}}, {"▼", {"A", "C", "B"}},
            {"▼", {"A", "C", "B"}},  // already at the bottom
        };
        for (const auto& step : steps) {
            Button(*page, step.button)->click();
            QCOMPARE(Titles(*page), step.rows);
            QCOMPARE(SelectedTitles(*page), QStringList({"B"}));
        }
        QCOMPARE(rules_.rules(), memory);
    }

    // Cells compare as code page 932 bytes: "Ａ" (82 60) before "あ" (82 A0) and "－" (81 7C)
    // before "○" (81 9B), the other way round from their Unicode order.
    void headerClicksSortByBytesAlternately() {
        // In ascending byte order the titles are "B" (42), "b" (62), "Ａ" (82 60) and "あ" (82 A0).
        // Title flags are on for "あ" and "Ａ" and off for the other two, which gives the third
        // column equal cells.
        QVERIFY(
            writeRuleFile(Cp932("あ｀u1｀1｀1\r\nb｀u2｀0｀1\r\nＡ｀u3｀1｀1\r\nB｀u4｀0｀1\r\n")));
        auto page = shownPage();
        QVERIFY(page);
        clickRow(*page, 0);
        const struct {
            int column;
            QStringList titles;
        } clicks[] = {
            {0, {"あ", "Ａ", "b", "B"}},  // descending first
            {0, {"B", "b", "Ａ", "あ"}},  // then ascending
            {2, {"Ａ", "あ", "B", "b"}},  // another column goes on alternating; equal cells
            {2, {"B", "b", "Ａ", "あ"}},  // keep their order
        };
        // The direction flips on every click, whichever column it hits. The third click is
        // descending, so the "○" rows come first, with "Ａ" still before "あ" as the second click
        // left them.
        for (const auto& click : clicks) {
            clickHeader(*page, click.column);
            QCOMPARE(Titles(*page), click.titles);
            QCOMPARE(SelectedTitles(*page), QStringList({"あ"}));
        }
    }

    void applyWritesTheRowsAsShown() {
        // The second line has a flag of 2 and ends in a lone LF. Written back, it gets 1 and CRLF,
        // so saving normalises what loading tolerates.
        QVERIFY(
            writeRuleFile(Cp932("A｀http://a/｀1｀1\r\n広告｀*ad*｀2｀0\nC｀http://c/｀0｀1\r\n")));
        rules_.assign(ferulo::tab::ReadPopupRules(rulePath().toStdString()));
        const std::vector<PopupRule> memory = rules_.rules();
        auto page = shownPage();
        QVERIFY(page);
        // Moving the last row up makes the order of the rows differ from memory, so the
        // comparisons below can tell which of the two was written.
        clickRow(*page, 2);
        Button(*page, "▲")->click();
        QVERIFY(page->apply());
        QCOMPARE(ruleFile(),
                 Cp932("A｀http://a/｀1｀1\r\nC｀http://c/｀0｀1\r\n広告｀*ad*｀1｀0\r\n"));
        QCOMPARE(rules_.rules(), memory);

        // Emptying the widget directly leaves memory filled, so an empty file proves that apply()
        // takes the rows.
        page->list()->clear();
        QVERIFY(page->apply());
        QCOMPARE(ruleFile(), QByteArray());
    }

    void settingsDialogWritesOnOkAndApplyOnly() {
        writeThreeRules();
        const QByteArray before = ruleFile();
        const struct {
            const char* press;
            bool writes;
            // Escape must neither write nor close, unlike Cancel, which closes without writing.
            bool closes;
        } cases[] = {{"cancel", false, true},
                     {"escape", false, false},
                     {"apply", true, false},
                     {"ok", true, true}};
        for (const auto& c : cases) {
            // Apply and OK rewrite the file, so each round starts again from the same bytes.
            QVERIFY(writeRuleFile(before));
            PopupSettingsDialog dialog(profile_->path(), rules_, {}, {});
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            CDlgPop* page = dialog.page();
            // Making the item current also selects it, and the move then makes the rows differ
            // from the file. Without that change a write would leave the same bytes and go
            // unnoticed.
            page->list()->setCurrentItem(page->list()->topLevelItem(2));
            Button(*page, "▲")->click();
            const QString press = c.press;
            if (press == "escape") {
                // The key goes to the list, as when a user presses Escape while working in it.
                page->list()->setFocus();
                QTest::keyClick(page->list(), Qt::Key_Escape);
            } else {
                auto* box = dialog.findChild<QDialogButtonBox*>();
                const auto role = press == "ok"      ? QDialogButtonBox::Ok
                                  : press == "apply" ? QDialogButtonBox::Apply
                                                     : QDialogButtonBox::Cancel;
                box->button(role)->click();
            }
            QCOMPARE(dialog.isVisible(), !c.closes);
            // Checked in both directions: a round that must not write fails on any changed byte,
            // and one that must write also has to produce the moved order.
            QCOMPARE(ruleFile() != before, c.writes);
            if (c.writes) {
                QCOMPARE(
                    ruleFile(),
                    Cp932("A｀http://a/｀1｀1\r\nC｀http://c/｀0｀1\r\nB｀http://b/｀1｀0\r\n"));
            }
        }
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestPopupSettings)
#include "tst_popup_settings.moc"
