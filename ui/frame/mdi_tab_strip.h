// The row of tabs above or below the tab windows. It mirrors the tab order kept elsewhere and never
// changes it itself: clicks, drags and the wheel come out as requests, and the owner answers with
// setCurrent, moveTab and the rest. Three looks: the gradient look painted here, the plain look
// and buttons, the latter two by the platform style (buttons take the gradient colours too when
// the plain look is off). The strip hides itself while it holds no tab.
#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVector>
#include <QWidget>
#include <optional>

#include "core/frame/tab_strip_rules.h"

namespace ferulo::app {
struct AppSettings;
}

class QPainter;

namespace ferulo::ui {

class MdiTabStrip : public QWidget {
    Q_OBJECT
public:
    // The look settings are read now and again on applySettings(); bWheelChange whenever the
    // wheel turns.
    explicit MdiTabStrip(const app::AppSettings& settings, QWidget* parent = nullptr);

    int count() const { return static_cast<int>(tabs_.size()); }
    // `title` is the full title: the tab shows it cut to iTabStrLen bytes, the tooltip in full.
    void insertTab(int index, const QString& title);
    void removeTab(int index);
    void setTitle(int index, const QString& title);
    // Replaces every tab at once; `current` -1 for none.
    void setTabs(const QStringList& titles, int current);
    void moveTab(int from, int to);
    void setCurrent(int index);
    int current() const { return current_; }

    QString title(int index) const;  // in full
    QString text(int index) const;   // as shown, before any eliding to the tab's width

    // Rebuilds the strip after a look setting changed (placement, buttons, plain look, fixed
    // width, several rows, title length).
    void applySettings();
    bool atBottom() const { return atBottom_; }
    bool plainLook() const { return plain_; }
    bool buttonLook() const { return buttons_; }

    // Rows as of the last row check; the height the owner lays out follows it.
    int rowCount() const { return rowCount_; }
    QRect tabRect(int index) const;      // the item rectangle, in the strip's coordinates
    int tabAt(const QPoint& pos) const;  // -1 over no tab
    bool isDragging() const { return dragging_; }

    // One row too long for the strip: the arrows at its right end scroll it a tab at a time.
    bool scrollArrowsShown() const;
    QRect scrollArrowRect(bool forward) const;
    int firstVisible() const { return firstVisible_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The user picked this tab (left, right or wheel press, double click).
    void currentRequested(int index);
    // A tab was dragged to a new place; the owner moves it in its order and then here.
    void moveRequested(int from, int to);
    // A tab was dragged well past the last one: open its page again in a new tab.
    void duplicateRequested(int index);
    // Double (kTabDoubleClick), right (kTabRightClick) or wheel click (kTabWheelClick) on a tab;
    // `globalPos` is where the tab's context menu would open.
    void tabMouseAction(int index, int clickKind, const QPoint& globalPos);
    // bWheelChange is on and the wheel turned over the strip: -1 previous tab, +1 next.
    void wheelStep(int step);
    // The strip appeared, went away or changed its number of rows.
    void relayoutRequested();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Tab {
        QString title;
        QString text;
        int textWidth = 0;
    };

    void setTabText(Tab& tab, const QString& title) const;
    void remeasure();
    void tabsChanged();
    void updateVisibility();
    void checkRows();
    const frame::StripLayout& layout() const;
    void invalidateLayout();
    int rowsTop() const;
    int rowsBottom() const;
    QRect rowBand(const frame::TabRect& slot) const;
    QRect itemRect(const frame::TabRect& slot) const;
    int visibleRight() const;
    void ensureVisible(int index);
    bool scrollBy(int tabs);
    void pick(int index);
    void cancelDrag();
    void updateDragFeedback(const QPoint& pos);
    frame::DropTarget dropTargetAt(const QPoint& pos) const;
    QPoint localPos(const QMouseEvent* event) const;

    // Painting.
    void paintGradientTab(QPainter& painter, int index, bool selected) const;
    void paintGradientButton(QPainter& painter, int index, bool selected) const;
    void paintGradientFrame(QPainter& painter) const;
    void paintStyledTab(QPainter& painter, int index) const;
    void paintStyledButton(QPainter& painter, int index) const;
    void paintStyledFrame(QPainter& painter) const;
    void paintTabText(QPainter& painter, int index, const QRect& area, const QColor& colour) const;
    void paintScrollArrows(QPainter& painter) const;
    void paintDragFeedback(QPainter& painter) const;

    const app::AppSettings& settings_;
    QVector<Tab> tabs_;
    int current_ = -1;
    int hovered_ = -1;
    int rowCount_ = 1;
    int firstVisible_ = 0;
    mutable std::optional<frame::StripLayout> layout_;

    // Look, fixed until applySettings.
    bool atBottom_ = false;
    bool buttons_ = false;
    bool plain_ = false;
    bool fixedWidth_ = false;
    int fixedWidthSetting_ = 0;
    bool severalRows_ = false;
    int tabStrLen_ = 0;

    // Left-button press and drag.
    bool pressed_ = false;
    bool dragging_ = false;
    QPoint pressPos_;
    int dragStart_ = -1;
    frame::DropTarget dropTarget_;

    int wheelRemainder_ = 0;
    QTimer rowCheck_;
};

}  // namespace ferulo::ui
