// The floor for start-up figures: the least a Qt WebEngine program must do to show the given
// pages in tabs, with the same kind of persistent profile a real browser keeps.
//
//   bare_browser [--profile DIR] [--hw] URL...
//
// Arguments after --webEngineArgs belong to the engine and are left to it.

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include "ui/app/rendering.h"

namespace {

struct Options {
    QString profile_dir;
    bool hardware = false;
    std::vector<QString> urls;
};

// Read from the raw argv: rendering must be decided before QApplication exists.
Options ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--webEngineArgs") == 0) {
            break;
        }
        if (std::strcmp(argv[i], "--hw") == 0) {
            options.hardware = true;
        } else if (std::strcmp(argv[i], "--profile") == 0 && i + 1 < argc) {
            options.profile_dir = QString::fromLocal8Bit(argv[++i]);
        } else if (argv[i][0] != '-') {
            options.urls.push_back(QString::fromLocal8Bit(argv[i]));
        }
    }
    return options;
}

// Named profiles are persistent; an unnamed one would be off the record and write nothing.
void PlaceProfile(QWebEngineProfile& profile, const QString& dir) {
    if (dir.isEmpty()) {
        return;
    }
    const QString root = QDir(dir).absoluteFilePath("WebEngine");
    profile.setPersistentStoragePath(root);
    profile.setCachePath(QDir(root).absoluteFilePath("Cache"));
}

void OpenTab(QMdiArea& area, QWebEngineProfile& profile, const QString& url) {
    auto* view = new QWebEngineView;
    view->setPage(new QWebEnginePage(&profile, view));
    view->setUrl(QUrl::fromUserInput(url));
    QMdiSubWindow* sub = area.addSubWindow(view);
    sub->showMaximized();
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = ParseOptions(argc, argv);
    if (geteuid() == 0) {
        setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
    }
    if (!options.hardware && ferulo::ui::PreferSoftwareRendering())
        ferulo::ui::UseSoftwareRendering();

    QApplication app(argc, argv);
    // Declared before the window so that it outlives every page in it.
    QWebEngineProfile profile(QStringLiteral("bare"));
    PlaceProfile(profile, options.profile_dir);

    QMainWindow window;
    auto* area = new QMdiArea;
    area->setViewMode(QMdiArea::TabbedView);
    window.setCentralWidget(area);
    for (const QString& url : options.urls) {
        OpenTab(*area, profile, url);
    }
    if (options.urls.empty()) {
        OpenTab(*area, profile, QStringLiteral("about:blank"));
    }
    window.resize(1024, 768);
    window.show();
    return app.exec();
}
