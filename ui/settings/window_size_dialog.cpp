/*
 * Asks for a width and a height in two number fields that accept any digits while typing and leave
 * the range check to OK. The arrows work on a capped reading of the text, whereas the check and
 * the getters parse the text itself through the core settings functions. Callers read the getters
 * after acceptance, when both texts have passed the check.
 */
#include "ui/settings/window_size_dialog.h"

#include <QAbstractSpinBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/settings/dialog_checks.h"
#include "ui/app/application_icon.h"

namespace ferulo::ui {

namespace {

// A number field whose arrows step within 1..5000 while typing is free (digits only), so that a
// number out of range reaches the check on OK and its message.
class SizeField : public QAbstractSpinBox {
public:
    // The starting value is shown as given, without clamping: a window 6000 wide opens with 6000
    // in the field, and OK then refuses it until it is changed.
    SizeField(int value, QWidget* parent) : QAbstractSpinBox(parent) {
        lineEdit()->setText(QString::number(value));
        setAccelerated(true);
    }

    // Arrows from a number out of range land on the nearest end of the range.
    void stepBy(int steps) override {
        // An empty field counts as 1, so one step up gives 2 and one step down gives 0, clamped
        // back to 1. From a typed 9000, current() gives 5001, and one step down lands on 5000.
        const long long value =
            std::clamp<long long>(current().value_or(settings::kMinWindowSize) + steps,
                                  settings::kMinWindowSize, settings::kMaxWindowSize);
        lineEdit()->setText(QString::number(value));
        selectAll();
    }

protected:
    StepEnabled stepEnabled() const override {
        // At 5000 or above just the down arrow works, at 1 or below just the up arrow. An empty
        // field allows both, since stepBy() has a starting value for it.
        const std::optional<long long> value = current();
        if (!value)
            return StepUpEnabled | StepDownEnabled;
        StepEnabled enabled = StepNone;
        if (*value < settings::kMaxWindowSize)
            enabled |= StepUpEnabled;
        if (*value > settings::kMinWindowSize)
            enabled |= StepDownEnabled;
        return enabled;
    }

    // An empty input passes because all_of is true for no characters, which lets the user clear
    // the field before typing a new number. Signs, spaces and full-width digits are refused.
    QValidator::State validate(QString& input, int&) const override {
        const bool digits = std::all_of(input.cbegin(), input.cend(), [](QChar c) {
            return c >= QLatin1Char('0') && c <= QLatin1Char('9');
        });
        return digits ? QValidator::Acceptable : QValidator::Invalid;
    }

private:
    // The number typed, in or out of range; a very long one counts as very large.
    std::optional<long long> current() const {
        const QString digits = text().trimmed();
        if (digits.isEmpty())
            return std::nullopt;
        bool ok = false;
        // The conversion fails when the digits overflow 64 bits, and the result is then 5001, the
        // same as for a typed 7000. That one value past the end is enough to switch off the up
        // arrow, and it keeps the addition in stepBy() from overflowing.
        const long long value = digits.toLongLong(&ok);
        return ok ? std::min<long long>(value, settings::kMaxWindowSize + 1LL)
                  : settings::kMaxWindowSize + 1LL;
    }
};

}  // namespace

WindowSizeDialog::WindowSizeDialog(int width, int height, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("ウインドウサイズ"));
    setWindowIcon(ApplicationIcon());
    widthField_ = new SizeField(width, this);
    widthField_->setObjectName(QStringLiteral("widthField"));
    heightField_ = new SizeField(height, this);
    heightField_->setObjectName(QStringLiteral("heightField"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("新しい幅"), widthField_);
    form->addRow(QStringLiteral("新しい高さ"), heightField_);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("ｷｬﾝｾﾙ"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    widthField_->setFocus();
}

// A text that does not parse gives 0, which lies outside the range of 1 to 5000 and so cannot be
// mistaken for a size.
int WindowSizeDialog::newWidth() const {
    return settings::ParseWindowSize(widthField_->text().toStdString()).value_or(0);
}

int WindowSizeDialog::newHeight() const {
    return settings::ParseWindowSize(heightField_->text().toStdString()).value_or(0);
}

void WindowSizeDialog::accept() {
    // settings::SizeField names which entry is wrong; it is unrelated to the spin box class of the
    // same name above.
    const settings::SizeField wrong = settings::FirstWrongSizeField(
        widthField_->text().toStdString(), heightField_->text().toStdString());
    if (wrong != settings::SizeField::kNone) {
        QMessageBox::warning(this, QStringLiteral("Ferulo"),
                             QStringLiteral("１～５０００までの範囲で入力して下さい。"));
        // Any wrong field other than the height means the width. Selecting its text lets the
        // corrected number replace the old one at once.
        QAbstractSpinBox* field =
            wrong == settings::SizeField::kHeight ? heightField_ : widthField_;
        field->setFocus();
        field->selectAll();
        return;
    }
    QDialog::accept();
}

}  // namespace ferulo::ui
