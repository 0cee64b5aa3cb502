// One shared proxy style per look draws the frames, items and picture column; a small filter
// object on each menu paints the title band and hands the look on to sub-menus as they appear.
#include "ui/frame/menu_look.h"

#include <qdrawutil.h>
#include <QActionEvent>
#include <QApplication>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>

namespace ferulo::ui {
namespace {

// XpItemSize adds these widths up and DrawXpItem with DrawXpTexts places things by the same ones,
// so a change here moves measuring and drawing together.
constexpr int kTextGap = 8;       // between the picture column and the label
constexpr int kShortcutGap = 24;  // between the label and its shortcut column
constexpr int kArrowArea = 20;    // right of the shortcut: the sub-menu arrow
constexpr int kXpSeparatorHeight = 7;
constexpr int kXpMinItemHeight = 22;
constexpr int kBandTextPadding = 6;
constexpr int kBandTitleLargest = 40;  // pixels; long menus show the title this large

// Measuring and painting both take the title from here, so the height reserved for it matches what
// is drawn.
QString BandTitle() {
    return QStringLiteral("Ferulo");
}

QFont BandTitleFont(const QWidget* menu, int pixels) {
    QFont font = menu->font();
    font.setBold(true);
    font.setPixelSize(pixels);
    return font;
}

// The title fills the band's width in long menus and shrinks in shorter ones, but never below
// the menu's own text: smaller letters stop reading as a title. A menu too short even for that
// grows instead (see MenuLookStyle::sizeFromContents), so the title always shows whole.
int LargestTitlePixels(int band) {
    // Whole-number arithmetic: a band of 30 gives 18, and the cap of 40 takes hold from a band of
    // 67 upwards.
    return qMin(kBandTitleLargest, band * 6 / 10);
}
int SmallestTitlePixels(const QWidget* menu, int band) {
    // With 12 px menu text a band of 30 gives 12. The outer qMin lets the band's width win over
    // the text size: a band of 16 gives 9, which is also its largest size. QFontInfo supplies
    // pixels even when the font was set in points.
    return qMin(LargestTitlePixels(band), qMax(QFontInfo(menu->font()).pixelSize(), band * 3 / 10));
}

// The length along the band that the title needs at its smallest, padding included.
int BandTitleNeeds(const QWidget* menu, int band) {
    const QFont font = BandTitleFont(menu, SmallestTitlePixels(menu, band));
    // PaintBand takes the same padding off both ends of the band before it fits the title.
    return QFontMetrics(font).horizontalAdvance(BandTitle()) + 2 * kBandTextPadding;
}

// Declared ahead because the style below asks for the band, while the filter that stores it is
// defined after the style.
int TitleBandOf(const QWidget* menu);

// An amount of 0 gives `from`, 1 gives `to`; keep it between them so the channels stay in range.
// Alpha is not carried over, so the result is opaque.
QColor Blend(const QColor& from, const QColor& to, qreal amount) {
    return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * amount,
                            from.greenF() + (to.greenF() - from.greenF()) * amount,
                            from.blueF() + (to.blueF() - from.blueF()) * amount);
}

bool IsXp(int look) {
    return look == kMenuLookXpFlat || look == kMenuLookXp3d;
}
bool IsRaised(int look) {
    return look == kMenuLookStandard3d || look == kMenuLookXp3d;
}

// One instance serves many menus, so it holds nothing about a single menu. What differs per menu,
// such as the band, is looked up through the widget passed to each call.
class MenuLookStyle : public QProxyStyle {
public:
    // QProxyStyle takes ownership of the style it is given, so it gets a fresh instance made by
    // name and not the application's own object. The name is read once, when the look is first
    // used.
    explicit MenuLookStyle(int look)
        : QProxyStyle(QStyleFactory::create(QApplication::style()->name())), look_(look) {}

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        switch (metric) {
            case PM_MenuPanelWidth:
                // GutterLeft, sizeFromContents and PaintBand read this width back, so the picture
                // column, the least height and the band follow a change here.
                return IsRaised(look_) ? 2 : 1;
            case PM_MenuHMargin:
                if (IsXp(look_)) {
                    return 0;  // the picture column starts right at the frame
                }
                break;
            case PM_MenuVMargin:
                if (IsXp(look_)) {
                    return 1;
                }
                break;
            default:
                break;
        }
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element == PE_FrameMenu) {
            DrawFrame(option, painter);
            return;
        }
        // The standard looks leave the panel to the base style; the XP looks need the picture
        // column to run through the whole height, also where no item lies.
        if (element == PE_PanelMenu && IsXp(look_)) {
            PaintXpBackground(option->rect, option->palette, painter, widget);
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        // QMenu paints the space its items leave free separately; the base style would break the
        // column there.
        if (element == CE_MenuEmptyArea && IsXp(look_)) {
            PaintXpBackground(option->rect, option->palette, painter, widget);
            return;
        }
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element == CE_MenuItem && item != nullptr) {
            if (IsXp(look_) && IsXpDrawnItem(*item)) {
                DrawXpItem(*item, painter, widget);
                return;
            }
            QProxyStyle::drawControl(element, option, painter, widget);
            // The base style paints the item first, then a one-pixel edge goes over it, pressed in
            // while the item is held down.
            if (look_ == kMenuLookStandard3d && IsHighlighted(*item)) {
                qDrawShadePanel(painter, item->rect, item->palette,
                                (item->state & State_Sunken) != 0, 1);
            }
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        // The cast gives null for options of another type, hence the null test before the item is
        // used.
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (type == CT_MenuItem && item != nullptr && IsXp(look_) && IsXpDrawnItem(*item)) {
            return XpItemSize(*item, widget);
        }
        QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
        if (type == CT_Menu && widget != nullptr) {
            if (const int band = TitleBandOf(widget); band > 0) {
                const int frame = proxy()->pixelMetric(PM_MenuPanelWidth, option, widget);
                // Only the height grows; the band's width comes from the left margin set in
                // ApplyLook. If the title needs 72 with padding and the frame is 1, a menu 50 high
                // becomes 74, while one 200 high stays as it is.
                result.setHeight(qMax(result.height(), BandTitleNeeds(widget, band) + 2 * frame));
            }
        }
        return result;
    }

private:
    // Both drawControl and sizeFromContents ask this, so an item drawn here is also measured here.
    // Other kinds, such as scrollers and tear-off handles, go to the base style for both.
    static bool IsXpDrawnItem(const QStyleOptionMenuItem& item) {
        switch (item.menuItemType) {
            case QStyleOptionMenuItem::Normal:
            case QStyleOptionMenuItem::DefaultItem:
            case QStyleOptionMenuItem::SubMenu:
            case QStyleOptionMenuItem::Separator:
                return true;
            default:
                return false;
        }
    }

