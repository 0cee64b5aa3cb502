// The program's version: its icon, name and version, copyright and a link to its home page.
#pragma once

#include <QDialog>

namespace ferulo::ui {

// What the build stamps into the program.
QString ProgramDescription();
QString ProgramVersion();
QString ProgramCopyright();
QString ProgramHomePage();

class VersionDialog : public QDialog {
    Q_OBJECT
public:
    explicit VersionDialog(QWidget* parent = nullptr);
};

}  // namespace ferulo::ui
