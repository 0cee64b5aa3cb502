// The bar of bands at the top of the main window: each band is a gripper and a child widget, laid
// out in rows. The user resizes a band by dragging the gripper of the band after it, and moves a
// band to another row (or a new one below) by dragging its gripper up or down.
#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>
#include <cstdint>
#include <vector>

#include "core/frame/band_layout.h"

namespace ferulo::ui {

class CBandBar : public QWidget {
    Q_OBJECT

public:
    static constexpr int kGripperWidth = 8;

    explicit CBandBar(QWidget* parent = nullptr);

    // The layout each band takes as it arrives (the one the user left), and the style bits of
    // the original layout for bands added without their own.
    void setStoredLayout(const std::vector<frame::BandEntry>& stored,
                         const std::vector<frame::BandEntry>& defaults);

    // `content` is reparented into the new band, which goes at the end of the last row, or where
    // the stored layout puts it. `style` holds the band's own style bits, kept when a layout is
    // applied.
    void addBand(int id, QWidget* content, int minWidth, uint32_t style = 0);

    void setBandVisible(int id, bool shown);
    bool isBandVisible(int id) const;

    // Order, widths, row breaks and hidden bits from `entries`; bands they do not name follow in
    // their current order.
    void applyLayout(const std::vector<frame::BandEntry>& entries);
    // Every band in display order; the break bit marks the first band of each row but the first.
    std::vector<frame::BandEntry> layout() const;

    // Where the band's gripper is drawn; empty for a hidden or unknown band.
    QRect gripperRect(int id) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The user moved or resized a band.
    void layoutChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    struct Band {
        int id = 0;
        QPointer<QWidget> content;
        int minWidth = 0;
        int cx = 0;
        uint32_t style = 0;
        QRect rect;  // placed band, gripper included; empty while hidden
    };
    struct VisibleRow {
        size_t row = 0;  // index into rows(), which also counts rows of hidden bands only
        int top = 0;
        int height = 0;
        std::vector<size_t> bands;  // indices into bands_
    };
    struct Drag {
        int bandId = 0;
        QPoint start;
        int resizedId = 0;  // the band before the dragged one in its row, 0 when it is the first
        int startCx = 0;
    };

    bool isHidden(const Band& band) const;
    int smallestWidth(const Band& band) const;
    int rowHeight(const std::vector<size_t>& visibleBands) const;
    std::vector<std::vector<size_t>> rows() const;
    std::vector<VisibleRow> visibleRows() const;
    Band* findBand(int id);
    const Band* findBand(int id) const;
    int bandAtGripper(const QPoint& pos) const;
    void beginDrag(int id, const QPoint& pos);
    bool moveBandToRow(int id, const QPoint& pos);
    void setOrder(const std::vector<std::vector<Band>>& rowsOfBands);
    void relayout();

    std::vector<Band> bands_;
    std::vector<frame::BandEntry> stored_;
    std::vector<frame::BandEntry> defaults_;
    std::vector<std::pair<int, bool>> shownByOwner_;  // switched before or after the layout came
    std::vector<VisibleRow> placedRows_;
    Drag drag_;
    bool dragging_ = false;
};

}  // namespace ferulo::ui