    // A disabled item under the pointer can be selected too, but it gets no highlight.
    static bool IsHighlighted(const QStyleOptionMenuItem& item) {
        return (item.state & State_Selected) != 0 && (item.state & State_Enabled) != 0 &&
               item.menuItemType != QStyleOptionMenuItem::Separator;
    }

    // With small icons of 16 the column is 24 wide, which holds the 19-pixel check cell.
    int GutterWidth(const QWidget* widget) const {
        return proxy()->pixelMetric(PM_SmallIconSize, nullptr, widget) + 8;
    }

    // Where the picture column starts: after the frame and any title band.
    int GutterLeft(const QWidget* widget) const {
        // The left contents margin is the band width that ApplyLook stored: a frame of 2 and a
        // band of 30 put the column at 32. Items use their own left edge instead, and the two
        // agree because PM_MenuHMargin is 0 in the XP looks.
        const int frame = proxy()->pixelMetric(PM_MenuPanelWidth, nullptr, widget);
        return widget != nullptr ? frame + widget->contentsMargins().left() : frame;
    }

    static QColor XpBackground(const QPalette& palette) {
        return Blend(palette.color(QPalette::Base), palette.color(QPalette::Window), 0.2);
    }
    static QColor XpFrameColour(const QPalette& palette) {
        return Blend(palette.color(QPalette::Window), palette.color(QPalette::WindowText), 0.5);
    }

    // The gradient depends only on the column's left and right edges, so the strips painted for
    // the panel and for single items join without a visible seam. The Active highlight colour
    // keeps the tint the same when the menu's window is not active.
    void PaintGutter(const QRect& column, const QPalette& palette, QPainter* painter) const {
        const QColor window = palette.color(QPalette::Window);
        const QColor tint = palette.color(QPalette::Active, QPalette::Highlight);
        QLinearGradient gradient(column.left(), 0, column.right() + 1, 0);
        gradient.setColorAt(0, Blend(window, tint, 0.05));
        gradient.setColorAt(1, Blend(window, tint, 0.16));
        painter->fillRect(column, gradient);
    }

