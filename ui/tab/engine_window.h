// A page's own window, for when new windows are not to become tabs.
#pragma once

#include <QWidget>
#include <functional>

namespace ferulo::ui {

class BrowserEngine;

class EngineWindow : public QWidget {
    Q_OBJECT
public:
    // `mayOpenAnother` says whether the page may open one more window of its own: such windows
    // count against the same limit as tabs.
    explicit EngineWindow(std::function<bool()> mayOpenAnother);
    ~EngineWindow() override;
    BrowserEngine* engine() const { return engine_; }

    static int OpenCount();
    // Their pages go before the engine's profile does.
    static void DeleteAll();

private:
    BrowserEngine* engine_;
    std::function<bool()> mayOpenAnother_;
};

}  // namespace ferulo::ui
