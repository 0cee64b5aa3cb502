// Where a download goes. The engine must hear yes or no before its download signal returns, and no
// dialog may run its loop inside the engine's call (the engine's own tasks would run nested and
// break its state). So a download the user places starts paused under a hidden name in the
// download folder; the save dialog asks once the engine's call is over, one download at a time,
// and the answer moves the file to the chosen name or cancels the download.
#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QFileDialog;
class QWebEngineDownloadRequest;

namespace ferulo::ui {

class DownloadPlacement : public QObject {
    Q_OBJECT
public:
    // `folder` holds the downloads until they are placed; empty: the desktop's download folder.
    explicit DownloadPlacement(const QString& folder = {}, QObject* parent = nullptr);
    ~DownloadPlacement() override;

    // Called from the engine's download signal.
    void take(QWebEngineDownloadRequest* download);
    // The exit has begun: the dialog closes and nothing new starts. Safe inside any loop.
    void stop();
    // Then every unfinished download is cancelled and settled by the engine before this returns
    // (at most `timeoutMs`); not from inside an engine callback.
    void end(int timeoutMs);
    // What the download's file is called until the user has placed it.
    static QString PartFileName(quint32 id, const QString& suggested);

signals:
    // The save dialog is open for a download (tests answer it).
    void asking(QFileDialog* dialog);

private:
    struct Entry {
        QPointer<QWebEngineDownloadRequest> download;
        QString partPath;
        QString suggested;
        QString target;  // empty until the user has chosen
    };
    void askNext();
    void answer(const QString& path);
    void finish(QWebEngineDownloadRequest* download);
    Entry* entryOf(QWebEngineDownloadRequest* download);
    void drop(QWebEngineDownloadRequest* download);

    QString folder_;
    QList<Entry> entries_;  // in the order they came; the first without a target is asked about
    QList<QPointer<QWebEngineDownloadRequest>> direct_;  // saved pages: placed by their caller
    QPointer<QFileDialog> dialog_;
    QPointer<QWebEngineDownloadRequest> asked_;
    bool ending_ = false;
    QElapsedTimer sinceLastTake_;
};

}  // namespace ferulo::ui
