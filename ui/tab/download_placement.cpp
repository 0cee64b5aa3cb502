#include "ui/tab/download_placement.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QStandardPaths>
#include <QTimer>
#include <QWebEngineDownloadRequest>

#include "ui/app/nested_wait.h"

namespace ferulo::ui {

namespace {
// Room for the hidden prefix and the number in a file system's 255-byte names.
constexpr int kNameRoom = 150;
// A page's downloads reach us this close together.
constexpr int kBurstQuietMs = 300;

QString DownloadFolder(const QString& folder) {
    QString dir = folder.isEmpty()
                      ? QStandardPaths::writableLocation(QStandardPaths::DownloadLocation)
                      : folder;
    if (dir.isEmpty() || !QDir().mkpath(dir))
        dir = QDir::tempPath();
    return dir;
}
}  // namespace

DownloadPlacement::DownloadPlacement(const QString& folder, QObject* parent)
    : QObject(parent), folder_(folder) {}

DownloadPlacement::~DownloadPlacement() {
    delete dialog_.data();
}

QString DownloadPlacement::PartFileName(quint32 id, const QString& suggested) {
    return QStringLiteral(".%1-%2.part").arg(id).arg(suggested.left(kNameRoom));
}

void DownloadPlacement::take(QWebEngineDownloadRequest* download) {
    sinceLastTake_.start();
    if (ending_) {
        download->cancel();
        return;
    }
    if (download->isSavePageDownload()) {
        download->accept();
        direct_.append(download);
        return;
    }
    const QDir dir(DownloadFolder(folder_));
    const QString suggested = download->downloadFileName();
    const QString part = PartFileName(download->id(), suggested);
    download->setDownloadDirectory(dir.absolutePath());
    download->setDownloadFileName(part);
    download->accept();
    download->pause();
    entries_.append({download, dir.filePath(part), dir.filePath(suggested), {}});
    connect(download, &QWebEngineDownloadRequest::isFinishedChanged, this,
            [this, download] { finish(download); });
    // Asked once the engine's call is over.
    QTimer::singleShot(0, this, &DownloadPlacement::askNext);
}

void DownloadPlacement::askNext() {
    if (ending_ || dialog_)
        return;
    for (const Entry& entry : entries_) {
        if (!entry.download || !entry.target.isEmpty())
            continue;
        auto* dialog =
            new QFileDialog(nullptr, QStringLiteral("名前を付けて保存"), entry.suggested);
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog_ = dialog;
        asked_ = entry.download;
        connect(dialog, &QFileDialog::finished, this, [this, dialog](int result) {
            const QStringList files = dialog->selectedFiles();
            answer(result == QDialog::Accepted && !files.isEmpty() ? files.first() : QString());
        });
        dialog->open();
        emit asking(dialog);
        return;
    }
}

void DownloadPlacement::answer(const QString& path) {
    QWebEngineDownloadRequest* download = asked_;
    asked_ = nullptr;
    dialog_ = nullptr;
    QTimer::singleShot(0, this, &DownloadPlacement::askNext);
    Entry* entry = download ? entryOf(download) : nullptr;
    if (!entry)
        return;
    if (path.isEmpty()) {
        if (download->isFinished()) {
            QFile::remove(entry->partPath);
            drop(download);
        } else {
            download->cancel();  // finish() removes what was written
        }
        return;
    }
    entry->target = path;
    if (download->isFinished())
        finish(download);
    else
        download->resume();
}

void DownloadPlacement::finish(QWebEngineDownloadRequest* download) {
    Entry* entry = entryOf(download);
    if (!entry)
        return;
    if (download->state() == QWebEngineDownloadRequest::DownloadCompleted) {
        if (entry->target.isEmpty())
            return;  // the user has not answered yet
        // The dialog has asked before it let an existing file be chosen.
        QFile::remove(entry->target);
        QFile::rename(entry->partPath, entry->target);
    } else {
        QFile::remove(entry->partPath);
    }
    drop(download);
}

DownloadPlacement::Entry* DownloadPlacement::entryOf(QWebEngineDownloadRequest* download) {
    for (Entry& entry : entries_) {
        if (entry.download == download)
            return &entry;
    }
    return nullptr;
}

void DownloadPlacement::drop(QWebEngineDownloadRequest* download) {
    entries_.removeIf([download](const Entry& entry) { return entry.download == download; });
}

void DownloadPlacement::stop() {
    ending_ = true;
    if (dialog_) {
        dialog_->disconnect(this);
        dialog_->deleteLater();
        dialog_->hide();
    }
    dialog_ = nullptr;
    asked_ = nullptr;
}

void DownloadPlacement::end(int timeoutMs) {
    stop();
    QList<QPointer<QWebEngineDownloadRequest>> unfinished = direct_;
    for (const Entry& entry : entries_)
        unfinished.append(entry.download);
    for (const QPointer<QWebEngineDownloadRequest>& download : unfinished) {
        if (download && !download->isFinished())
            download->cancel();
    }
    // The engine settles cancelled downloads a moment later, and its profile must not go before.
    // Those a page had under way come in a burst: the engine's profile must not go while any of
    // them is still on its way to us either, so the burst is waited out and refused too.
    WaitUntil(
        [this, &unfinished] {
            for (const QPointer<QWebEngineDownloadRequest>& download : unfinished) {
                if (download && !download->isFinished())
                    return false;
            }
            return !sinceLastTake_.isValid() || sinceLastTake_.elapsed() >= kBurstQuietMs;
        },
        timeoutMs);
    // Downloads that ended without a place leave nothing behind.
    for (const Entry& entry : std::as_const(entries_))
        QFile::remove(entry.partPath);
    entries_.clear();
    direct_.clear();
}

}  // namespace ferulo::ui
