#include "ui/tab/editor_launch.h"

#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include "core/app/file_io.h"

namespace ferulo::ui {

namespace {

constexpr int kQueryTimeoutMs = 5000;

tab::DesktopEditor DesktopEditorFor(const QByteArray& desktopId) {
    std::vector<std::string> dirs;
    for (const QString& dir :
         QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation))
        dirs.push_back(dir.toStdString());
    tab::DesktopEditor desktop;
    desktop.entryPath = tab::FindDesktopEntry(desktopId.trimmed().toStdString(), dirs);
    if (!desktop.entryPath.empty())
        desktop.entryText = app::ReadWholeFile(desktop.entryPath).value_or("");
    desktop.visual = qEnvironmentVariable("VISUAL").toStdString();
    desktop.editor = qEnvironmentVariable("EDITOR").toStdString();
    return desktop;
}

}  // namespace

void FindEditor(const QString& setting, const QString& file, QObject* context,
                std::function<void(std::optional<tab::EditorCommand>)> done) {
    const std::string named = setting.toStdString();
    if (!tab::IsDefaultEditorSetting(named)) {
        done(tab::EditorCommandFor(named, file.toStdString(), {}));
        return;
    }
    auto* query = new QProcess(context);
    auto answer = [query, file, done = std::move(done)](const QByteArray& desktopId) {
        query->disconnect();
        query->deleteLater();
        done(tab::EditorCommandFor(tab::kDefaultEditorSetting, file.toStdString(),
                                   DesktopEditorFor(desktopId)));
    };
    QObject::connect(query, &QProcess::finished, context,
                     [query, answer] { answer(query->readAllStandardOutput()); });
    QObject::connect(query, &QProcess::errorOccurred, context, [answer](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            answer({});  // no xdg-utils: $VISUAL or $EDITOR may still serve
    });
    QTimer::singleShot(kQueryTimeoutMs, query, &QProcess::kill);
    query->start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                              QStringLiteral("text/plain")});
}

bool StartEditorDetached(const tab::EditorCommand& command) {
    QStringList arguments;
    for (const std::string& argument : command.arguments)
        arguments.append(QString::fromStdString(argument));
    return QProcess::startDetached(QString::fromStdString(command.program), arguments);
}

void ShowMessageLater(QWidget* parent, const QString& text) {
    QTimer::singleShot(0, parent, [parent, text] {
        QMessageBox::warning(parent, QStringLiteral("Ferulo"), text);
    });
}

void ShowNoEditorLater(QWidget* parent) {
    ShowMessageLater(parent, QStringLiteral("エディタが見つかりません。"));
}

}  // namespace ferulo::ui