    void PaintXpBackground(const QRect& rect, const QPalette& palette, QPainter* painter,
                           const QWidget* widget) const {
        painter->fillRect(rect, XpBackground(palette));
        PaintGutter(QRect(GutterLeft(widget), rect.top(), GutterWidth(widget), rect.height()),
                    palette, painter);
    }

    void DrawFrame(const QStyleOption* option, QPainter* painter) const {
        const QRect rect = option->rect;
        const QPalette& palette = option->palette;
        painter->save();
        if (look_ == kMenuLookStandard3d) {
            qDrawWinPanel(painter, rect, palette, false);
        } else if (look_ == kMenuLookXp3d) {
            // A thin outline, then a light top-left and shaded bottom-right edge inside it.
            painter->setPen(XpFrameColour(palette));
            painter->drawRect(rect.adjusted(0, 0, -1, -1));
            const QRect inner = rect.adjusted(1, 1, -2, -2);
            painter->setPen(palette.color(QPalette::Light));
            painter->drawLine(inner.topLeft(), inner.topRight());
            painter->drawLine(inner.topLeft(), inner.bottomLeft());
            painter->setPen(palette.color(QPalette::Mid));
            painter->drawLine(inner.bottomLeft(), inner.bottomRight());
            painter->drawLine(inner.topRight(), inner.bottomRight());
        } else {
            painter->setPen(IsXp(look_) ? XpFrameColour(palette)
                                        : palette.color(QPalette::Window).darker(150));
            // A one-pixel pen reaches one pixel past the width and height given to drawRect; the
            // smaller rectangle keeps the outline inside `rect`.
            painter->drawRect(rect.adjusted(0, 0, -1, -1));
        }
        painter->restore();
    }

    // Replaces the size QMenu proposes, and must use the same font and gaps as DrawXpTexts or
    // labels would run into the shortcuts.
    QSize XpItemSize(const QStyleOptionMenuItem& item, const QWidget* widget) const {
        const int gutter = GutterWidth(widget);
        if (item.menuItemType == QStyleOptionMenuItem::Separator) {
            // The width is just a minimum: QMenu stretches its items to the widest one.
            return {gutter + kTextGap, kXpSeparatorHeight};
        }
        QFont font = item.font;
        // The default item is drawn bold, so it has to be measured bold as well.
        font.setBold(item.menuItemType == QStyleOptionMenuItem::DefaultItem);
        const QFontMetrics metrics(font);
        const QString label = item.text.section(QLatin1Char('\t'), 0, 0);
        // TextShowMnemonic leaves the ampersand out of the width, so "&Save" measures as "Save".
        const int labelWidth =
            metrics.boundingRect(QRect(), Qt::TextSingleLine | Qt::TextShowMnemonic, label).width();
        const bool hasShortcut = item.text.contains(QLatin1Char('\t'));
        // The shortcut text is not counted, because QMenu adds its shared shortcut column itself.
        // With a gutter of 24, a label of 84 and a shortcut, this is 24 + 8 + 84 + 24 + 20 = 160;
        // a shortcut column of 40 then makes the item 200 wide.
        const int width =
            gutter + kTextGap + labelWidth + (hasShortcut ? kShortcutGap : 0) + kArrowArea;
        // Fonts up to 14 pixels high share the minimum of 22; taller ones get 8 pixels of air.
        const int height = qMax(kXpMinItemHeight, metrics.height() + 8);
        return {width, height};
    }

