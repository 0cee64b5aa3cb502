#include "ui/app/ferulo_app.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QThread>
#include <QTimer>
#include <QTranslator>

#include "core/app/file_io.h"
#include "core/app/session_files.h"
#include "core/app/startup.h"
#include "core/frame/tab_activation.h"
#include "ui/app/application_icon.h"
#include "ui/app/command_line.h"
#include "ui/app/display_opening.h"
#include "ui/app/exit_signals.h"
#include "ui/app/main_window_root.h"
#include "ui/app/nested_wait.h"
#include "ui/app/profile_claim.h"
#include "ui/app/profile_folder.h"
#include "ui/app/progress_box.h"
#include "ui/app/rendering.h"
#include "ui/app/single_instance.h"
#include "ui/frame/main_frame.h"
#include "ui/tab/browser_engine.h"
#include "ui/tab/browser_engine_profile.h"
#include "ui/tab/child_frame.h"
#include "ui/tab/tab_host.h"

namespace ferulo::ui {

namespace {
CFeruloApp* g_app = nullptr;
const QString kTitle = QStringLiteral("Ferulo");
constexpr int kAutosaveMs = 300000;

void DropMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

QString ExecutableFolder() {
    return QFileInfo(QStringLiteral("/proc/self/exe"))
        .canonicalFilePath()
        .section(QLatin1Char('/'), 0, -2);
}

int AutosaveInterval() {
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("FERULO_AUTOSAVE_MS", &ok);
    return ok && ms > 0 ? ms : kAutosaveMs;
}

QStringList ToQStringList(const std::vector<std::string>& list) {
    QStringList result;
    for (const std::string& s : list)
        result.append(QString::fromStdString(s));
    return result;
}
}  // namespace

CFeruloApp::CFeruloApp() {
    g_app = this;
}

CFeruloApp::~CFeruloApp() {
    stopHandOffs();
    if (g_app == this)
        g_app = nullptr;
}

CFeruloApp* CFeruloApp::instance() {
    return g_app;
}

QString CFeruloApp::profileFile(const QString& name) const {
    return profileDir_ + QLatin1Char('/') + name;
}

std::string CFeruloApp::path(const char* fileName) const {
    return profileFile(QString::fromUtf8(fileName)).toStdString();
}

int CFeruloApp::run(int& argc, char** argv) {
    const bool stdoutOpen = KeepStandardStreams();
    // First of all: from here on an exit signal ends the start-up in order instead of killing it.
    ExitSignals::Catch();
    if (qEnvironmentVariableIsEmpty("FERULO_DEBUG")) {
        qInstallMessageHandler(DropMessages);
        // The engine's helper processes are Qt programs too and would print their warnings.
        qputenv("QT_LOGGING_RULES", "*=false");
    }
    // Everything up to the hand-off runs before the QApplication exists, so that a second start
    // ends quickly.
    QStringList argvList;
    for (int i = 0; i < argc; ++i)
        argvList.append(QString::fromLocal8Bit(argv[i]));
    const CommandLine commandLine = ParseCommandLine(argvList);
    if (const std::optional<int> answered = AnswerInformationOptions(commandLine, stdoutOpen))
        return *answered;
    executableDir_ = ExecutableFolder();
    profileDir_ = ResolveProfileFolder(commandLine.profileOption, executableDir_);
    PrepareProfileFolder(profileDir_, DeliveredDataFolder(executableDir_));
    iniPath_ = profileFile(kTitle + QStringLiteral(".ini"));
    app::LoadSettings(settings_, iniPath_.toStdString());

    QStringList arguments;
    for (const QString& arg : commandLine.arguments)
        arguments.append(ArgumentToUrl(arg, QDir::currentPath()));

    const QString instanceName = SingleInstance::ServerPath(profileDir_);
    QStringList handed;
    for (const QString& arg : arguments) {
        if (!QString(arg).remove(QLatin1Char('"')).isEmpty())
            handed.append(arg);
    }
    const bool handOff = settings_.bDoubleInstance == 0;
    switch (
        ClaimProfile({profileDir_, instanceName, handed, handOff, ProfileWaitMs()}, profileLock_)) {
        case StartRole::Instance:
            break;
        case StartRole::HandedOver:
        case StartRole::Interrupted:
            return 0;
        case StartRole::ProfileBusy: {
            DisplayOpening opening;
            QApplication application(argc, argv);
            opening.done();
            ShowProfileBusy(profileDir_, handOff);
            return 1;
        }
    }
    // The profile is ours alone now: what a killed writer left can go, and the settings are read
    // again, as an instance that just ended may have written them.
    app::RemoveStaleTempFiles(profileDir_.toStdString());
    app::LoadSettings(settings_, iniPath_.toStdString());

    EngineProfile::PrepareProcess(PreferSoftwareRendering());
    for (const QString& flag : commandLine.engineArguments)
        AddEngineFlag(flag.toLocal8Bit().constData());
    DisplayOpening opening;
    QApplication application(argc, argv);
    opening.done();
    QApplication::setApplicationName(kTitle);
    QApplication::setWindowIcon(ApplicationIcon());  // every window and dialog from here on
    QApplication::setQuitOnLastWindowClosed(false);
    QTranslator qtTranslation;
    if (qtTranslation.load(QStringLiteral("qt_ja"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&qtTranslation);
    }

    // A signal during start-up ends the run as soon as the window exists.
    exitSignals_ = new ExitSignals(this);
    bool exitRequested = false;
    bool started = false;  // from then on the window may be hidden in the tray
    connect(exitSignals_, &ExitSignals::exitRequested, this, [this, &exitRequested, &started] {
        exitRequested = true;
        if (mainFrame_ && (started || mainFrame_->isVisible())) {
            mainFrame_->close();
        } else if (QWidget* question = QApplication::activeModalWidget()) {
            question->close();  // a question during start-up must not keep the process alive
        }
    });
    // One that came before anything was opened ends the run here, with nothing written.
    if (ExitSignals::Pending())
        return 0;

    // Without the lock (a read-only profile) a socket at the path may be another's.
    if (profileLock_.held()) {
        instanceThread_ = new QThread(this);
        instanceThread_->setObjectName(QStringLiteral("hand-off"));
        instance_ = new SingleInstance(instanceName);
        instance_->moveToThread(instanceThread_);
        connect(instance_, &SingleInstance::argumentsReceived, this, &CFeruloApp::receiveHandOff);
        instanceThread_->start();
        QMetaObject::invokeMethod(
            instance_, [instance = instance_] { instance->listen(); },
            Qt::BlockingQueuedConnection);
    }
    if (!initInstance(arguments))
        return 1;
    started = true;
    if (exitRequested)
        QTimer::singleShot(0, mainFrame_, &QWidget::close);
    connect(&application, &QGuiApplication::commitDataRequest, this, [this] {
        // The desktop session is ending: keep the settings, as an orderly exit would.
        if (!exitCleanupDone_)
            app::SaveSettings(settings_, iniPath_.toStdString());
        app::RemoveFile(path(app::kExceptionFile));
    });

    const int code = QApplication::exec();
    showProgress(kTitle + QStringLiteral("終了処理中・・・"), nullptr);
    destroyMainWindow();
    exitInstance();
    return code;
}

bool CFeruloApp::initInstance(const QStringList& arguments) {
    EngineProfile::Init(profileFile(QStringLiteral("Engine")));
    app::ApplyUserAgentFallback(settings_, EngineProfile::DefaultUserAgent().toStdString());
    EngineProfile::SetUserAgent(QString::fromStdString(settings_.strUserAgent));
    EngineProfile::SetHomePage(QString::fromStdString(settings_.strHomePage));
    EngineProfile::SetHomePageStore([this](const QString& url) {
        settings_.strHomePage = url.toStdString();
        app::SaveSingleKey(iniPath_.toStdString(), "InternetOption", "StartPage",
                           settings_.strHomePage);
    });

    const std::string historyPath = path(app::kHistoryFile);
    if (history_.OpenStore(historyPath) == app::HistoryOpen::Damaged) {
        // A damaged store is set aside rather than losing history for good; one we may not use
        // now (no permission, another program's lock) is left as it is.
        QFile::rename(QString::fromStdString(historyPath),
                      QString::fromStdString(historyPath) + QStringLiteral(".broken"));
        history_.Open(historyPath);
    }

    mainFrame_ = MakeMainWindow(settings_, profileDir_, &history_);
    mainFrame_->onClosing = [this] { beginShutdown(); };
    connect(mainFrame_->tabHost(), &TabHost::pageLoaded, this,
            [this](const QString& url, const QString& title) {
                if (url.isEmpty() || url.startsWith(QLatin1String("about:")))
                    return;
                history_.RecordVisit(url.toStdString(), title.toStdString(),
                                     QDateTime::currentSecsSinceEpoch());
            });
    autosave_ = new QTimer(this);
    autosave_->setInterval(AutosaveInterval());
    connect(autosave_, &QTimer::timeout, this, &CFeruloApp::writeAutosave);
    autosave_->start();

    showProgress(kTitle + QStringLiteral("起動中・・・"), mainFrame_);
    openStartPages(arguments);
    mainFrame_->showWithStoredPlacement();
    hideProgress();
    return true;
}

void CFeruloApp::openStartPages(const QStringList& arguments) {
    if (!arguments.isEmpty()) {
        std::vector<std::string> args;
        for (const QString& a : arguments)
            args.push_back(a.toStdString());
        openUrls(ToQStringList(app::CommandLineUrls(args)));
        return;
    }
    const bool recovery = app::IsRegularFile(path(app::kExceptionFile));
    switch (app::ChooseStartBranch(false, recovery, settings_.bDoubleInstance != 0)) {
        case app::StartBranch::AskRecovery: {
            const auto answer = QMessageBox::question(
                nullptr, kTitle,
                QStringLiteral("前回表示ウインドウの復元を行いますか？\n"
                               "前回正常に終了されていない可能性があります。"),
                QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
            if (answer == QMessageBox::Yes) {
                openUrls(ToQStringList(app::ReadUrlList(path(app::kExceptionFile))));
            }
            break;
        }
        case app::StartBranch::ApplyStartMode:
        case app::StartBranch::OpenCommandLine:
            onFileNew();
            break;
    }
}

void CFeruloApp::onFileNew() {
    openUrls(ToQStringList(app::StartModeUrls(settings_.InitMode, profileDir_.toStdString())));
}

void CFeruloApp::openUrls(const QStringList& urls) {
    mainFrame_->tabHost()->OpenUrlsInSteps(urls, frame::kOpenLink);
}

void CFeruloApp::stopHandOffs() {
    if (!instance_)
        return;
    QMetaObject::invokeMethod(
        instance_, [instance = instance_] { delete instance; }, Qt::BlockingQueuedConnection);
    instance_ = nullptr;
    instanceThread_->quit();
    instanceThread_->wait();
}

void CFeruloApp::receiveHandOff(const QStringList& arguments) {
    // One that was on its way when the exit began is not opened any more.
    if (!mainFrame_ || !instance_)
        return;
    if (mainFrame_->isMinimized())
        mainFrame_->showNormal();
    mainFrame_->show();
    mainFrame_->raise();
    mainFrame_->activateWindow();
    QStringList urls;
    for (const QString& arg : arguments)
        urls.append(QString::fromStdString(app::HandOffText(arg.toStdString())));
    openUrls(urls);
}

void CFeruloApp::writeAutosave() {
    if (mainFrame_)
        writeSessionFile(app::kExceptionFile);
}

void CFeruloApp::writeSessionFile(const char* fileName) {
    std::vector<std::string> urls;
    for (const QString& url : mainFrame_->tabHost()->sessionUrls())
        urls.push_back(url.toStdString());
    app::WriteUrlList(path(fileName), urls);
}

void CFeruloApp::beginShutdown() {
    // A later start now waits for the profile instead of handing its URLs to a closing window.
    stopHandOffs();
    EngineProfile::StopAskingAboutDownloads();
    // This may run inside a dialog's loop on a tab's stack (a page's alert, print, a question):
    // nothing is closed here. Every event loop ends, and the tabs go once exec() has returned.
    mainFrame_->hide();
    if (mainFrame_->tabHost()->activeTab())
        writeSessionFile(app::kWindowCloseFile);
    QCoreApplication::exit(0);
    // Before the main loop runs, exit() alone would be forgotten when it starts.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
}

void CFeruloApp::destroyMainWindow() {
    if (!mainFrame_)
        return;
    autosave_->stop();
    app::RemoveFile(path(app::kExceptionFile));
    mainFrame_->saveWindowLayout();
    // A page must outlive the PDF the engine makes of it, which takes moments.
    WaitUntil([] { return !BrowserEngine::MakingPdf(); }, 10000);
    EngineProfile::EndDownloads();
    delete mainFrame_;  // every page goes with it, before the engine's profile
    mainFrame_ = nullptr;
    if (settings_.bDelCache)
        EngineProfile::ClearHttpCache();
    if (settings_.bDelCookie)
        EngineProfile::DeleteAllCookies();
    if (settings_.bDelHistory) {
        history_.Clear();
        EngineProfile::ClearVisitedLinks();
    }
}

void CFeruloApp::exitInstance() {
    app::SaveSettings(settings_, iniPath_.toStdString());
    exitCleanupDone_ = true;
    app::RemoveFile(path(app::kExceptionFile));
    history_.Close();
    EngineProfile::Shutdown();
    EngineProfile::RemoveStoredData(profileFile(QStringLiteral("Engine")), settings_.bDelCache,
                                    settings_.bDelCookie, settings_.bDelHistory);
    hideProgress();
}

void CFeruloApp::showProgress(const QString& text, QWidget* parent) {
    hideProgress();
    progress_ = new ProgressBox(profileDir_, text, parent);
    progress_->show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void CFeruloApp::hideProgress() {
    delete progress_.data();
}

}  // namespace ferulo::ui
