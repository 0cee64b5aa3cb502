#include "ui/tab/page_edit.h"

#include <QFile>
#include <QProcess>
#include <QTimer>
#include <QVariant>

#include "core/app/app_settings.h"
#include "core/app/file_io.h"
#include "ui/frame/main_frame.h"
#include "ui/tab/browser_engine.h"
#include "ui/tab/child_frame.h"
#include "ui/tab/editor_launch.h"
#include "ui/tab/page_scripts.h"

namespace ferulo::ui {

namespace {
// Stands in for a machine-wide mutex: one page edit at a time.
constexpr const char* kTurnFile = "Ferulo.pageedit.lock";
constexpr int kRetryMs = 250;
}  // namespace

PageEdit::PageEdit(const FeatureContext& context, CChildFrame* tab, int number, QObject* parent)
    : QObject(parent),
      context_(context),
      engine_(tab->view()->engine()),
      number_(number),
      file_(context.window.profileFile(QString::asprintf("PageEdit%08d.htm", number))),
      retry_(new QTimer(this)) {
    retry_->setSingleShot(true);
    retry_->setInterval(kRetryMs);
    connect(retry_, &QTimer::timeout, this, &PageEdit::takeTurn);
}

PageEdit::~PageEdit() {
    if (!over_) {
        turn_.UnlockAndRemove();
        QFile::remove(file_);
    }
}

void PageEdit::start() {
    QPointer<PageEdit> self(this);
    engine_->RunProgramScript(page_scripts::ReadBody(number_), [self](const QVariant& body) {
        if (self && !self->over_)
            self->writeFile(body);
    });
}

void PageEdit::abandon() {
    if (over_)
        return;
    if (editor_ && editor_->state() != QProcess::NotRunning) {
        // The editor is the user's window now; whatever it saves later goes too.
        editor_->disconnect(this);
        editor_->setParent(parent());
        connect(editor_, &QProcess::finished, editor_, [editor = editor_, file = file_] {
            QFile::remove(file);
            editor->deleteLater();
        });
    }
    end();
}

void PageEdit::writeFile(const QVariant& body) {
    const QString html = body.toString();
    if (html.isEmpty()) {
        ShowMessageLater(&context_.window,
                         QStringLiteral("ソースを表示できません。\n"
                                        "（フレームがある場合は、利用出来ません。）"));
        end();
        return;
    }
    if (!app::WriteNewPrivateFile(file_.toStdString(), html.toUtf8().toStdString())) {
        end();
        return;
    }
    takeTurn();
}

void PageEdit::takeTurn() {
    const QString lockPath = context_.window.profileFile(QString::fromUtf8(kTurnFile));
    if (turn_.TryLock(lockPath.toStdString()) == app::FileLock::State::Busy) {
        retry_->start();  // another edit runs: this one waits without holding up the window
        return;
    }
    // Unavailable: no lock can be had in this profile; the edit goes ahead without one.
    FindEditor(QString::fromStdString(context_.settings.ViewSourceEditor), file_, this,
               [this](const std::optional<tab::EditorCommand>& command) {
                   if (!over_)
                       startEditor(command);
               });
}

void PageEdit::startEditor(const std::optional<tab::EditorCommand>& command) {
    if (!command) {
        ShowNoEditorLater(&context_.window);
        end();
        return;
    }
    editor_ = new QProcess(this);
    connect(editor_, &QProcess::finished, this, &PageEdit::putBack);
    connect(editor_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            ShowNoEditorLater(&context_.window);
            end();
        }
    });
    QStringList arguments;
    for (const std::string& argument : command->arguments)
        arguments.append(QString::fromStdString(argument));
    editor_->start(QString::fromStdString(command->program), arguments);
}

void PageEdit::putBack() {
    const app::FileRead read = app::ReadFile(file_.toStdString());
    if (read.status == app::ReadStatus::Read && engine_) {
        QString html = QString::fromUtf8(read.bytes);
        if (html.startsWith(QChar(0xFEFF)))  // an editor may add a byte-order mark
            html.remove(0, 1);
        engine_->RunProgramScript(page_scripts::PutBody(number_, html));
    }
    end();
}

void PageEdit::end() {
    if (over_)
        return;
    over_ = true;
    retry_->stop();
    // The turn's file goes with the turn: no empty lock stays in the profile.
    turn_.UnlockAndRemove();
    QFile::remove(file_);
    emit ended();
}

}  // namespace ferulo::ui
