#include "ui/search/search_progress_box.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace ferulo::ui {

SearchProgressBox::SearchProgressBox(const QString& caption, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Ferulo"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(caption, this));
    auto* bar = new QProgressBar(this);
    bar->setRange(0, 0);  // no end known: the engine reports no steps
    bar->setTextVisible(false);
    bar->setMinimumWidth(240);
    layout->addWidget(bar);
}

}  // namespace ferulo::ui
