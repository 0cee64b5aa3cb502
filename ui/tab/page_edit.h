// One page edit of one tab: the page's body in a file of the profile, the machine's one editing
// turn, the editor, and the edited body put back. The window stays usable all along; only this
// edit waits for the editor.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

#include "core/app/file_lock.h"
#include "core/tab/source_editor.h"
#include "ui/frame/feature_context.h"

class QProcess;
class QTimer;
class QVariant;

namespace ferulo::ui {

class BrowserEngine;
class CChildFrame;

class PageEdit : public QObject {
    Q_OBJECT
public:
    // `number` tells this edit's file from those of other tabs.
    PageEdit(const FeatureContext& context, CChildFrame* tab, int number, QObject* parent);
    ~PageEdit() override;

    void start();
    // The tab went: nothing is put back, and a running editor is left to the user.
    void abandon();

signals:
    // Over, however it ended: the turn is given back and the file is gone.
    void ended();

private:
    void writeFile(const QVariant& body);
    void takeTurn();
    void startEditor(const std::optional<tab::EditorCommand>& command);
    void putBack();
    void end();

    const FeatureContext context_;
    QPointer<BrowserEngine> engine_;
    const int number_;
    const QString file_;
    app::FileLock turn_;
    QTimer* retry_;
    QProcess* editor_ = nullptr;
    bool over_ = false;
};

}  // namespace ferulo::ui
