// A page's own window, for when new windows are not to become tabs.
#pragma once

#include <QWidget>

namespace ferulo::ui {

class BrowserEngine;

class EngineWindow : public QWidget {
    Q_OBJECT
public:
    EngineWindow();
    BrowserEngine* engine() const { return engine_; }

private:
    BrowserEngine* engine_;
};

}  // namespace ferulo::ui
