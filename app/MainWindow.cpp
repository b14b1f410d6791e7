#include "app/MainWindow.h"

#include "ui_MainWindow.h"

#include "dialogs/AboutDialog.h"
#include "dialogs/ReadmeDialog.h"
#include "game/BestFile.h"
#include "placement/PlacementKeeper.h"
#include "platform/ConfirmBox.h"
#include "platform/ErrorBox.h"
#include "platform/IntervalTimer.h"
#include "platform/ScreenCentre.h"
#include "platform/Sprite.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QShowEvent>
#include <QStyle>

namespace {

// The playfield under the menu bar, in the pixels the game's rules work in.
constexpr QSize kPlayfieldSize{550, 313};

} // namespace

MainWindow::MainWindow(TickSource* ticks, QWidget* parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::MainWindow>()),
      m_walkTimer(new IntervalTimer(Game::kWalkInterval, true, this, ticks)),
      m_gaugeTimer(new IntervalTimer(Game::kGaugeInterval, false, this, ticks)),
      m_throwTimer(new IntervalTimer(Game::kThrowInterval, false, this, ticks)),
      m_flightTimer(new IntervalTimer(Game::kFlightInterval, false, this, ticks)),
      m_judgeTimer(new IntervalTimer(Game::kJudgeInterval, true, this, ticks)),
      m_placement(new PlacementKeeper(this)) {
    ui->setupUi(this);
    // Light faces and dark text whatever the desktop's palette: the playfield is drawn for them.
    // Buttons with a style sheet take the application's palette unless given their own.
    const QPalette light = style()->standardPalette();
    setPalette(light);
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setPalette(light);
    m_walkTimer->setObjectName(QStringLiteral("walkTimer"));
    m_gaugeTimer->setObjectName(QStringLiteral("gaugeTimer"));
    m_throwTimer->setObjectName(QStringLiteral("throwTimer"));
    m_flightTimer->setObjectName(QStringLiteral("flightTimer"));
    m_judgeTimer->setObjectName(QStringLiteral("judgeTimer"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // The playfield decides the window's size: the menu bar may lay out taller than it hints.
    resize(kPlayfieldSize.width(), ui->menuBar->sizeHint().height() + kPlayfieldSize.height());
    layout()->activate();
    resize(size() + (kPlayfieldSize - centralWidget()->size()));

    // The pieces the rules move stand where the game says; the form only gives their looks.
    const Game::Playfield& field = m_game.playfield();
    moveActor(Actor::Target, field.target);
    moveActor(Actor::Ball, field.ball);
    setActorVisible(Actor::Ball, field.ballVisible);
    setGauge(field.gaugeTop, field.gaugeHeight);
    setRetryVisible(field.retryVisible);
    ui->wall->setGeometry(Game::kWall);
    ui->ground->move(ui->ground->x(), Game::kGroundTop);
    // Sized to their texts from the first frame on, whatever happens to the record.
    setLabel(GameLabel::Streak, Game::streakText(m_game.streak()));
    setLabel(GameLabel::Best, Game::bestText(m_game.best()));

    connectTimer(m_walkTimer, &Game::walk);
    connectTimer(m_gaugeTimer, &Game::growGauge);
    connectTimer(m_throwTimer, &Game::nextThrowFrame);
    connectTimer(m_flightTimer, &Game::moveBall);
    connectTimer(m_judgeTimer, &Game::judge);
    // Raw mouse events, so that any mouse button charges and the keyboard does not.
    ui->chargeButton->installEventFilter(this);
    connect(ui->retryButton, &QPushButton::clicked, this,
            [this] { ErrorBox::guarded([this] { m_game.newAttempt(); }); });
    connect(ui->resetBestAction, &QAction::triggered, this,
            [this] { ErrorBox::guarded([this] { resetBest(); }); });
    connect(ui->readmeAction, &QAction::triggered, this,
            [this] { ErrorBox::guarded([this] { showReadme(); }); });
    connect(ui->aboutAction, &QAction::triggered, this,
            [this] { ErrorBox::guarded([this] { showAbout(); }); });
    m_placement->setResumeMinimized(false);
    m_placement->setSaveSize(true);
    // The form is set up: the saved size and state apply before it is first shown.
    m_placement->restore();

    start();
}

// The window goes before the components, so that the placement keeper still sees it go and
// saves the placement; left to Qt, the components would be freed first.
MainWindow::~MainWindow() {
    // Gone with the button still down: its release will never come.
    ErrorBox::setHeld(false);
    destroy();
}

void MainWindow::connectTimer(IntervalTimer* timer, void (Game::*rule)()) {
    connect(timer, &IntervalTimer::tick, this,
            [this, rule] { ErrorBox::guarded([this, rule] { (m_game.*rule)(); }); });
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->chargeButton) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: // a quick second press is still a press
            // A box opened while the button is down would take its release, and the gauge
            // would grow on and on: boxes wait until every button is up.
            ErrorBox::setHeld(true);
            ErrorBox::guarded([this] { m_game.pressCharge(); });
            break;
        case QEvent::MouseButtonRelease:
            ErrorBox::guarded([this] { m_game.releaseCharge(); });
            if (static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton)
                ErrorBox::setHeld(false);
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

void MainWindow::closeOnRequest() {
    // A frame close is refused while a modal window is open; each closes in turn, the last one
    // opened first.
    while (QWidget* modal = QApplication::activeModalWidget())
        if (!modal->close())
            break;
    close();
}

void MainWindow::start() {
    // A record that cannot be read is reported; the game starts all the same.
    std::optional<qint32> best;
    ErrorBox::guarded([&best] { best = BestFile::load(BestFile::kFileName); });
    m_game.start(best);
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
        return ui->thrower;
    case Actor::Target:
        return ui->target;
    case Actor::Ball:
        break;
    }
    return ui->ball;
}

IntervalTimer* MainWindow::timer(GameTimer timer) const {
    switch (timer) {
    case GameTimer::Walk:
        return m_walkTimer;
    case GameTimer::Gauge:
        return m_gaugeTimer;
    case GameTimer::Throw:
        return m_throwTimer;
    case GameTimer::Flight:
        return m_flightTimer;
    case GameTimer::Judge:
        break;
    }
    return m_judgeTimer;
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
    ui->gauge->setGeometry(ui->gauge->x(), top, ui->gauge->width(), height);
}

void MainWindow::setLabel(GameLabel label, const QString& text) {
    (label == GameLabel::Streak ? ui->streakLabel : ui->bestLabel)->setCaption(text);
}

void MainWindow::setRetryVisible(bool visible) {
    ui->retryButton->setVisible(visible);
}

void MainWindow::setTimerEnabled(GameTimer which, bool enabled) {
    timer(which)->setEnabled(enabled);
}

void MainWindow::saveBest(qint32 best) {
    BestFile::save(BestFile::kFileName, best);
}