    void DrawXpItem(const QStyleOptionMenuItem& item, QPainter* painter,
                    const QWidget* widget) const {
        const QRect rect = item.rect;
        const QPalette& palette = item.palette;
        const int gutter = GutterWidth(widget);
        const QRect column(rect.left(), rect.top(), gutter, rect.height());
        painter->save();
        painter->fillRect(rect, XpBackground(palette));
        PaintGutter(column, palette, painter);

        if (item.menuItemType == QStyleOptionMenuItem::Separator) {
            // The line starts where the labels do, so the picture column passes the separator
            // unbroken.
            const int y = rect.top() + rect.height() / 2;
            painter->setPen(
                Blend(palette.color(QPalette::Window), palette.color(QPalette::WindowText), 0.3));
            painter->drawLine(rect.left() + gutter + kTextGap, y, rect.right() - 2, y);
            painter->restore();
            return;
        }

        const bool enabled = (item.state & State_Enabled) != 0;
        const QColor highlight = palette.color(QPalette::Active, QPalette::Highlight);
        const QColor base = palette.color(QPalette::Base);
        painter->setRenderHint(QPainter::Antialiasing, true);
        if (IsHighlighted(item)) {
            // The half pixels put the one-pixel outline on pixel centres, which keeps its straight
            // edges sharp under antialiasing. An item 200 wide gets its sides at 2.5 and 197.5.
            const QRectF box = QRectF(rect).adjusted(2.5, 0.5, -2.5, -0.5);
            if (look_ == kMenuLookXp3d) {
                QLinearGradient fill(box.topLeft(), box.bottomLeft());
                fill.setColorAt(0, Blend(base, highlight, 0.12));
                fill.setColorAt(1, Blend(base, highlight, 0.38));
                painter->setBrush(fill);
            } else {
                painter->setBrush(Blend(base, highlight, 0.22));
            }
            painter->setPen(highlight);
            painter->drawRoundedRect(box, 3, 3);
        }
        // Comes after the highlight box, which spans the picture column too and would otherwise
        // cover the check and the icon.
        DrawXpCheckAndIcon(item, column, painter);
        painter->setRenderHint(QPainter::Antialiasing, false);
        DrawXpTexts(item, gutter, enabled, painter, widget);
        if (item.menuItemType == QStyleOptionMenuItem::SubMenu) {
            // The arrow is drawn from a copy with its own square and without the selected state,
            // so the base style does not switch it to a colour meant for a dark highlight.
            QStyleOptionMenuItem arrow = item;
            const int size = 8;
            arrow.rect = QRect(rect.right() - kArrowArea + (kArrowArea - size) / 2,
                               rect.top() + (rect.height() - size) / 2, size, size);
            arrow.state &= ~State_Selected;
            proxy()->drawPrimitive(PE_IndicatorArrowRight, &arrow, painter, widget);
        }
        painter->restore();
    }

    void DrawXpCheckAndIcon(const QStyleOptionMenuItem& item, const QRect& column,
                            QPainter* painter) const {
        const QPalette& palette = item.palette;
        const bool enabled = (item.state & State_Enabled) != 0;
        const QColor highlight = palette.color(QPalette::Active, QPalette::Highlight);
        // `checked` counts only for a checkable item.
        const bool checked = item.checkType != QStyleOptionMenuItem::NotCheckable && item.checked;
        // Nine pixels either side of the centre pixel make 19.
        const QRect cell(column.center().x() - 9, column.center().y() - 9, 19, 19);
        if (checked) {
            painter->setPen(enabled ? highlight
                                    : palette.color(QPalette::Disabled, QPalette::Text));
            painter->setBrush(Blend(palette.color(QPalette::Base), highlight,
                                    (item.state & State_Selected) ? 0.45 : 0.28));
            painter->drawRoundedRect(QRectF(cell).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
        }
        // An icon takes the place of the tick or dot; a checked item with an icon shows its state
        // by the box behind it alone.
        if (!item.icon.isNull()) {
            const int size = 16;
            const QPixmap picture =
                item.icon.pixmap(QSize(size, size), painter->device()->devicePixelRatioF(),
                                 enabled ? QIcon::Normal : QIcon::Disabled);
            // The pixmap may hold more device pixels than logical ones, and an icon may deliver
            // less than 16, so centring goes by the logical size actually received.
            const QSize shown = picture.deviceIndependentSize().toSize();
            painter->drawPixmap(column.center().x() - shown.width() / 2 + 1,
                                column.center().y() - shown.height() / 2 + 1, picture);
            return;
        }
        if (!checked) {
            return;
        }
        const QColor mark =
            palette.color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::Text);
        const QPointF centre = QRectF(cell).center();
        if (item.checkType == QStyleOptionMenuItem::Exclusive) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(mark);
            painter->drawEllipse(centre, 3, 3);
            return;
        }
        QPainterPath tick;
        tick.moveTo(centre + QPointF(-4, 0));
        tick.lineTo(centre + QPointF(-1.5, 3));
        tick.lineTo(centre + QPointF(4, -3.5));
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(mark, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->drawPath(tick);
    }

