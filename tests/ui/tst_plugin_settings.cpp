// The plug-in settings page and its dialog, over real plug-in files in a temporary profile.
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/app/app_settings.h"
#include "core/plugins/document_snapshot.h"
#include "core/plugins/plugin_registry.h"
#include "support/event_wait.h"
#include "ui/settings/plugin_settings_dialog.h"
#include "ui/settings/plugin_settings_page.h"

using ferulo::plugins::RegisteredPlugin;
using ferulo::test::OnNextModal;
using ferulo::ui::CDlgSetTab12;
using ferulo::ui::PluginSettingsDialog;

namespace {

// The exact wording, line breaks included, that registeringAgain() expects in the message box when
// the chosen file's name is already on the list.
const QString kQuestion = QStringLiteral(
    "既に登録されています。\n一度削除してから再登録を行いますか？\n"
    "バージョンアップをする場合は、「はい」を押して下さい。");

// The macro has to be a string literal, since it is joined to the rest at compile time. "recorder"
// gives the build folder's "/recorder.so"; the suffix is the same even when a test then copies the
// file to a name ending in .dll or .frp.
QString BuiltPlugin(const QString& name) {
    return QStringLiteral(FERULO_TEST_PLUGIN_DIR "/%1.so").arg(name);
}

// A file that is missing and one that is empty both give an empty array. registering() leans on
// this: a target that was absent before and after the click compares equal.
QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What the page meets in modal windows: the file to choose (empty cancels the file dialog) and
// the answers to its questions, in order; it records what it saw.
struct ModalAnswers {
    // Used for whichever file dialog comes up; unlike the buttons it is not consumed.
    QString file;
    // Taken from the front, one for each message box; once the list has run out, the answer is No.
    QList<QMessageBox::StandardButton> buttons;
    QString fileDialogTitle;
    QStringList fileDialogFilters;
    QStringList questions;
};

// Answers one modal window and arms itself again for the next, so a single call covers a file
// dialog and the questions that follow it. The handler holds its own reference to the answers,
// which keeps them alive for as long as it is armed.
void AnswerModals(QObject* owner, const std::shared_ptr<ModalAnswers>& answers) {
    OnNextModal(owner, [owner, answers](QWidget* modal) {
        // Armed before this window is answered, because the answer may lead straight to another
        // modal, and because the branch for a cancelled file dialog returns early.
        AnswerModals(owner, answers);  // whatever comes after this one
        if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            answers->fileDialogTitle = files->windowTitle();
            answers->fileDialogFilters = files->nameFilters();
            if (answers->file.isEmpty()) {
                files->reject();
                return;
            }
            // Typed into the name field: selectFile() leaves the field alone once it has the
            // focus, which comes when the window system gets to it.
            files->setDirectory(QFileInfo(answers->file).absolutePath());
            // The object name is the one Qt's own file dialog gives its name field; a native
            // dialog has no such child, so this works only with the Qt one.
            files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(answers->file);
            // QFileDialog makes accept() protected while QDialog has it public; the call is
            // virtual, so it still runs the file dialog's version.
            static_cast<QDialog*>(files)->accept();  // as its Open button does
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            // The text is read before the click, since the click ends the box. The box must offer
            // the button asked for: button() gives null for one it does not have.
            answers->questions.append(box->text());
            box->button(answers->buttons.isEmpty() ? QMessageBox::No : answers->buttons.takeFirst())
                ->click();
        } else {
            // Any other modal is closed, otherwise its event loop would keep the test waiting.
            modal->close();
        }
    });
}

