// The address field and the Go button, each a band of the top bar: the field shows the active
// tab's address, offers visited addresses as the user types, and opens what was typed.
#pragma once

#include <QObject>
#include <QStringList>

#include "core/frame/address_bar.h"
#include "ui/frame/feature_context.h"

class QComboBox;
class QStringListModel;

namespace ferulo::ui {

class AddressBar : public QObject {
    Q_OBJECT
public:
    explicit AddressBar(const FeatureContext& context);

    // Addresses the field offers as the user types (bAddBar_AutoCompEnable), newest first.
    void setCompletionUrls(const QStringList& urls);
    void addCompletionUrl(const QString& url);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showActiveUrl();
    void goToAddress();
    void pickAddress(const QString& text);
    // Puts the entered text first in the drop-down, once.
    void remember(const QString& text);

    const FeatureContext context_;
    QComboBox* address_ = nullptr;
    QStringListModel* completionModel_ = nullptr;
    frame::AddressList list_;
    bool listOpen_ = false;  // the drop-down list is open, or has just closed
};

}  // namespace ferulo::ui
