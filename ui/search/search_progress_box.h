// A small box that says the page is being worked on, shown until the work ends.
#pragma once

#include <QDialog>

namespace ferulo::ui {

class SearchProgressBox : public QDialog {
    Q_OBJECT
public:
    SearchProgressBox(const QString& caption, QWidget* parent);
};

}  // namespace ferulo::ui
