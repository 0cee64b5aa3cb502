// The engine's process-wide state: its persistent profile in the profile folder, the home page,
// the user agent, and the clean-up of cache, cookies and visited links.
#pragma once

#include <QString>
#include <functional>

class QWebEngineProfile;

namespace ferulo::ui {

class EngineProfile {
public:
    // Before the QApplication exists: registers our URL schemes and picks the rendering path.
    static void PrepareProcess(bool softwareRendering);

    // Creates the persistent profile with its storage below `storageDir`.
    static void Init(const QString& storageDir);
    // From the start of the exit: no save dialog, and no download starts.
    static void StopAskingAboutDownloads();
    // Cancels the downloads under way and waits for the engine to settle them; not from inside an
    // engine callback.
    static void EndDownloads();
    // Deletes the profile; every page must be gone before.
    static void Shutdown();
    static QWebEngineProfile* Get();

    static QString DefaultUserAgent();
    static void SetUserAgent(const QString& agent);

    static QString HomePage();
    static void SetHomePage(const QString& url);
    // Called whenever the home page changes, so the owner can keep it in the settings file.
    static void SetHomePageStore(std::function<void(const QString&)> store);

    static void ClearHttpCache();
    static void DeleteAllCookies();
    static void ClearVisitedLinks();
    // Removes what the clean-up above asked for from disk once the engine has stopped, since the
    // engine only starts those deletions.
    static void RemoveStoredData(const QString& storageDir, bool cache, bool cookies,
                                 bool visitedLinks);
};

}  // namespace ferulo::ui
