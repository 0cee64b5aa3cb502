// The Document window's second page: the tabs closed during this run, oldest first, each of
// which can be opened again with a double click.
#pragma once

#include <QIcon>
#include <QString>
#include <QWidget>

#include "core/panes/closed_documents.h"

class QTreeWidget;

namespace ferulo::ui {

class ClosedDocumentList;

class CDlgClosedDocument : public QWidget {
    Q_OBJECT
public:
    // Row pictures come from `<profileDir>/Res/progress_status.bmp`, as on the Document page.
    explicit CDlgClosedDocument(const QString& profileDir, QWidget* parent = nullptr);

    // A row at the end, numbered on from the last, stamped with the current time. The caller
    // leaves out tabs that the popup blocker closed.
    void recordClosedTab(const QString& title, const QString& url);

    int rowCount() const;
    QString cellText(int row, int column) const;
    QTreeWidget* list() const;

signals:
    // A row was double-clicked with the left button; the row stays.
    void reopenRequested(const QString& url);

private:
    friend class ClosedDocumentList;

    void sortByColumn(int column);
    void reopen(int row);

    ClosedDocumentList* list_ = nullptr;
    QIcon closedPicture_;
    panes::ClosedDocuments documents_;
    bool sortDescending_ = true;
};

}  // namespace ferulo::ui