// Looks through nested children too and compares the whole text, so the caption must be spelled as
// the page spells it. It gives null when nothing matches, and callers use the result unchecked.
QPushButton* Button(QWidget& page, const QString& text) {
    for (QPushButton* button : page.findChildren<QPushButton*>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// Texts come in display order, so comparing the result checks the order of the rows as well as
// their contents.
QStringList Column(const CDlgSetTab12& page, int column) {
    QStringList texts;
    for (int row = 0; row < page.list()->topLevelItemCount(); ++row)
        texts.append(page.list()->topLevelItem(row)->text(column));
    return texts;
}

QStringList Names(const CDlgSetTab12& page) {
    return Column(page, CDlgSetTab12::kNameColumn);
}

// The check box sits in column 0. Only a full check counts as ticked; a partial one would read as
// false.
QList<bool> Ticks(const CDlgSetTab12& page) {
    QList<bool> ticks;
    for (int row = 0; row < page.list()->topLevelItemCount(); ++row)
        ticks.append(page.list()->topLevelItem(row)->checkState(0) == Qt::Checked);
    return ticks;
}

QList<bool> HasIcons(const CDlgSetTab12& page) {
    QList<bool> icons;
    for (int row = 0; row < page.list()->topLevelItemCount(); ++row)
        icons.append(!page.list()->topLevelItem(row)->icon(0).isNull());
    return icons;
}

// The result follows the order of the rows, not the order in which they were selected. Paths are
// the better column where a test has to tell rows apart by file.
QStringList Selected(const CDlgSetTab12& page, int column = CDlgSetTab12::kNameColumn) {
    QStringList texts;
    for (int row = 0; row < page.list()->topLevelItemCount(); ++row) {
        if (page.list()->topLevelItem(row)->isSelected())
            texts.append(page.list()->topLevelItem(row)->text(column));
    }
    return texts;
}

// Replaces the selection with the given rows and makes the first one given the current row: {1, 0}
// selects rows 0 and 1 with row 1 current. An empty list only clears the selection.
void Select(CDlgSetTab12& page, const QList<int>& rows) {
    page.list()->clearSelection();
    for (int row : rows)
        page.list()->topLevelItem(row)->setSelected(true);
    // NoUpdate moves the current row without touching the selection; the plain overload could
    // reduce several selected rows to this one.
    if (!rows.isEmpty())
        page.list()->setCurrentItem(page.list()->topLevelItem(rows.front()), 0,
                                    QItemSelectionModel::NoUpdate);
}

// Clicks the middle of the section, away from its edges, where a press would start a resize
// instead. The position is in viewport coordinates, so the event goes to the header's viewport.
void ClickHeader(CDlgSetTab12& page, int column) {
    QHeaderView* header = page.list()->header();
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

// As the window system sends it: the first press and release come as a plain click. The
// middle of the row lies in a text column, away from the check box.
void DoubleClickRow(CDlgSetTab12& page, int row) {
    // visualItemRect() is in viewport coordinates too, so the row has to be within the visible
    // part of the list for the clicks to reach it.
    QTreeWidget* list = page.list();
    const QPoint at = list->visualItemRect(list->topLevelItem(row)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

}  // namespace

// Each test puts plug-in files and a plugin.dat into the temporary profile, opens the page or the
// dialog over it, drives it through its widgets, and then compares rows, files, settings and the
// count of freed calls. Files have to be in place before openPage(), as the rows are expected to
// be there when it returns. apply() is the point where plugin.dat and the enable setting are
// written; its result says whether the plug-ins need loading again.
class TestPluginSettings : public QObject {
    Q_OBJECT

private:
    // Replaced by init() for each test; destroying the old object deletes its folder with
    // everything in it.
    std::unique_ptr<QTemporaryDir> profile_;
    std::unique_ptr<QTemporaryDir> elsewhere_;  // where the user keeps plug-ins to register
    // The page works on this very object: tests set it before opening and read back what apply()
    // stored.
    ferulo::app::AppSettings settings_;
    // Counts the calls of the callback handed to the page. Replacing or deleting plug-ins is
    // expected to add one per operation, however many rows it covers; moving and ticking rows add
    // none.
    int freed_ = 0;

    QString pluginDir() const { return profile_->filePath(QStringLiteral("plugin")); }
    // Joined with a plain "/" because the result is compared as text with the path column, not
    // only used to reach the file.
    QString inFolder(const QString& name) const { return pluginDir() + QLatin1Char('/') + name; }
    QString outside(const QString& name) const { return elsewhere_->filePath(name); }
    QString listPath() const { return inFolder(QStringLiteral("plugin.dat")); }

    // QFile::copy() does not overwrite, so this gives false when the target is already there;
    // every copy in a test needs a name of its own.
    static bool copyPlugin(const QString& built, const QString& to) {
        return QFile::copy(BuiltPlugin(built), to);
    }

    // Replaces the whole list. A failed write gives -1 and a short one a smaller count, and both
    // differ from the size; the file is closed on return, before a page reads it.
    bool writeList(const QByteArray& bytes) const {
        QFile file(listPath());
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

    // plugin.dat as the page writes it for these (path, ticked) rows.
    static QByteArray listBytes(const std::vector<std::pair<QString, bool>>& rows) {
        // A ticked row is written with "1" and an unticked one with "0". The expected bytes come
        // from the plug-in library's own formatter; the literal form of a line appears in
        // openingListsRegisteredThenFoundPlugins().
        std::vector<RegisteredPlugin> lines;
        for (const auto& [path, ticked] : rows)
            lines.push_back({path.toStdString(), ticked ? "1" : "0"});
        return QByteArray::fromStdString(ferulo::plugins::FormatPluginList(lines));
    }

    // Gives null when the window does not show up in time, so callers verify the pointer first.
    // The simulated mouse clicks depend on the wait, as they need a window that is laid out and
    // shown.
    std::unique_ptr<CDlgSetTab12> openPage() {
        auto page =
            std::make_unique<CDlgSetTab12>(settings_, profile_->path(), [this] { ++freed_; });
        // A fixed size keeps the header sections and the few rows of a test within reach of the
        // simulated clicks.
        page->resize(700, 320);
        page->show();
        if (!QTest::qWaitForWindowExposed(page.get()))
            return nullptr;
        return page;
    }

    // Rows "a.so" (ticked, with a picture), "b.so" (unticked) and "c.so" (ticked, no picture),
    // all registered, in this order.
    void registerThree() {
        QVERIFY(copyPlugin("recorder", inFolder("a.so")));
        QVERIFY(copyPlugin("recorder", inFolder("b.so")));
        QVERIFY(copyPlugin("recorder_noicon", inFolder("c.so")));
        QVERIFY(writeList(listBytes(
            {{inFolder("a.so"), true}, {inFolder("b.so"), false}, {inFolder("c.so"), true}})));
    }

    // Clicks "プラグイン登録" with the modal answers; gives what was seen.
    std::shared_ptr<ModalAnswers> registerFile(CDlgSetTab12& page, const QString& file,
                                               QList<QMessageBox::StandardButton> buttons = {}) {
        auto answers = std::make_shared<ModalAnswers>();
        answers->file = file;
        answers->buttons = std::move(buttons);
        // Must be armed before the click: click() returns only after the modal windows it opens
        // are closed, and by then the answers are filled in.
        AnswerModals(&page, answers);
        Button(page, QStringLiteral("プラグイン登録"))->click();
        return answers;
    }

private slots:
    // Qt Test calls this before each test function and again for each data row, so no case sees
    // the files, settings or count of another.
    void init() {
        profile_ = std::make_unique<QTemporaryDir>();
        elsewhere_ = std::make_unique<QTemporaryDir>();
        QVERIFY(profile_->isValid() && elsewhere_->isValid());
        QVERIFY(QDir(profile_->path()).mkdir(QStringLiteral("plugin")));
        settings_ = ferulo::app::AppSettings();
        freed_ = 0;
    }

    // A name shows as the menus show it: the mark of its key goes, "&&" shows one "&"; the
    // path stays as it is.
    void namesShowAsTheMenusShowThem() {
        QVERIFY(copyPlugin("recorder", inFolder("link(&L).so")));
        QVERIFY(copyPlugin("recorder", inFolder("R&&D.so")));
        auto page = openPage();
        QVERIFY(page);
        // Neither file is registered, so this is the order in which the page lists what it finds:
        // capital "R" comes before small "l", which an order ignoring case would turn round.
        QCOMPARE(Names(*page), QStringList({"Recorder R&D.so", "Recorder link(L).so"}));
        QCOMPARE(Column(*page, 3), QStringList({inFolder("R&&D.so"), inFolder("link(&L).so")}));
    }

    // Registered rows in file order, then the rest of the folder by kind (.dll, .frp, .so);
    // only plug-ins with a name, whether plug-ins are on or not.
    void openingListsRegisteredThenFoundPlugins() {
        QVERIFY(copyPlugin("recorder", inFolder("b.so")));
        QVERIFY(copyPlugin("recorder", inFolder("a.so")));
        QVERIFY(copyPlugin("recorder_noname", inFolder("noname.so")));
        QVERIFY(copyPlugin("nonsense", inFolder("nonsense.so")));
        QVERIFY(copyPlugin("recorder", inFolder("c.so")));
        QVERIFY(copyPlugin("recorder", outside("e.so")));
        QVERIFY(copyPlugin("recorder_noicon", inFolder("z.dll")));
        QVERIFY(copyPlugin("recorder", inFolder("d.frp")));
        {
            // The block closes the file, so its text is on disk before the page opens. The right
            // extension alone must not give it a row.
            QFile text(inFolder("x.frp"));
            QVERIFY(text.open(QIODevice::WriteOnly) && text.write("not a library\n") > 0);
        }
        // Besides two plain lines this holds a plug-in without a name, a file that does not exist,
        // a line with a second "?" and a state that is neither 0 nor 1.
        const QByteArray lines =
            (inFolder("b.so") + "?1\r\n" + inFolder("a.so") + "?0\r\n" + inFolder("noname.so") +
             "?1\r\n" + inFolder("missing.so") + "?1\r\n" + inFolder("c.so") + "?1?\r\n" +
             outside("e.so") + "?2\r\n")
                .toUtf8();
        QVERIFY(writeList(lines));
        // The rows must be listed even with the feature turned off.
        settings_.bPlgEnable = 0;

        auto page = openPage();
        QVERIFY(page);
        QVERIFY(!page->enableBox()->isChecked());
        QCOMPARE(page->enableBox()->text(), QStringLiteral("プラグイン機能を利用する ※要再起動"));
        QTreeWidget* list = page->list();
        QCOMPARE(list->headerItem()->text(0), QStringLiteral("プラグイン名"));
        QCOMPARE(list->headerItem()->text(1), QStringLiteral("バージョン"));
        QCOMPARE(list->headerItem()->text(2), QStringLiteral("著作権"));
        QCOMPARE(list->headerItem()->text(3), QStringLiteral("プラグインパス"));

        // noname.so and missing.so get no row. The line "c.so?1?" does not count as registered, so
        // c.so turns up among the found files, after z.dll and d.frp because of its extension.
        QCOMPARE(Names(*page), QStringList({"Recorder b.so", "Recorder a.so", "Recorder e.so",
                                            "Recorder z.dll", "Recorder d.frp", "Recorder c.so"}));
        // Only the state "1" ticks a registered row: b.so has it, a.so has "0" and e.so has "2".
        // The three found files start out ticked.
        QCOMPARE(Ticks(*page), QList<bool>({true, false, false, true, true, true}));
        QCOMPARE(HasIcons(*page), QList<bool>({true, true, true, false, true, true}));
        QCOMPARE(Column(*page, 3),
                 QStringList({inFolder("b.so"), inFolder("a.so"), outside("e.so"),
                              inFolder("z.dll"), inFolder("d.frp"), inFolder("c.so")}));
        QCOMPARE(Column(*page, 1), QStringList(6, QStringLiteral("1.2.3")));
        QCOMPARE(Column(*page, 2), QStringList(6, QStringLiteral("(C) 2026 Recorder")));
        // value(0) gives an invalid size when the icon has none, so a missing picture fails the
        // comparison rather than the access.
        QCOMPARE(list->topLevelItem(0)->icon(0).availableSizes().value(0), QSize(16, 16));
        QCOMPARE(freed_, 0);
        // Opening only reads: the lines that gave no row are still in the file.
        QCOMPARE(FileBytes(listPath()), lines);
    }

    // Takes away the folder init() made. Without it the list is empty, and apply() has no change
    // to report.
    void openingWithoutAFolderShowsNothing() {
        QVERIFY(QDir(pluginDir()).removeRecursively());
        auto page = openPage();
        QVERIFY(page);
        QVERIFY(page->enableBox()->isChecked());
        QCOMPARE(page->list()->topLevelItemCount(), 0);
        QVERIFY(!page->apply());
    }

    void registering_data() {
        QTest::addColumn<QString>("chosen");     // in the other folder; empty cancels
        QTest::addColumn<QString>("built");      // what the chosen file is a copy of
        QTest::addColumn<QString>("inFolder");   // already in the plug-in folder, unlisted
        QTest::addColumn<QString>("addedName");  // empty: no row is added
        // True when the target must end up with the chosen file's bytes, false when it must stay
        // as it was, which includes staying absent.
        QTest::addColumn<bool>("copied");
        QTest::newRow("new file") << "new.so"
                                  << "recorder"
                                  << ""
                                  << "Recorder new.so" << true;
        // The path is typed in, so a name outside the dialog's first filter can be chosen and must
        // be accepted.
        QTest::newRow("any extension") << "new.plugin"
                                       << "recorder"
                                       << ""
                                       << "Recorder new.plugin" << true;
        QTest::newRow("without a name") << "anon.so"
                                        << "recorder_noname"
                                        << ""
                                        << "" << false;
        QTest::newRow("cancelled") << ""
                                   << "recorder"
                                   << ""
                                   << "" << false;
        // A file of that name that no row shows is left as it is; the row points at it.
        QTest::newRow("unlisted file of that name stays") << "same.so"
                                                          << "recorder"
                                                          << "recorder_noname"
                                                          << "Recorder same.so" << false;
    }

    void registering() {
        QFETCH(QString, chosen);
        QFETCH(QString, built);
        // This local hides the member function of the same name, hence the this-> in the calls
        // below.
        QFETCH(QString, inFolder);
        QFETCH(QString, addedName);
        QFETCH(bool, copied);
        registerThree();
        // The cancelled case gets a real file as well, so the later comparisons can run unchanged;
        // its path is never given to the dialog.
        const QString source = outside(chosen.isEmpty() ? QStringLiteral("unused.so") : chosen);
        QVERIFY(copyPlugin(built, source));
        const QString target = this->inFolder(QFileInfo(source).fileName());
        if (!inFolder.isEmpty())
            QVERIFY(copyPlugin(inFolder, target));
        // Read before the page opens, and empty when no file of that name is in the folder.
        const QByteArray before = FileBytes(target);

        auto page = openPage();
        QVERIFY(page);
        auto seen = registerFile(*page, chosen.isEmpty() ? QString() : source);

        QCOMPARE(seen->fileDialogTitle, QStringLiteral("開く"));
        QCOMPARE(seen->fileDialogFilters,
                 QStringList({QStringLiteral("pluginﾌｧｲﾙ(*.so *.frp *.dll)"),
                              QStringLiteral("全てのファイル(*)")}));
        // Not even the unlisted file leads to a question: it is a build without a name, so no row
        // shows it when the page opens.
        QVERIFY(seen->questions.isEmpty());
        QCOMPARE(freed_, 0);
        QStringList names = {"Recorder a.so", "Recorder b.so", "Recorder c.so"};
        if (!addedName.isEmpty())
            names.append(addedName);
        QCOMPARE(Names(*page), names);
        if (copied)
            QCOMPARE(FileBytes(target), FileBytes(source));
        else
            QCOMPARE(FileBytes(target), before);
        if (addedName.isEmpty()) {
            QVERIFY(!page->apply());
            return;
        }
        // The new row comes last, at index 3 after the three registered ones, and starts out
        // ticked.
        QCOMPARE(Ticks(*page).last(), true);
        QCOMPARE(page->rowPath(3), target.toStdString());
        QVERIFY(page->apply());
        // The line names the file in the plug-in folder, not the one the user picked elsewhere.
        QCOMPARE(FileBytes(listPath()), listBytes({{this->inFolder("a.so"), true},
                                                   {this->inFolder("b.so"), false},
                                                   {this->inFolder("c.so"), true},
                                                   {target, true}}));
    }

    void registeringAgain_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("はい replaces") << true;
        QTest::newRow("いいえ changes nothing") << false;
    }

    // A newer "a.so" (here the build without a picture) over the registered one.
    void registeringAgain() {
        QFETCH(bool, yes);
        registerThree();
        QVERIFY(copyPlugin("recorder_noicon", outside("a.so")));
        const QByteArray old = FileBytes(inFolder("a.so"));
        const QByteArray newer = FileBytes(outside("a.so"));
        // The builds have to differ, otherwise the checks below could not tell a replaced file
        // from an untouched one.
        QVERIFY(old != newer);
        const QByteArray listBefore = FileBytes(listPath());

        auto page = openPage();
        QVERIFY(page);
        auto seen =
            registerFile(*page, outside("a.so"), {yes ? QMessageBox::Yes : QMessageBox::No});
        QCOMPARE(seen->questions, QStringList{kQuestion});

        // After No, everything must be as before: file, rows, pictures and plugin.dat, with
        // nothing freed and nothing for apply() to report.
        if (!yes) {
            QCOMPARE(freed_, 0);
            QCOMPARE(FileBytes(inFolder("a.so")), old);
            QCOMPARE(Names(*page),
                     QStringList({"Recorder a.so", "Recorder b.so", "Recorder c.so"}));
            QCOMPARE(HasIcons(*page), QList<bool>({true, true, false}));
            QVERIFY(!page->apply());
            QCOMPARE(FileBytes(listPath()), listBefore);
            return;
        }
        QCOMPARE(freed_, 1);
        QCOMPARE(FileBytes(inFolder("a.so")), newer);
        // A replaced plug-in loses its old place and goes to the end, so a, b, c becomes b, c, a.
        QCOMPARE(Names(*page), QStringList({"Recorder b.so", "Recorder c.so", "Recorder a.so"}));
        QCOMPARE(Column(*page, 3).count(inFolder("a.so")), 1);
        // Here b.so has its picture, c.so never had one, and a.so has lost its own because the
        // newer build brings none.
        QCOMPARE(HasIcons(*page), QList<bool>({true, false, false}));
        QCOMPARE(Ticks(*page), QList<bool>({false, true, true}));
        QVERIFY(page->apply());
        QCOMPARE(FileBytes(listPath()), listBytes({{inFolder("b.so"), false},
                                                   {inFolder("c.so"), true},
                                                   {inFolder("a.so"), true}}));
        QVERIFY(!page->apply());  // the flag is spent
    }

    // Choosing the very file in the plug-in folder must not remove it on the way.
    void registeringTheRegisteredFileItselfKeepsIt() {
        registerThree();
        const QByteArray bytes = FileBytes(inFolder("a.so"));
        auto page = openPage();
        QVERIFY(page);
        // Source and target are the same path here, so deleting the old file before copying would
        // destroy the only copy.
        registerFile(*page, inFolder("a.so"), {QMessageBox::Yes});
        QCOMPARE(freed_, 1);
        QCOMPARE(FileBytes(inFolder("a.so")), bytes);
        QCOMPARE(Names(*page), QStringList({"Recorder b.so", "Recorder c.so", "Recorder a.so"}));
        QVERIFY(page->apply());
    }

    // No confirmation; files outside the plug-in folder are only taken off the list. The
    // plug-ins were freed, so apply asks for a reload even when plugin.dat comes out the same.
    void deletingRemovesFilesAndRows() {
        QVERIFY(copyPlugin("recorder", inFolder("a.so")));
        QVERIFY(copyPlugin("recorder", inFolder("b.so")));
        QVERIFY(copyPlugin("recorder", outside("e.so")));
        QVERIFY(copyPlugin("recorder", inFolder("found.so")));
        // The order a, e, b is neither alphabetical nor by folder, so the rows show that the list
        // decides it. found.so is left out and follows as a found file.
        const QByteArray registered = listBytes(
            {{inFolder("a.so"), true}, {outside("e.so"), true}, {inFolder("b.so"), false}});
        QVERIFY(writeList(registered));
        auto page = openPage();
        QVERIFY(page);
        QCOMPARE(Names(*page), QStringList({"Recorder a.so", "Recorder e.so", "Recorder b.so",
                                            "Recorder found.so"}));

        Button(*page, QStringLiteral("削除"))->click();  // nothing selected: nothing happens
        QCOMPARE(freed_, 0);
        QCOMPARE(page->list()->topLevelItemCount(), 4);

        // Row 3 is found.so, which plugin.dat never named; that is why the list comes out byte for
        // byte as it was although apply() gives true.
        Select(*page, {3});
        Button(*page, QStringLiteral("削除"))->click();
        QCOMPARE(freed_, 1);
        QVERIFY(!QFile::exists(inFolder("found.so")));
        QCOMPARE(Names(*page), QStringList({"Recorder a.so", "Recorder e.so", "Recorder b.so"}));
        QVERIFY(page->apply());
        QCOMPARE(FileBytes(listPath()), registered);
        // The first apply() used up the pending reload, and nothing has changed since.
        QVERIFY(!page->apply());

        // Two rows, given in reverse, go in one deletion: e.so from outside and a.so from the
        // folder. The count rises by one, from 1 to 2, not by one per row.
        Select(*page, {1, 0});
        Button(*page, QStringLiteral("削除"))->click();
        QCOMPARE(freed_, 2);
        QCOMPARE(Names(*page), QStringList{"Recorder b.so"});
        QVERIFY(!QFile::exists(inFolder("a.so")));
        QVERIFY(QFile::exists(outside("e.so")));
        QVERIFY(QFile::exists(inFolder("b.so")));
        QVERIFY(page->apply());
        QCOMPARE(FileBytes(listPath()), listBytes({{inFolder("b.so"), false}}));
    }

    // The row moves with its texts, picture and tick, and stays selected.
    void arrowsMoveTheSelectedRow() {
        registerThree();
        auto page = openPage();
        QVERIFY(page);
        QPushButton* up = Button(*page, QStringLiteral("▲"));
        QPushButton* down = Button(*page, QStringLiteral("▼"));
        // The steps run one after another on the same page, so each expected order is the start of
        // the next. From a, b, c the first two carry c.so to the top. The next three change
        // nothing: the top row cannot go up, two selected rows do not move, and the last row
        // cannot go down. The final step swaps a.so and b.so.
        const struct {
            QList<int> select;
            QPushButton* press;
            QStringList names;
        } steps[] = {
            {{2}, up, {"Recorder a.so", "Recorder c.so", "Recorder b.so"}},
            {{1}, up, {"Recorder c.so", "Recorder a.so", "Recorder b.so"}},
            {{0}, up, {"Recorder c.so", "Recorder a.so", "Recorder b.so"}},
            {{0, 2}, down, {"Recorder c.so", "Recorder a.so", "Recorder b.so"}},
            {{2}, down, {"Recorder c.so", "Recorder a.so", "Recorder b.so"}},
            {{1}, down, {"Recorder c.so", "Recorder b.so", "Recorder a.so"}},
        };
        for (const auto& step : steps) {
            Select(*page, step.select);
            const QStringList selected = Selected(*page);
            step.press->click();
            QCOMPARE(Names(*page), step.names);
            QCOMPARE(Selected(*page).size(), selected.size());
            // Compared by name, since a moved row comes back at another position.
            for (const QString& name : selected)
                QVERIFY(Selected(*page).contains(name));
        }
        QCOMPARE(Ticks(*page), QList<bool>({true, false, true}));
        // With b.so still in the middle, the ticks read the same as at the start; the pictures
        // show that the data moved, as the row without one is now first.
        QCOMPARE(HasIcons(*page), QList<bool>({false, true, true}));
        QCOMPARE(Column(*page, 3),
                 QStringList({inFolder("c.so"), inFolder("b.so"), inFolder("a.so")}));
        QVERIFY(page->apply());
        QCOMPARE(FileBytes(listPath()), listBytes({{inFolder("c.so"), true},
                                                   {inFolder("b.so"), false},
                                                   {inFolder("a.so"), true}}));
        QCOMPARE(freed_, 0);
    }

    void doubleClickTogglesTheTick() {
        registerThree();
        auto page = openPage();
        QVERIFY(page);
        // One double-click must flip the tick exactly once, even though a plain click precedes it.
        // Row 1 starts unticked, so it goes on here and off again with the next one.
        DoubleClickRow(*page, 1);
        QCOMPARE(Ticks(*page), QList<bool>({true, true, true}));
        DoubleClickRow(*page, 1);
        DoubleClickRow(*page, 0);
        QCOMPARE(Ticks(*page), QList<bool>({false, false, true}));
        QVERIFY(page->apply());
        QCOMPARE(FileBytes(listPath()), listBytes({{inFolder("a.so"), false},
                                                   {inFolder("b.so"), false},
                                                   {inFolder("c.so"), true}}));
    }

    // Covers the enable box left alone, turned off and turned on, with the rows untouched in each
    // case.
    void applyWithoutChangesDoesNotReload_data() {
        QTest::addColumn<int>("enabledBefore");
        QTest::addColumn<bool>("toggle");
        QTest::newRow("on, untouched") << 1 << false;
        QTest::newRow("on, turned off") << 1 << true;
        QTest::newRow("off, turned on") << 0 << true;
    }

    void applyWithoutChangesDoesNotReload() {
        QFETCH(int, enabledBefore);
        QFETCH(bool, toggle);
        registerThree();
        const QByteArray before = FileBytes(listPath());
        settings_.bPlgEnable = static_cast<uint8_t>(enabledBefore);
        auto page = openPage();
        QVERIFY(page);
        if (toggle)
            page->enableBox()->click();
        // The enable setting is stored but is no reason to reload: its caption tells the user that
        // a restart is needed. Only the rows or freed plug-ins make apply() give true.
        QVERIFY(!page->apply());
        QCOMPARE(int(settings_.bPlgEnable), toggle ? 1 - enabledBefore : enabledBefore);
        QCOMPARE(FileBytes(listPath()), before);
    }

    // Code page 932 bytes, unsigned, as the plug-ins write their texts: "a" < "ﾃ" (C3) < "堯"
    // (EA 9F), though UTF-8 puts "堯" (E5 A0 AF) before "ﾃ" (EF BE 83). The first click sorts
    // descending, each further click turns the order.
    void headerClicksSortByBytes() {
        const QString kanji = QStringLiteral("堯.so");
        const QString kana = QString::fromUtf8("\xEF\xBE\x83.so");
        QVERIFY(copyPlugin("recorder", inFolder("a.so")));
        QVERIFY(copyPlugin("recorder_noicon", inFolder(kanji)));
        QVERIFY(copyPlugin("recorder", inFolder(kana)));
        // The kana file is left off the list and so comes last. The opening order a, kanji, kana
        // is neither the ascending nor the descending one, so a click that sorts nothing cannot
        // pass.
        QVERIFY(writeList(listBytes({{inFolder("a.so"), true}, {inFolder(kanji), false}})));
        auto page = openPage();
        QVERIFY(page);
        QCOMPARE(Column(*page, 3),
                 QStringList({inFolder("a.so"), inFolder(kanji), inFolder(kana)}));
        Select(*page, {2});
        const QStringList selected = {inFolder(kana)};

        const QStringList ascending = {inFolder("a.so"), inFolder(kana), inFolder(kanji)};
        QStringList descending = ascending;
        std::reverse(descending.begin(), descending.end());
        // The paths share their folder, so the file names decide. The selection has to stay with
        // the kana file while the rows change places.
        for (const QStringList& expected : {descending, ascending, descending}) {
            ClickHeader(*page, CDlgSetTab12::kPathColumn);
            QCOMPARE(Column(*page, 3), expected);
            QCOMPARE(Selected(*page, CDlgSetTab12::kPathColumn), selected);
        }
        // The tick and the picture go with their row.
        QCOMPARE(Ticks(*page), QList<bool>({false, true, true}));
        QCOMPARE(HasIcons(*page), QList<bool>({false, true, true}));
        // Another column continues the alternation: ascending now.
        ClickHeader(*page, CDlgSetTab12::kNameColumn);
        // PluginText() turns the shown names into the bytes the page sorts by. std::string
        // compares its characters as unsigned, which is the order the page has to follow.
        std::vector<std::string> names;
        for (const QString& name : Names(*page))
            names.push_back(ferulo::plugins::PluginText(name.toStdString()));
        QVERIFY(std::is_sorted(names.begin(), names.end()));
        // Equal cells keep their order.
        const QStringList byName = Column(*page, 3);
        // All versions are equal, and this click is due to sort descending. Sorting upwards and
        // then reversing the list would turn equal rows round and fail here.
        ClickHeader(*page, CDlgSetTab12::kVersionColumn);
        QCOMPARE(Column(*page, 3), byName);
    }

    void dialogAppliesOnOkOnly_data() {
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("deleteFirst");
        // The expected pluginsChanged(): whether the plug-ins have to be loaded again once the
        // dialog has closed.
        QTest::addColumn<bool>("changed");
        QTest::newRow("ok, a row moved") << true << false << true;
        QTest::newRow("cancel, a row moved") << false << false << false;
        QTest::newRow("cancel after a deletion") << false << true << true;
    }

    // Cancel writes nothing, but plug-ins the page freed must still be loaded again.
    void dialogAppliesOnOkOnly() {
        QFETCH(bool, ok);
        QFETCH(bool, deleteFirst);
        QFETCH(bool, changed);
        registerThree();
        const QByteArray before = FileBytes(listPath());
        settings_.bPlgEnable = 1;
        PluginSettingsDialog dialog(settings_, profile_->path(), [this] { ++freed_; });
        QCOMPARE(dialog.windowTitle(), QStringLiteral("プラグイン設定"));
        // Only recorded inside the handler and verified after exec(), because a failing QVERIFY in
        // the lambda would merely leave the lambda.
        bool stayedOnEscape = false;
        // Set up before exec(), which does not return until the dialog is closed. The references
        // it captures stay valid, since exec() runs within this function.
        OnNextModal(&dialog, [&](QWidget*) {
            CDlgSetTab12* page = dialog.page();
            page->list()->setFocus();
            // Escape pressed in the list must leave the dialog open; otherwise the steps below
            // would act on a closed one.
            QTest::keyClick(page->list(), Qt::Key_Escape);
            stayedOnEscape = dialog.isVisible();
            page->enableBox()->setChecked(false);
            // Row 2 is c.so. Moving it up gives a, c, b, the order expected in plugin.dat after
            // OK.
            Select(*page, {2});
            Button(*page, deleteFirst ? QStringLiteral("削除") : QStringLiteral("▲"))->click();
            auto* buttons = dialog.findChild<QDialogButtonBox*>();
            // Comes last, as this click ends exec().
            buttons->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        });
        QCOMPARE(dialog.exec(), int(ok ? QDialog::Accepted : QDialog::Rejected));
        QVERIFY(stayedOnEscape);
        QCOMPARE(dialog.pluginsChanged(), changed);
        // The box was unticked in every case, so the setting turns 0 only when OK stores it.
        QCOMPARE(int(settings_.bPlgEnable), ok ? 0 : 1);
        if (ok) {
            QCOMPARE(FileBytes(listPath()), listBytes({{inFolder("a.so"), true},
                                                       {inFolder("c.so"), true},
                                                       {inFolder("b.so"), false}}));
        } else {
            // After a deletion followed by Cancel, plugin.dat still has its line for c.so, as only
            // OK writes the list.
            QCOMPARE(FileBytes(listPath()), before);
        }
    }
};

// Supplies the QApplication the widgets need and runs the private slots as tests, each with the
// rows of its _data function where there is one. The moc file is included below because the
// Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestPluginSettings)
#include "tst_plugin_settings.moc"
