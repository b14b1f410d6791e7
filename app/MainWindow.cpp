#include "app/MainWindow.h"

#include "ui_MainWindow.h"

#include "dialogs/AboutDialog.h"
#include "dialogs/ReadmeDialog.h"
#include "game/GameDriver.h"
#include "placement/PlacementKeeper.h"
#include "platform/widgets/ConfirmBox.h"
#include "platform/widgets/ErrorBox.h"
#include "platform/widgets/Sprite.h"
#include "platform/windowmanager/ScreenCentre.h"
#include "record/BestFile.h"

#include <QEvent>
#include <QHideEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QShowEvent>
#include <QStyle>

namespace {

// Where the window's outer frame stands before its first showing, which a saved placement's
// items that are not numbers keep. The first showing centres the window anyway.
constexpr QPoint kDesignedTopLeft{212, 175};

} // namespace

MainWindow::MainWindow(TickSource* ticks, QWidget* parent)
    : QMainWindow(parent), m_ui(std::make_unique<Ui::MainWindow>()),
      m_driver(new GameDriver(
          m_game, [](const std::function<void()>& handler) { ErrorBox::guarded(handler); }, ticks,
          this)),
      m_placement(new PlacementKeeper(this)) {
    m_ui->setupUi(this);
    // Light faces and dark text whatever the desktop's palette: the playfield is drawn for them.
    // Buttons with a style sheet take the application's palette unless given their own.
    const QPalette light = style()->standardPalette();
    setPalette(light);
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setPalette(light);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // The playfield decides the window's size: the menu bar may lay out taller than it hints.
    resize(kPlayfieldSize.width(), m_ui->menuBar->sizeHint().height() + kPlayfieldSize.height());
    layout()->activate();
    resize(size() + (kPlayfieldSize - centralWidget()->size()));
    // The form gives neither the window's size nor its place: both are the playfield's and the
    // placement's. Qt places a window's outer frame where it is moved to.
    move(kDesignedTopLeft);

    // The wall and the ground stand where the rules judge them; the form only gives their looks.
    m_ui->wall->setGeometry(Game::kWall);
    m_ui->ground->move(m_ui->ground->x(), Game::kGroundTop);

    // Raw mouse events, so that any mouse button charges and the keyboard does not.
    m_ui->chargeButton->installEventFilter(this);
    connect(m_ui->retryButton, &QPushButton::clicked, this,
            [this] { m_driver->run([this] { m_game.newAttempt(); }); });
    connect(m_ui->resetBestAction, &QAction::triggered, this,
            [this] { m_driver->run([this] { resetBest(); }); });
    connect(m_ui->readmeAction, &QAction::triggered, this,
            [this] { m_driver->run([this] { showReadme(); }); });
    connect(m_ui->aboutAction, &QAction::triggered, this,
            [this] { m_driver->run([this] { showAbout(); }); });
    m_placement->setResumeMinimized(false);
    m_placement->setEnabled(true);
    // The form is set up: the saved size and state apply before it is first shown.
    m_placement->restore();

    // The pieces the rules move stand where the game says, and the labels are sized to their
    // texts from the first frame on, whatever happens to the record.
    m_driver->start([this] { return BestFile::load(m_record); });
    // A record that could not be read is reported before the window appears.
    ErrorBox::showPending();
}

// The window goes before the components, so that the placement keeper still sees it go and
// saves the placement; left to Qt, the components would be freed first.
MainWindow::~MainWindow() {
    // Gone with the button still down: its release will never come, and there is no game left
    // to throw.
    m_chargeHeld = false;
    ErrorBox::setHeld(false);
    destroy();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_ui->chargeButton) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: // a quick second press is still a press
            // A box opened while the button is down would take its release, and the gauge
            // would grow on and on: boxes wait until every button is up.
            m_chargeHeld = true;
            ErrorBox::setHeld(true);
            m_driver->run([this] { m_game.pressCharge(); });
            break;
        case QEvent::MouseButtonRelease:
            m_driver->run([this] { m_game.releaseCharge(); });
            if (static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton) {
                m_chargeHeld = false;
                ErrorBox::setHeld(false);
            }
            break;
        case QEvent::FocusOut: // another window, or a menu that took the mouse
        case QEvent::Hide:
            chargeLost();
            break;
        default:
            break;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (m_shownOnce || event->spontaneous())
        return;
    m_shownOnce = true;
    // Centred from the outer size, once; later showings keep wherever the player put it.
    centreOnScreen(*this);
}

void MainWindow::hideEvent(QHideEvent* event) {
    chargeLost();
    QMainWindow::hideEvent(event);
}

void MainWindow::changeEvent(QEvent* event) {
    if ((event->type() == QEvent::ActivationChange && !isActiveWindow()) ||
        (event->type() == QEvent::WindowStateChange && isMinimized()))
        chargeLost();
    QMainWindow::changeEvent(event);
}

// The window went (minimized, hidden, another window in front, its mouse grab broken) while the
// charge button was down: its release may never come, and the gauge would grow without end. It
// counts as the release, now, with the power charged so far; the boxes it held open.
void MainWindow::chargeLost() {
    if (!m_chargeHeld)
        return;
    m_chargeHeld = false;
    m_driver->run([this] { m_game.releaseCharge(); });
    ErrorBox::setHeld(false);
}

void MainWindow::resetBest() {
    if (ConfirmBox::ask(this, QStringLiteral("本当に初期化しますか？")))
        m_game.resetBest();
}

void MainWindow::showReadme() {
    // A fresh viewer each time, so the Readme is read afresh; it goes when the scope ends, also
    // when showing it throws.
    ReadmeDialog viewer(this);
    viewer.exec();
}

void MainWindow::showAbout() {
    AboutDialog box(this);
    box.exec();
}

// --- The game's host ---------------------------------------------------------------------------

Sprite* MainWindow::sprite(Actor actor) const {
    switch (actor) {
    case Actor::Thrower:
        return m_ui->thrower;
    case Actor::Target:
        return m_ui->target;
    case Actor::Ball:
        break;
    }
    return m_ui->ball;
}

void MainWindow::moveActor(Actor actor, QPoint topLeft) {
    sprite(actor)->move(topLeft);
}

void MainWindow::setActorVisible(Actor actor, bool visible) {
    sprite(actor)->setVisible(visible);
}

void MainWindow::showPose(Actor actor, const QString& pictureFile) {
    try {
        sprite(actor)->loadFromFile(pictureFile);
    } catch (const Failure& e) {
        ErrorBox::report(e.message());
    }
}

void MainWindow::setGauge(int top, int height) {
    m_ui->gauge->setGeometry(m_ui->gauge->x(), top, m_ui->gauge->width(), height);
}

void MainWindow::setLabel(GameLabel label, const QString& text) {
    (label == GameLabel::Streak ? m_ui->streakLabel : m_ui->bestLabel)->setText(text);
}

void MainWindow::setRetryVisible(bool visible) {
    m_ui->retryButton->setVisible(visible);
}

void MainWindow::setTimerEnabled(GameTimer which, bool enabled) {
    m_driver->setTimerEnabled(which, enabled);
}

void MainWindow::saveBest(qint32 best) {
    BestFile::save(m_record, best);
}
