// The animation widget and the progress box, played with the delivered animation.
#include <QtTest/qtestspontaneevent.h>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include "core/app/avi_reader.h"
#include "support/event_wait.h"
#include "ui/app/animation_player.h"
#include "ui/app/progress_box.h"

using ferulo::ui::AnimationPlayer;
using ferulo::ui::ProgressBox;

// Each test makes its own player or box, so the order of the tests does not matter. They share
// just the delivered clip, found through FERULO_SHARE_DIR; when initTestCase fails, Qt Test runs
// none of the others.
class TestAnimationPlayer : public QObject {
    Q_OBJECT

private:
    QString deliveredClip() const {
        return QDir(qEnvironmentVariable("FERULO_SHARE_DIR")).filePath("Res/Fer.avi");
    }

    // A profile folder holding the delivered clip, as the program prepares it.
    bool makeProfile(QTemporaryDir& profile) {
        // The folder has to come first, since QFile::copy does not create it; the result is false
        // when either step fails.
        return QDir(profile.path()).mkdir("Res") &&
               QFile::copy(deliveredClip(), profile.filePath("Res/Fer.avi"));
    }

private slots:
    void initTestCase() {
        QVERIFY2(qEnvironmentVariableIsSet("FERULO_SHARE_DIR"), "FERULO_SHARE_DIR is not set");
        QVERIFY2(QFile::exists(deliveredClip()), qPrintable(deliveredClip()));
    }

    void opensTheDeliveredClipStopped() {
        AnimationPlayer player;
        QVERIFY(player.open(deliveredClip()));
        // The lower bound matters to the playing tests too: they need frames after the first to
        // wait for.
        QVERIFY(player.frameCount() >= 12 && player.frameCount() <= 24);
        QCOMPARE(player.sizeHint(), player.clipSize());
        QVERIFY(!player.clipSize().isEmpty());
        QCOMPARE(player.currentFrame(), 0);
        QVERIFY(!player.isPlaying());
    }

    void paintsTheCurrentFrameAsDecoded() {
        QFile file(deliveredClip());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const auto clip = ferulo::app::ReadAvi({bytes.constData(), std::size_t(bytes.size())});
        QVERIFY(clip);
        // The expected picture is built pixel by pixel from the reader's first frame, without the
        // widget, so a fault in painting shows up as a difference.
        QImage expected(clip->width, clip->height, QImage::Format_RGB32);
        for (int y = 0; y < clip->height; ++y) {
            for (int x = 0; x < clip->width; ++x) {
                // The frame is stored row by row from the top: with a width of 100, the pixel at x
                // 5, y 2 is entry 205.
                expected.setPixel(x, y, clip->frames[0][std::size_t(y) * clip->width + x]);
            }
        }
        AnimationPlayer player;
        QVERIFY(player.open(deliveredClip()));
        // At its hinted size the widget shows the clip one to one; scaling would change the
        // pixels. Both images are compared in the same format.
        player.resize(player.sizeHint());
        QCOMPARE(player.grab().toImage().convertToFormat(QImage::Format_RGB32), expected);
    }

    void playsInALoopAndStopsOnTheFirstFrame() {
        AnimationPlayer player;
        QVERIFY(player.open(deliveredClip()));
        player.play();
        QVERIFY(player.isPlaying());
        QVERIFY(ferulo::test::WaitUntil([&] { return player.currentFrame() > 0; }, 3000));
        // Past the last frame it starts again from the first.
        int highest = 0;
        QVERIFY(ferulo::test::WaitUntil(
            [&] {
                // Keeps the highest frame seen, so the condition holds once the last one was seen
                // and a lower one follows: with 12 frames, 11 and then 0. If a look misses the
                // last frame, the next round gives another chance.
                highest = std::max(highest, player.currentFrame());
                return highest == player.frameCount() - 1 && player.currentFrame() < highest;
            },
            10000));

        // The clip must be off its first frame, or the return to 0 after stop would prove nothing.
        QVERIFY(ferulo::test::WaitUntil([&] { return player.currentFrame() > 0; }, 3000));
        player.stop();
        QVERIFY(!player.isPlaying());
        QCOMPARE(player.currentFrame(), 0);
        // Long enough for a timer that was still running to move the clip on.
        ferulo::test::Pause(300);
        QCOMPARE(player.currentFrame(), 0);

        player.play();
        QVERIFY(ferulo::test::WaitUntil([&] { return player.currentFrame() > 0; }, 3000));
    }

