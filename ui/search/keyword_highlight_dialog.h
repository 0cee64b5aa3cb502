// Asks for the word the keyword highlight marks.
#pragma once

#include <QDialog>

class QLineEdit;

namespace ferulo::ui {

class KeywordHighlightDialog : public QDialog {
    Q_OBJECT
public:
    explicit KeywordHighlightDialog(QWidget* parent = nullptr);
    QString text() const;
    void setText(const QString& text);

    void accept() override;

private:
    QLineEdit* edit_;
};

}  // namespace ferulo::ui
