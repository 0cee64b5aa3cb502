// The four menu looks: title band margins and pixels, sub-menus following the look, re-applying.
#include <QMenu>
#include <QStyleOptionMenuItem>
#include <QTest>

#include "ui/frame/menu_look.h"

using ferulo::ui::ApplyMenuLook;

namespace {

// A menu like the program's: Japanese items, a shortcut, a check mark and a sub-menu.
struct SampleMenu {
    QMenu menu;
    QMenu* sub = nullptr;
    QAction* first = nullptr;

    SampleMenu() {
        first = menu.addAction(QStringLiteral("新規作成(&N)\tCtrl+N"));
        QAction* check = menu.addAction(QStringLiteral("ステータスバー(&S)"));
        check->setCheckable(true);
        check->setChecked(true);
        menu.addSeparator();
        sub = menu.addMenu(QStringLiteral("フォントサイズ(&G)"));
        sub->addAction(QStringLiteral("最大(&G)"));
        menu.addAction(QStringLiteral("閉じる(&C)"));
    }
};

QImage Render(QMenu& menu) {
    menu.ensurePolished();
    menu.resize(menu.sizeHint());
    return menu.grab().toImage();
}

// Rows and columns this far in are past any frame.
constexpr int kOffFrame = 3;

bool IsBandBlue(const QColor& colour) {
    return colour.blue() > 90 && colour.blue() > colour.red() + 60 &&
           colour.blue() > colour.green() + 30;
}

// The box around the title's white letters, looked for in the band away from the menu's frame.
QRect TitleBox(const QImage& image, int band) {
    QRect box;
    for (int y = kOffFrame; y < image.height() - kOffFrame; ++y) {
        for (int x = kOffFrame; x < band; ++x) {
            const QColor colour = image.pixelColor(x, y);
            if (colour.red() > 160 && colour.green() > 160 && colour.blue() > 160) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

// A column inside any band, beside the title written down its middle.
constexpr int kInBand = 3;

// How many rows down the middle of the column at `x` are band blue.
int BlueRowsAt(const QImage& image, int x) {
    int blue = 0;
    for (int y = 0; y < image.height(); ++y) {
        blue += IsBandBlue(image.pixelColor(x, y)) ? 1 : 0;
    }
    return blue;
}

}  // namespace

class MenuLookTest : public QObject {
    Q_OBJECT

private slots:
    void bandSitsOnTheTopMenuOnly_data() {
        QTest::addColumn<int>("look");
        QTest::addColumn<int>("band");
        QTest::addColumn<int>("expectedMargin");
        QTest::newRow("standard flat, main") << 0 << 90 << 0;
        QTest::newRow("standard 3-D, main") << 1 << 90 << 0;
        QTest::newRow("XP flat, main") << 2 << 90 << 90;
        QTest::newRow("XP 3-D, main") << 3 << 90 << 90;
        QTest::newRow("XP flat, context") << 2 << 20 << 20;
        QTest::newRow("XP 3-D, no band") << 3 << 0 << 0;
        QTest::newRow("unknown look") << 7 << 90 << 0;
    }
    void bandSitsOnTheTopMenuOnly() {
        QFETCH(int, look);
        QFETCH(int, band);
        QFETCH(int, expectedMargin);
        SampleMenu sample;
        ApplyMenuLook(&sample.menu, look, band);
        QMenu* later = sample.sub->addMenu(QStringLiteral("後から(&L)"));

        QCOMPARE(sample.menu.contentsMargins().left(), expectedMargin);
        QCOMPARE(sample.sub->contentsMargins().left(), 0);
        QCOMPARE(later->contentsMargins().left(), 0);
        QCOMPARE(sample.sub->style(), sample.menu.style());
        QCOMPARE(later->style(), sample.menu.style());

        // The items move right by the band, and the menu grows by it.
        sample.menu.ensurePolished();
        QVERIFY(sample.menu.actionGeometry(sample.first).left() >= expectedMargin);
        const QImage image = Render(sample.menu);
        if (expectedMargin > 0) {
            QVERIFY(BlueRowsAt(image, kInBand) > image.height() * 9 / 10);
            QCOMPARE(BlueRowsAt(image, expectedMargin + 2), 0);
        } else {
            QCOMPARE(BlueRowsAt(image, kInBand), 0);
        }
        QCOMPARE(BlueRowsAt(Render(*sample.sub), kInBand), 0);
    }

    // However few its items, a menu with the band shows the whole title, its letters no smaller
    // than the menu's own: the menu grows as tall as the title needs.
    void bandTitleIsWholeAndLegibleInShortMenus_data() {
        QTest::addColumn<int>("look");
        QTest::addColumn<int>("items");
        QTest::newRow("XP flat, one item") << 2 << 1;
        QTest::newRow("XP 3-D, one item") << 3 << 1;
        QTest::newRow("XP flat, two items") << 2 << 2;
        QTest::newRow("XP 3-D, two items") << 3 << 2;
        QTest::newRow("XP flat, ten items") << 2 << 10;
    }
    void bandTitleIsWholeAndLegibleInShortMenus() {
        QFETCH(int, look);
        QFETCH(int, items);
        QMenu menu;
        for (int i = 0; i < items; ++i) {
            if (i == 1) {
                menu.addSeparator();
            }
            menu.addAction(QStringLiteral("バージョン情報(&A)..."));
        }
        ApplyMenuLook(&menu, look, ferulo::ui::kMainMenuTitleBand);
        const QImage image = Render(menu);
        const QRect title = TitleBox(image, ferulo::ui::kMainMenuTitleBand);

        QFont bold = menu.font();
        bold.setBold(true);
        const QFontMetrics menuText(bold);
        QVERIFY2(!title.isEmpty(), "no title");
        // Written upwards: its length runs down the menu, its letters' height across the band.
        QVERIFY2(title.height() >= menuText.horizontalAdvance(QStringLiteral("Ferulo")),
                 qPrintable(QStringLiteral("title %1 px long").arg(title.height())));
        QVERIFY2(title.width() >= menuText.capHeight(),
                 qPrintable(QStringLiteral("letters %1 px high").arg(title.width())));
        // Not cut at the band's top end.
        QVERIFY2(title.top() > kOffFrame + 1, qPrintable(QString::number(title.top())));
    }

    void menusOfOneLookShareTheirStyle() {
        QMenu a;
        QMenu b;
        ApplyMenuLook(&a, 2, 90);
        ApplyMenuLook(&b, 2, 20);
        QCOMPARE(a.style(), b.style());
        ApplyMenuLook(&b, 3, 20);
        QVERIFY(a.style() != b.style());
    }

    void subMenusAttachedLaterFollowTheLook() {
        SampleMenu sample;
        ApplyMenuLook(&sample.menu, 3, 90);
        QMenu attached;
        attached.addAction(QStringLiteral("項目"));
        QMenu deeper;
        attached.addMenu(&deeper);
        sample.menu.actions().constFirst()->setMenu(&attached);
        QCOMPARE(attached.style(), sample.menu.style());
        QCOMPARE(deeper.style(), sample.menu.style());
        QCOMPARE(attached.contentsMargins().left(), 0);
    }

    void applyingAgainReplacesTheLook() {
        SampleMenu sample;
        ApplyMenuLook(&sample.menu, 3, 90);
        const int widthWithBand = Render(sample.menu).width();
        QVERIFY(BlueRowsAt(Render(sample.menu), kInBand) > 0);

        ApplyMenuLook(&sample.menu, 0, 90);
        QCOMPARE(sample.menu.contentsMargins().left(), 0);
        QCOMPARE(BlueRowsAt(Render(sample.menu), kInBand), 0);
        QCOMPARE(sample.sub->style(), sample.menu.style());

        ApplyMenuLook(&sample.menu, 2, 20);
        QCOMPARE(sample.menu.contentsMargins().left(), 20);
        const QImage image = Render(sample.menu);
        QVERIFY(image.width() < widthWithBand);
        QVERIFY(BlueRowsAt(image, kInBand) > image.height() * 9 / 10);
        QCOMPARE(BlueRowsAt(image, 22), 0);
    }

    // The XP looks frame the selected item in the highlight colour.
    void xpSelectionIsFramedInTheHighlight() {
        for (const int look : {2, 3}) {
            SampleMenu sample;
            ApplyMenuLook(&sample.menu, look, 20);
            Render(sample.menu);
            sample.menu.setActiveAction(sample.first);
            const QImage image = sample.menu.grab().toImage();
            const QRect item = sample.menu.actionGeometry(sample.first);
            const QColor highlight =
                sample.menu.palette().color(QPalette::Active, QPalette::Highlight);
            const int y = item.center().y();
            int framed = 0;
            for (int x = item.left(); x <= item.right(); ++x) {
                framed += image.pixelColor(x, y) == highlight ? 1 : 0;
            }
            QCOMPARE(framed, 2);  // its left and right edge, nothing else on the row
        }
    }
};

QTEST_MAIN(MenuLookTest)
#include "tst_menu_look.moc"
