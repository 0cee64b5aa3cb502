/*
 * Turns four compile-time macros into strings and lays them out in a small dialog. The accessor
 * functions feed the constructor, which does all the work once: it creates the labels and the
 * button as children of the dialog, then places them through nested layouts. Nothing is updated
 * afterwards.
 */
#include "ui/app/version_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/app/application_icon.h"

namespace ferulo::ui {

// QStringLiteral needs a literal at compile time, so the macros used here and in the next three
// functions must expand to quoted strings.
QString ProgramDescription() {
    return QStringLiteral(FERULO_DESCRIPTION);
}

QString ProgramVersion() {
    return QStringLiteral(FERULO_VERSION);
}

QString ProgramCopyright() {
    return QStringLiteral(FERULO_COPYRIGHT);
}

QString ProgramHomePage() {
    return QStringLiteral(FERULO_HOME_PAGE);
}

VersionDialog::VersionDialog(QWidget* parent) : QDialog(parent) {
    const QString title = ProgramDescription();
    setWindowTitle(title + QStringLiteral("のバージョン情報"));
    setWindowIcon(ApplicationIcon());

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("programIcon"));
    icon->setPixmap(ApplicationIcon().pixmap(48, 48));
    icon->setAlignment(Qt::AlignTop);
    auto* version =
        new QLabel(ProgramDescription() + QStringLiteral(" ver ") + ProgramVersion(), this);
    version->setObjectName(QStringLiteral("versionLine"));
    auto* copyright = new QLabel(ProgramCopyright(), this);
    copyright->setObjectName(QStringLiteral("copyrightLine"));
    // Blue, as links are; opened by the desktop's own browser choice.
    auto* link = new QLabel(
        QStringLiteral("<a href=\"%1\" style=\"color:#0000ff\">%2</a>")
            .arg(ProgramHomePage().toHtmlEscaped(), QStringLiteral("Feruloホームページ")),
        this);
    link->setObjectName(QStringLiteral("homePageLink"));
    link->setTextFormat(Qt::RichText);
    link->setTextInteractionFlags(Qt::TextBrowserInteraction);
    link->setOpenExternalLinks(true);
    // The visible text names the page but not its address, so the tooltip shows where the link
    // leads.
    link->setToolTip(ProgramHomePage());

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    // This layout and the next start without a parent; the addLayout calls below adopt them, so
    // the dialog ends up owning them.
    auto* lines = new QVBoxLayout;
    lines->addWidget(version);
    lines->addWidget(copyright);
    lines->addSpacing(6);
    lines->addWidget(link);
    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    top->addSpacing(12);
    top->addLayout(lines, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Wide enough for its caption.
    setMinimumWidth(360);
}

}  // namespace ferulo::ui
