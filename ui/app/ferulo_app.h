// The application object: start-up, the hand-off from later starts, autosave and the orderly exit.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>

#include "core/app/app_settings.h"
#include "core/app/history_store.h"
#include "core/app/profile_lock.h"

class QTimer;

class QThread;

namespace ferulo::ui {

class CMainFrame;
class ExitSignals;
class ProgressBox;
class SingleInstance;

class CFeruloApp : public QObject {
    Q_OBJECT
public:
    CFeruloApp();
    ~CFeruloApp() override;

    // The whole run: returns the process exit code.
    int run(int& argc, char** argv);

    static CFeruloApp* instance();
    app::AppSettings& settings() { return settings_; }
    QString profileDir() const { return profileDir_; }
    QString profileFile(const QString& name) const;
    CMainFrame* mainFrame() const { return mainFrame_; }

private:
    bool initInstance(const QStringList& arguments);
    void openStartPages(const QStringList& arguments);
    void onFileNew();
    void openUrls(const QStringList& urls);
    void receiveHandOff(const QStringList& arguments);
    void stopHandOffs();
    void writeAutosave();
    // The open tabs' addresses, and those still waiting to open.
    void writeSessionFile(const char* fileName);
    void beginShutdown();
    void destroyMainWindow();
    void exitInstance();
    void showProgress(const QString& text, QWidget* parent);
    void hideProgress();
    std::string path(const char* fileName) const;

    app::AppSettings settings_;
    app::HistoryStore history_;
    app::ProfileLock profileLock_;  // held for the whole run
    QString profileDir_;
    QString iniPath_;
    QString executableDir_;
    CMainFrame* mainFrame_ = nullptr;
    QPointer<ProgressBox> progress_;
    // Answers later starts on a thread of its own, so that they end at once however busy the
    // window is; what they hand over is opened when the window gets to it.
    SingleInstance* instance_ = nullptr;
    QThread* instanceThread_ = nullptr;
    ExitSignals* exitSignals_ = nullptr;
    QTimer* autosave_ = nullptr;
    bool exitCleanupDone_ = false;
};

}  // namespace ferulo::ui
