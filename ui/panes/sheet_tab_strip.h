// The sheet tabs along the bottom of a docking pane: trapezoid labels, one per page, with a
// small two-arrow control at the left that shifts them when they do not fit.
#pragma once

#include <QFont>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace ferulo::ui {

class CSheetTabStrip : public QWidget {
    Q_OBJECT
public:
    explicit CSheetTabStrip(QWidget* parent = nullptr);

    // A label with an empty text reads "Sheet".
    void addLabel(const QString& text);
    void setLabelText(int index, const QString& text);
    int count() const { return static_cast<int>(labels_.size()); }
    QString labelText(int index) const;

    int current() const { return current_; }
    void setCurrent(int index);

    // The label whose text, widened by 6 pixels on either side, holds `pos`; -1 for none.
    int labelAt(const QPoint& pos) const;
    // Where the label's text sits, scroll shift included.
    QRect labelTextRect(int index) const;
    QRect scrollControlRect() const;
    QFont labelFont() const { return labelFont_; }

    // How far the labels are moved left; 0 or negative, in steps of 16 pixels.
    int shift() const { return shift_; }
    // The left arrow moves the labels right, the right arrow moves them left. False when refused.
    bool shiftRight();
    bool shiftLeft();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // A click chose another label.
    void currentChanged(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    enum class Arrow { None, Left, Right };

    int stripHeight() const;
    int labelAreaLeft() const;
    int textWidth(int index) const;
    int totalLabelWidth() const;
    void updateFont();
    void redraw();
    void drawLabel(QPainter& painter, int index, const QColor& fill) const;
    void drawScrollControl(QPainter& painter) const;

    QStringList labels_;
    int current_ = -1;
    int shift_ = 0;
    Arrow pressedArrow_ = Arrow::None;
    QFont labelFont_;
    QPixmap buffer_;
};

}  // namespace ferulo::ui