    void unreadableFileLeavesAnEmptyStillWidget() {
        QTemporaryDir dir;
        const QString garbage = dir.filePath("garbage.avi");
        QFile file(garbage);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The length is given because the text holds zero bytes, at the first of which a plain
        // string would end. The file stops right after the LIST tag.
        file.write("RIFF\x10\0\0\0AVI LIST", 16);
        file.close();

        AnimationPlayer player;
        // A good clip is playing first, so the failed open also has to drop the old frames and
        // stop the playing.
        QVERIFY(player.open(deliveredClip()));
        player.play();
        for (const QString& path : {garbage, dir.filePath("missing.avi")}) {
            QVERIFY(!player.open(path));
            QCOMPARE(player.frameCount(), 0);
            QVERIFY(player.sizeHint().isEmpty());
            player.play();
            QVERIFY(!player.isPlaying());
            // With an empty size hint the widget needs a size of its own before grab makes it
            // paint; painting without a frame must not crash.
            player.resize(40, 20);
            player.grab();
        }
    }

    void progressBoxPlaysAboveItsText() {
        QTemporaryDir profile;
        QVERIFY(makeProfile(profile));
        ProgressBox box(profile.path(), QStringLiteral("Ferulo起動中・・・"));
        QCOMPARE(box.windowTitle(), QStringLiteral("Ferulo"));
        QCOMPARE(box.text(), QStringLiteral("Ferulo起動中・・・"));
        QVERIFY(!box.isModal());
        box.show();
        QVERIFY(box.animation()->isPlaying());
        // The box wears the clip's background, so the picture does not sit in it as a patch.
        QCOMPARE(box.palette().color(QPalette::Window), box.animation()->backdrop());
        QVERIFY(box.animation()->geometry().bottom() < box.findChild<QLabel*>()->geometry().top());
        QVERIFY(ferulo::test::WaitUntil([&] { return box.animation()->currentFrame() > 0; }, 3000));
    }

    void progressBoxWithoutClipStillShowsItsText() {
        QTemporaryDir profile;
        ProgressBox box(profile.path(), QStringLiteral("終了処理中・・・"));
        box.show();
        QVERIFY(box.isVisible());
        // The profile has no Res folder, so there is no clip, yet the animation widget keeps a
        // size in the box.
        QCOMPARE(box.animation()->frameCount(), 0);
        QVERIFY(!box.animation()->size().isEmpty());
        QCOMPARE(box.findChild<QLabel*>()->text(), QStringLiteral("終了処理中・・・"));
    }

    void enterAndEscapeDoNothing() {
        QTemporaryDir profile;
        QVERIFY(makeProfile(profile));
        ProgressBox box(profile.path(), QStringLiteral("お気に入り更新中・・・"));
        box.show();
        for (int key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
            // Escape and Enter would normally end a dialog; the box has to stay up until its owner
            // closes it.
            QTest::keyClick(&box, Qt::Key(key));
            QVERIFY2(box.isVisible(), qPrintable(QString::number(key, 16)));
        }
        // A close request of the window manager reaches the widget as a spontaneous event.
        QCloseEvent request;
        // The flag tells a close request from outside from a close() in the program. It goes
        // through notify because sendEvent would clear the flag.
        QSpontaneKeyEvent::setSpontaneous(&request);
        QCoreApplication::instance()->notify(&box, &request);
        QVERIFY(!request.isAccepted());
        QVERIFY(box.isVisible());
        // Its owner can still close it.
        QVERIFY(box.close());
        QVERIFY(!box.isVisible());
    }

    void centresOnItsParentOrTheScreen() {
        QTemporaryDir profile;
        QVERIFY(makeProfile(profile));
        QWidget owner;
        owner.setGeometry(60, 40, 500, 400);
        owner.show();
        ProgressBox onOwner(profile.path(), QStringLiteral("IE履歴更新中・・・"), &owner);
        onOwner.show();
        // Two pixels of slack, counted as horizontal plus vertical distance, cover the rounding
        // when sizes are halved: one pixel off each way still passes.
        QVERIFY(
            (onOwner.frameGeometry().center() - owner.frameGeometry().center()).manhattanLength() <=
            2);

        ProgressBox alone(profile.path(), QStringLiteral("終了処理中・・・"));
        alone.show();
        // The available area leaves out panels and docks, so its centre can differ from that of
        // the whole screen.
        const QRect screen = alone.screen()->availableGeometry();
        QVERIFY((alone.frameGeometry().center() - screen.center()).manhattanLength() <= 2);
    }
};

// The ordinary Qt main is enough, as these widgets do not need the engine process or a profile.
QTEST_MAIN(TestAnimationPlayer)
#include "tst_animation_player.moc"
