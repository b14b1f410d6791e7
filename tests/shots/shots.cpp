// shots: plays one scripted game in virtual time and saves a picture of the window at each pose,
// for the README and docs/. Usage: shots DATA_DIR OUT_DIR SUFFIX
#include "app/MainWindow.h"
#include "placement/IniLocation.h"
#include "placement/PlacementKeeper.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/ErrorBox.h"
#include "support/Player.h"
#include "support/VirtualClock.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

namespace {

// Sends one left-button event to the middle of the widget and returns after it has been handled. A
// click takes a press and a release, and no virtual time passes between the two unless the caller
// advances the clock. The release carries no held buttons, because the button is already up by
// then.
void mouse(QWidget* w, QEvent::Type type) {
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QMouseEvent event(type, at, w->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// The clock is declared before the form, so the window that holds its address is destroyed first.
// The player's callbacks capture this object and look up the form only when called, so they can be
// built while the form is still null.
struct ScriptedGame {
    VirtualClock clock;
    std::unique_ptr<MainWindow> form;
    Player player{clock,
                  {[this] { mouse(button("chargeButton"), QEvent::MouseButtonPress); },
                   [this] { mouse(button("chargeButton"), QEvent::MouseButtonRelease); },
                   {},
                   [this] { return form->findChild<QWidget*>("target")->x(); },
                   [this] { return ended(); }}};

    ScriptedGame() {
        // Every picture shows the window at its first-run size, whatever the games played
        // before it saved.
        QFile::remove(IniLocation::besideExecutable().shownPath());
        // The name is relative, so main must have moved into the scratch folder before the first
        // game is built. The window is made last and starts from four zero bytes, whatever an
        // earlier game left there.
        QFile::remove("Best.dat");
        QFile best("Best.dat");
        best.open(QIODevice::WriteOnly);
        best.write(QByteArray(4, '\0'));
        best.close();
        form = std::make_unique<MainWindow>(&clock);
    }
    QPushButton* button(const char* name) { return form->findChild<QPushButton*>(name); }
    // Asks for isHidden because the search plays in windows that are never shown, where isVisible
    // would be false for every child.
    bool ended() { return !button("retryButton")->isHidden(); }
    QString streak() { return form->findChild<QLabel*>("streakLabel")->text(); }
    // The attempt after waiting `delay` ms and charging `power` ticks; true for a hit.
    bool play(int delay, int power) {
        clock.advance(delay);
        player.charge(power);
        player.waitForOutcome(60000);
        // Fits the first attempt of a fresh game, where a hit makes the streak 1. A label that
        // begins with 2 would count as a miss.
        return streak().startsWith('1');
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: shots DATA_DIR OUT_DIR SUFFIX\n");
        return 2;
    }
    Application::setUp();
    ErrorBox::setSink([](const QString& m) { std::fprintf(stderr, "%s\n", qPrintable(m)); });

    const QDir data(QString::fromLocal8Bit(argv[1]));
    const QDir out(QString::fromLocal8Bit(argv[2]));
    const QString suffix = QString::fromLocal8Bit(argv[3]);
    QTemporaryDir scratch;
    for (const QString& f : data.entryList({"*.bmp"}, QDir::Files))
        QFile::copy(data.filePath(f), scratch.filePath(f));
    QDir::setCurrent(scratch.path());

    // Find a wait and a power that hit, by playing them out in virtual time.
    int hitDelay = -1, hitPower = -1;
    // Tries all eight powers at one wait before going on to the next, at most 40 * 8 = 320 games,
    // each from a fresh state. A hit at wait 200 and power 13 would be game 2 * 8 + 3 = 19.
    // Setting hitDelay ends both loops.
    for (int delay = 0; delay < 4000 && hitDelay < 0; delay += 100)
        for (int power = 11; power <= 18 && hitDelay < 0; ++power)
            if (ScriptedGame().play(delay, power)) {
                hitDelay = delay;
                hitPower = power;
            }
    if (hitDelay < 0) {
        std::fprintf(stderr, "shots: no hit found\n");
        return 1;
    }

    ScriptedGame game;
    game.form->show();
    const auto shot = [&](const char* name) {
        QApplication::processEvents();
        const QString path = out.filePath(QStringLiteral("%1%2.png").arg(name, suffix));
        if (!game.form->grab().save(path)) {
            std::fprintf(stderr, "shots: cannot write %s\n", qPrintable(path));
            std::exit(1);
        }
    };
    shot("start");
    game.clock.advance(hitDelay);
    // The charge is split into hold and letGo, so that a picture can be taken while the button is
    // still down. The later ones follow 300, 600, 900 and 1400 ms after the release.
    game.player.hold(hitPower);
    shot("tame");
    game.player.letGo();
    game.clock.advance(300);
    shot("nage1");
    game.clock.advance(300);
    shot("nage2");
    game.clock.advance(300);
    shot("nage3");
    game.clock.advance(500);
    shot("flight");
    game.clock.advanceUntil([&] { return game.ended(); }, 5000);
    shot("hit");
    mouse(game.button("retryButton"), QEvent::MouseButtonPress);
    mouse(game.button("retryButton"), QEvent::MouseButtonRelease);
    // Power 9 always strikes the wall.
    game.play(0, 9);
    shot("miss");
    return 0;
}
