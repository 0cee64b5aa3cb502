/*
 * Edits one popup rule in a modal form and hands back the result by value. Proposed texts are
 * stripped of the file's separator before they reach the fields, and a validator keeps it from
 * being typed afterwards. OK passes through accept(), which lets the core rule check decide
 * whether the dialog may close. The caller reads rule() after acceptance; storing the rule is the
 * caller's work.
 */
#include "ui/settings/popup_rule_dialog.h"

#include <QCheckBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace ferulo::ui {
namespace {

// The rule file separates its fields with this character, so a pattern cannot hold it.
const QString kSeparator = QStringLiteral("｀");

// A proposed text (a page title, say) keeps matching with the separator as a two-byte wildcard.
QString WithoutSeparator(const std::string& text) {
    return QString::fromStdString(text).replace(kSeparator, QStringLiteral("??"));
}

}  // namespace

PopupRuleDialog::PopupRuleDialog(const tab::PopupRule& rule, const QStringList& completionUrls,
                                 QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("ポップアップ抑止設定"));

    titleEdit_ = new QLineEdit(WithoutSeparator(rule.titlePattern), this);
    titleEdit_->setObjectName(QStringLiteral("titleEdit"));
    titleEdit_->setMinimumWidth(380);
    urlEdit_ = new QLineEdit(WithoutSeparator(rule.urlPattern), this);
    urlEdit_->setObjectName(QStringLiteral("urlEdit"));
    // The expression must match the whole input, and an empty field matches too; whether the
    // patterns are acceptable is decided in accept(). Both fields share this one validator, owned
    // by the dialog.
    auto* noSeparator =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^｀]*")), this);
    titleEdit_->setValidator(noSeparator);
    urlEdit_->setValidator(noSeparator);
    titleEnabledBox_ = new QCheckBox(QStringLiteral("タイトル名抑止を有効にする"), this);
    titleEnabledBox_->setObjectName(QStringLiteral("titleEnabledBox"));
    // A flag of any non-zero value ticks the box, and rule() returns 1 for it: a 2 passed in comes
    // back as 1.
    titleEnabledBox_->setChecked(rule.titleEnabled != 0);
    urlEnabledBox_ = new QCheckBox(QStringLiteral("URL抑止を有効にする"), this);
    urlEnabledBox_->setObjectName(QStringLiteral("urlEnabledBox"));
    urlEnabledBox_->setChecked(rule.urlEnabled != 0);

    // Typed addresses are completed from anywhere inside a known URL, so the scheme and host
    // prefix need not be typed.
    auto* completer = new QCompleter(completionUrls, urlEdit_);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setFilterMode(Qt::MatchContains);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    urlEdit_->setCompleter(completer);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Title"), this), 0, 0);
    fields->addWidget(titleEdit_, 0, 1);
    fields->addWidget(titleEnabledBox_, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("URL"), this), 2, 0);
    fields->addWidget(urlEdit_, 2, 1);
    fields->addWidget(urlEnabledBox_, 3, 1);
    auto* hint = new QLabel(
        QStringLiteral(" Title・URLに * や ? がある場合は、ワイルドカードを有効にします。"), this);
    hint->setWordWrap(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // accept() is virtual, so connecting to QDialog::accept still runs the override below with its
    // check.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(hint);
    layout->addWidget(buttons);
    titleEdit_->setFocus();
}

// Reads the widgets at each call. It works after exec() has returned, because closing the dialog
// hides it while the widgets live on with the object.
tab::PopupRule PopupRuleDialog::rule() const {
    tab::PopupRule rule;
    rule.titleEnabled = titleEnabledBox_->isChecked() ? 1 : 0;
    rule.urlEnabled = urlEnabledBox_->isChecked() ? 1 : 0;
    rule.titlePattern = titleEdit_->text().toStdString();
    rule.urlPattern = urlEdit_->text().toStdString();
    return rule;
}

void PopupRuleDialog::accept() {
    const tab::RuleCheck check =
        tab::CheckNewRule(titleEdit_->text().toStdString(), urlEdit_->text().toStdString());
    // An empty message is the sign of success; only then does the base class close the dialog with
    // Accepted.
    if (check.message.empty()) {
        QDialog::accept();
        return;
    }
    QMessageBox::warning(this, QStringLiteral("Ferulo"), QString::fromStdString(check.message));
    // A focus value other than Url leads to the title field. Selecting its whole text lets the
    // next keystroke replace it.
    QLineEdit* field = check.focus == tab::RuleCheck::Url ? urlEdit_ : titleEdit_;
    field->setFocus();
    field->selectAll();
}

}  // namespace ferulo::ui
