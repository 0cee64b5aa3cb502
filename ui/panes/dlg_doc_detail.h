// The details of one tab, as they were when the dialog opened. Modeless; OK and Cancel hide it.
#pragma once

#include <QDialog>
#include <QString>

class QPlainTextEdit;

namespace ferulo::ui {

class CDlgDocDetail : public QDialog {
    Q_OBJECT
public:
    // `text` has CR LF line ends, as the details text is made.
    explicit CDlgDocDetail(const QString& text, QWidget* parent = nullptr);

    QString text() const;  // with LF line ends
    QPlainTextEdit* editor() const { return editor_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPlainTextEdit* editor_ = nullptr;
};

}  // namespace ferulo::ui