    void DrawXpTexts(const QStyleOptionMenuItem& item, int gutter, bool enabled, QPainter* painter,
                     const QWidget* widget) const {
        const QRect rect = item.rect;
        QFont font = item.font;
        font.setBold(item.menuItemType == QStyleOptionMenuItem::DefaultItem);
        painter->setFont(font);
        painter->setPen(
            item.palette.color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::Text));
        int flags = Qt::AlignVCenter | Qt::TextSingleLine;
        // The style decides whether the shortcut letter is underlined; the ampersand disappears
        // from the label either way.
        flags |= proxy()->styleHint(SH_UnderlineShortcut, &item, widget) ? Qt::TextShowMnemonic
                                                                         : Qt::TextHideMnemonic;
        // QMenu texts carry the label before the tab and the shortcut after it.
        const int tab = item.text.indexOf(QLatin1Char('\t'));
        const QString label = tab < 0 ? item.text : item.text.left(tab);
        const int textLeft = rect.left() + gutter + kTextGap;
        // QMenu reserves the same shortcut width for the items of one menu, so their shortcuts
        // line up. In an item 200 wide starting at 0 with 40 reserved, the shortcuts start at 200
        // - 20 - 40 = 140; a label of 84 starting at 32 ends at 116, which leaves the gap of 24.
        const int shortcutLeft = rect.right() + 1 - kArrowArea - item.reservedShortcutWidth;
        painter->drawText(QRect(textLeft, rect.top(), shortcutLeft - textLeft, rect.height()),
                          flags | Qt::AlignLeft, label);
        if (tab >= 0) {
            painter->drawText(
                QRect(shortcutLeft, rect.top(), item.reservedShortcutWidth, rect.height()),
                flags | Qt::AlignLeft, item.text.mid(tab + 1));
        }
    }

    int look_;
};

// `look` indexes the array directly and must be in range; ApplyMenuLook sees to that.
// QWidget::setStyle takes no ownership, so the style needs a parent of its own.
MenuLookStyle* SharedStyle(int look) {
    // QPointer turns null when the style goes down with the application object, so a later call
    // makes a new style and does not return a dead one.
    static QPointer<MenuLookStyle> styles[4];
    if (styles[look] == nullptr) {
        styles[look] = new MenuLookStyle(look);
        styles[look]->setParent(qApp);  // lives as long as the application, not longer
    }
    return styles[look];
}

// Declared ahead because ApplyLook and the filter's ApplyToSubMenu call each other to walk down
// the sub-menus.
void ApplyLook(QMenu* menu, int look, int band);
class MenuLookFilter;
MenuLookFilter* FindFilter(const QMenu* menu);

// Remembers a menu's look, paints its title band over the finished menu and passes the look
// on to sub-menus added or attached later.
class MenuLookFilter : public QObject {
public:
    // As a child of the menu the filter is deleted with it, and FindFilter can find it among the
    // children.
    explicit MenuLookFilter(QMenu* menu) : QObject(menu), menu_(menu) {
        menu->installEventFilter(this);
    }

    int look() const { return look_; }
    int band() const { return band_; }
    void Set(int look, int band) {
        look_ = look;
        band_ = band;
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != menu_) {
            return false;
        }
        // ActionChanged matters as well as ActionAdded: an action may get its sub-menu after it
        // has joined the menu.
        if (event->type() == QEvent::ActionAdded || event->type() == QEvent::ActionChanged) {
            if (QMenu* sub = QMenu::menuInAction(static_cast<QActionEvent*>(event)->action())) {
                ApplyToSubMenu(sub);
            }
        } else if (event->type() == QEvent::Paint && band_ > 0) {
            // Calling event() directly goes past the event filters, so this does not come back
            // here. The cast is needed because event() is protected in QMenu but public in
            // QObject. Returning true afterwards stops Qt from painting the menu again over the
            // band.
            static_cast<QObject*>(menu_)->event(event);  // the menu first, the band on top
            PaintBand();
            return true;
        }
        return false;
    }

    // Sub-menus take the look without a band; one that had a band of its own loses it here.
    void ApplyToSubMenu(QMenu* sub) const {
        const MenuLookFilter* existing = FindFilter(sub);
        if (sub == menu_ ||
            (existing != nullptr && existing->look() == look_ && existing->band() == 0)) {
            return;  // already dressed; also ends cycles of menus holding each other
        }
        ApplyLook(sub, look_, 0);
    }

