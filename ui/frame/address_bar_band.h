// The address field and the Go button, each a band of the top bar: the field shows the active
// tab's address, offers visited addresses as the user types, and opens what was typed.
#pragma once

#include <QObject>
#include <QStringList>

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

private:
    void showActiveUrl();
    void goToAddress();

    const FeatureContext context_;
    QComboBox* address_ = nullptr;
    QStringListModel* completionModel_ = nullptr;
};

}  // namespace ferulo::ui
