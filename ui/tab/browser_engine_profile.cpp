#include "ui/tab/browser_engine_profile.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QWebEngineCookieStore>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>

#include "core/app/file_io.h"
#include "ui/app/rendering.h"
#include "ui/tab/download_placement.h"

namespace ferulo::ui {

namespace {
QWebEngineProfile* g_profile = nullptr;
QString g_homePage = QStringLiteral("about:blank");
QString g_engineAgent;
std::function<void(const QString&)> g_homePageStore;

constexpr char kFavoriteScheme[] = "fr-fava";
const QString kVisitedLinksFile = QStringLiteral("Visited Links");

// Links of the favorites pages use this scheme; the tab's navigation policy acts on them, so a
// request that gets this far loads nothing.
class RefusingSchemeHandler : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void requestStarted(QWebEngineUrlRequestJob* job) override {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
    }
};

DownloadPlacement* g_downloads = nullptr;
}  // namespace

void EngineProfile::PrepareProcess(bool softwareRendering) {
    QWebEngineUrlScheme scheme(kFavoriteScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    scheme.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed);
    QWebEngineUrlScheme::registerScheme(scheme);

    // The engine's sandbox refuses to start as root (CI); everywhere else it stays on.
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The engine's own diagnostics would reach the terminal.
    AddEngineFlag("--log-level=3");
    // The engine's own texts (error pages, the source view) in the program's language.
    AddEngineFlag("--lang=ja");
    if (softwareRendering)
        UseSoftwareRendering();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

void EngineProfile::Init(const QString& storageDir) {
    if (g_profile)
        return;
    const QString storage = QDir(storageDir).filePath(QStringLiteral("storage"));
    // The engine makes its table of visited links with the umask's modes, readable by everyone,
    // and later rewrites it in place: made private first, it stays so.
    for (const QString& folder : {storageDir, storage})
        app::MakePrivateFolder(QFile::encodeName(folder).toStdString());
    app::MakePrivateFile(
        QFile::encodeName(QDir(storage).filePath(kVisitedLinksFile)).toStdString());
    g_profile = new QWebEngineProfile(QStringLiteral("Ferulo"));
    g_engineAgent = g_profile->httpUserAgent();
    g_profile->setPersistentStoragePath(storage);
    g_profile->setCachePath(QDir(storageDir).filePath(QStringLiteral("cache")));
    g_profile->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
    g_profile->setHttpAcceptLanguage(QStringLiteral("ja,en;q=0.8"));
    g_profile->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
    g_profile->installUrlSchemeHandler(kFavoriteScheme, new RefusingSchemeHandler(g_profile));
    g_downloads = new DownloadPlacement({}, g_profile);
    QObject::connect(g_profile, &QWebEngineProfile::downloadRequested, g_downloads,
                     &DownloadPlacement::take);
}

void EngineProfile::StopAskingAboutDownloads() {
    if (g_downloads)
        g_downloads->stop();
}

void EngineProfile::EndDownloads() {
    if (g_downloads)
        g_downloads->end(5000);
}

void EngineProfile::Shutdown() {
    g_downloads = nullptr;  // goes with the profile
    delete g_profile;
    g_profile = nullptr;
}

QWebEngineProfile* EngineProfile::Get() {
    return g_profile ? g_profile : QWebEngineProfile::defaultProfile();
}

QString EngineProfile::DefaultUserAgent() {
    return g_profile ? g_engineAgent : QWebEngineProfile::defaultProfile()->httpUserAgent();
}

void EngineProfile::SetUserAgent(const QString& agent) {
    Get()->setHttpUserAgent(agent.isEmpty() ? DefaultUserAgent() : agent);
}

QString EngineProfile::HomePage() {
    return g_homePage;
}

void EngineProfile::SetHomePage(const QString& url) {
    if (url == g_homePage)
        return;
    g_homePage = url;
    if (g_homePageStore)
        g_homePageStore(url);
}

void EngineProfile::SetHomePageStore(std::function<void(const QString&)> store) {
    g_homePageStore = std::move(store);
}

void EngineProfile::ClearHttpCache() {
    Get()->clearHttpCache();
}
void EngineProfile::DeleteAllCookies() {
    Get()->cookieStore()->deleteAllCookies();
}
void EngineProfile::ClearVisitedLinks() {
    Get()->clearAllVisitedLinks();
}

void EngineProfile::RemoveStoredData(const QString& storageDir, bool cache, bool cookies,
                                     bool visitedLinks) {
    const QDir dir(storageDir);
    if (cache)
        QDir(dir.filePath(QStringLiteral("cache"))).removeRecursively();
    const QDir storage(dir.filePath(QStringLiteral("storage")));
    if (cookies) {
        QFile::remove(storage.filePath(QStringLiteral("Cookies")));
        QFile::remove(storage.filePath(QStringLiteral("Cookies-journal")));
    }
    if (visitedLinks)
        QFile::remove(storage.filePath(kVisitedLinksFile));
}

}  // namespace ferulo::ui