private:
    void PaintBand() const {
        QPainter painter(menu_);
        const int frame = menu_->style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, menu_);
        // Lies inside the frame and runs the full height between its top and bottom edges, in the
        // space the left margin keeps free of items.
        const QRect band(frame, frame, band_, menu_->height() - 2 * frame);
        QLinearGradient gradient(0, band.bottom(), 0, band.top());
        gradient.setColorAt(0, QColor(0x0a, 0x24, 0x6a));
        gradient.setColorAt(1, QColor(0x5a, 0x8c, 0xd8));
        painter.fillRect(band, gradient);

        // Measured along the band, so the menu's height sets it.
        const int length = band.height() - 2 * kBandTextPadding;
        const int smallest = SmallestTitlePixels(menu_, band_);
        int pixels = LargestTitlePixels(band_);
        QFont font = BandTitleFont(menu_, pixels);
        // Tries one pixel less at a time until the title fits or the smallest size is reached.
        // With a band of 30 and 12 px menu text it goes from 18 down to 12 at most, and
        // sizeFromContents has asked for enough height for that last size.
        while (pixels > smallest && QFontMetrics(font).horizontalAdvance(BandTitle()) > length) {
            font = BandTitleFont(menu_, --pixels);
        }
        // Only a menu held shorter than it asked for could still cut the title: end it cleanly.
        const QString title =
            QFontMetrics(font).elidedText(BandTitle(), Qt::ElideRight, qMax(0, length));
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        // Written from the bottom up: turn the page a quarter to the left.
        painter.translate(band.left(), band.bottom() + 1);
        // From here x runs up the menu from the band's bottom and y runs right across the band.
        // That is why the rectangles below take the band's height as their width, and why the
        // title begins 6 pixels above the bottom.
        painter.rotate(-90);
        painter.setClipRect(QRect(0, 0, band.height(), band.width()));
        painter.drawText(QRect(kBandTextPadding, 0, length, band.width()),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title);
    }

    // Not owned: the menu is this object's parent and outlives it.
    QMenu* menu_;
    int look_ = kMenuLookStandardFlat;
    // Zero means no band, and painting is then left entirely to the menu.
    int band_ = 0;
};

MenuLookFilter* FindFilter(const QMenu* menu) {
    for (QObject* child : menu->children()) {
        // The filter class has no Q_OBJECT, so qobject_cast could not single it out; dynamic_cast
        // can.
        if (auto* filter = dynamic_cast<MenuLookFilter*>(child)) {
            return filter;
        }
    }
    return nullptr;
}

// Gives 0 for widgets that are not menus and for menus without a filter, so their sizes stay
// unchanged.
int TitleBandOf(const QWidget* menu) {
    const auto* asMenu = qobject_cast<const QMenu*>(menu);
    const MenuLookFilter* filter = asMenu != nullptr ? FindFilter(asMenu) : nullptr;
    return filter != nullptr ? filter->band() : 0;
}

void ApplyLook(QMenu* menu, int look, int band) {
    // Reuses the filter of an earlier call; a second one on the same menu would handle its events
    // twice.
    MenuLookFilter* filter = FindFilter(menu);
    if (filter == nullptr) {
        filter = new MenuLookFilter(menu);
    }
    // The standard looks show no band whatever width is asked for, and a negative width counts as
    // none.
    const int shownBand = IsXp(look) ? qMax(0, band) : 0;
    // Must come before the walk over the sub-menus below, which stops at menus whose stored look
    // already matches.
    filter->Set(look, shownBand);
    QMargins margins = menu->contentsMargins();
    // QMenu lays its items out to the right of this margin, which frees the band's space. Any
    // earlier left margin is replaced and the other three are kept; going back to a look without a
    // band sets it to 0.
    margins.setLeft(shownBand);
    menu->setContentsMargins(margins);
    menu->setStyle(SharedStyle(look));
    menu->update();
    // Covers the sub-menus already attached; the event filter takes care of those that come later.
    for (QAction* action : menu->actions()) {
        if (QMenu* sub = QMenu::menuInAction(action)) {
            filter->ApplyToSubMenu(sub);
        }
    }
}

}  // namespace

// May be called again on the same menu to change its look or band. A null menu is ignored.
void ApplyMenuLook(QMenu* menu, int menuStyle, int titleBandWidth) {
    if (menu == nullptr) {
        return;
    }
    // An unknown style number falls back to the flat standard look, which also keeps the index in
    // SharedStyle within its array.
    const bool known = menuStyle >= kMenuLookStandardFlat && menuStyle <= kMenuLookXp3d;
    ApplyLook(menu, known ? menuStyle : kMenuLookStandardFlat, titleBandWidth);
}

}  // namespace ferulo::ui
