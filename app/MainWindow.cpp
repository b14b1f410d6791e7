#include "app/MainWindow.h"

#include "ui_MainWindow.h"

#include "dialogs/AboutDialog.h"
#include "dialogs/ReadmeDialog.h"
#include "game/BestFile.h"
#include "placement/KSavePos.h"
#include "platform/ErrorBox.h"
#include "platform/Sprite.h"
#include "platform/IntervalTimer.h"
#include "platform/ConfirmBox.h"
#include "platform/ScreenCentre.h"

#include <QEvent>
#include <QShowEvent>

namespace {

// The playfield under the menu bar, in the pixels the game's rules work in.
constexpr QSize kPlayfieldSize{550, 313};

// Walk: the target turns when it passes these edges, moving 10 pixels a tick.
constexpr int kWalkTurnLeft = 10;
constexpr int kWalkTurnRight = 200;
constexpr int kWalkStep = 10;
constexpr qint32 kWalkLeft = 1;
constexpr qint32 kWalkRight = 0;

// The gauge grows upwards from its resting place, 10 pixels a tick.
constexpr int kGaugeStep = 10;
constexpr int kGaugeRestTop = 296;
constexpr int kGaugeRestHeight = 1;

// Where the ball rests in the thrower's hand, and where the target stands.
constexpr int kBallRestLeft = 504;
constexpr int kBallRestTop = 200;
constexpr int kTargetTop = 200;

// The ball's flight: 3 × power pixels left per tick, 5t² − 30t down.
constexpr int kFlightPullPerPower = 3;

// Judge: the ball hits when it is down at the target's top, within this reach of its left edge.
constexpr int kHitReachLeft = 10;
constexpr int kHitReachRight = 53;
constexpr int kKnockBack = 40;
// The wall spans 264..305 and catches the ball from 10 pixels below its top; the ground strip's
// top edge is 296.
constexpr int kWallLeft = 264;
constexpr int kWallRight = 305;
constexpr int kWallTop = 122;
constexpr int kGroundTop = 296;

const QString kStreakSuffix = QStringLiteral("回連続殺し");
const QString kBestPrefix = QStringLiteral("過去最高");
const QString kBestSuffix = QStringLiteral("回");

int Left(const QWidget* w) {
    return w->x();
}
int Top(const QWidget* w) {
    return w->y();
}
void SetLeft(QWidget* w, int left) {
    w->move(left, w->y());
}
void SetTop(QWidget* w, int top) {
    w->move(w->x(), top);
}
void SetHeight(QWidget* w, int height) {
    w->resize(w->width(), height);
}

} // namespace

MainWindow::MainWindow(VirtualClock* clock, QWidget* parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::MainWindow>()),
      walkTimer(new IntervalTimer(200, true, this, clock)),
      gaugeTimer(new IntervalTimer(1, false, this, clock)),
      throwTimer(new IntervalTimer(300, false, this, clock)),
      flightTimer(new IntervalTimer(100, false, this, clock)),
      judgeTimer(new IntervalTimer(1, true, this, clock)), m_placement(new TKSavePosIni(this)) {
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    resize(kPlayfieldSize.width(), ui->menuBar->sizeHint().height() + kPlayfieldSize.height());

    connectTimer(walkTimer, &MainWindow::walk);
    connectTimer(gaugeTimer, &MainWindow::growGauge);
    connectTimer(throwTimer, &MainWindow::nextThrowFrame);
    connectTimer(flightTimer, &MainWindow::moveBall);
    connectTimer(judgeTimer, &MainWindow::judge);
    // Raw mouse events, so that any mouse button charges and the keyboard does not.
    ui->chargeButton->installEventFilter(this);
    connect(ui->retryButton, &QPushButton::clicked, this,
            [this] { ErrorBox::guarded([this] { newAttempt(); }); });
    connect(ui->resetBestAction, &QAction::triggered, this,
            [this] { ErrorBox::guarded([this] { resetBest(); }); });
    connect(ui->readmeAction, &QAction::triggered, this,
            [this] { ErrorBox::guarded([this] { showReadme(); }); });
    connect(ui->aboutAction, &QAction::triggered, this,
            [this] { ErrorBox::guarded([this] { showAbout(); }); });
    m_placement->setObjectName(QStringLiteral("m_placement"));
    m_placement->SetResumeIconic(false);
    m_placement->SetSaveBounds(true);
    // The form is set up: the saved size and state apply before it is first shown.
    m_placement->Loaded();

    start();
}

// The window goes before the components, so that m_placement still sees it go and saves the
// placement; left to Qt, the components would be freed first.
MainWindow::~MainWindow() {
    destroy();
}

void MainWindow::connectTimer(IntervalTimer* timer, void (MainWindow::*handler)()) {
    connect(timer, &IntervalTimer::tick, this,
            [this, handler] { ErrorBox::guarded([this, handler] { (this->*handler)(); }); });
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->chargeButton) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: // a quick second press is still a press
            ErrorBox::guarded([this] { pressCharge(); });
            break;
        case QEvent::MouseButtonRelease:
            ErrorBox::guarded([this] { releaseCharge(); });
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

// --- Creation, the new attempt and the best record -----------------------------------------

void MainWindow::start() {
    // A best record that cannot be read is reported; the game starts all the same.
    ErrorBox::guarded([this] { loadBest(); });
    m_walkDirection = kWalkLeft;
    m_charged = 0;
    m_throwFrame = 0;
    m_flightTick = 0;
    m_power = 0;
}

void MainWindow::newAttempt() {
    walkTimer->setEnabled(true);
    gaugeTimer->setEnabled(false);
    throwTimer->setEnabled(false);
    flightTimer->setEnabled(false);
    judgeTimer->setEnabled(true);
    loadPose(ui->thrower, QStringLiteral("Nage1.bmp"));
    loadPose(ui->target, QStringLiteral("Oyaji.bmp"));
    SetTop(ui->target, kTargetTop);
    SetLeft(ui->ball, kBallRestLeft);
    SetTop(ui->ball, kBallRestTop);
    ui->ball->setVisible(false);
    SetTop(ui->gauge, kGaugeRestTop);
    SetHeight(ui->gauge, kGaugeRestHeight);
    m_power = 0;
    m_walkDirection = kWalkLeft;
    m_charged = 0;
    m_throwFrame = 0;
    m_flightTick = 0;
    ui->retryButton->setVisible(false);
}

void MainWindow::resetBest() {
    if (!ConfirmBox::ask(this, QStringLiteral("本当に初期化しますか？")))
        return;
    m_best = 0;
    showBest();
    saveBest();
}

void MainWindow::loadBest() {
    // m_best changes only once a whole record has been read.
    m_best = BestFile::load(BestFile::kFileName);
    showBest();
}

void MainWindow::saveBest() {
    BestFile::save(BestFile::kFileName, m_best);
}

void MainWindow::showBest() {
    ui->bestLabel->setCaption(kBestPrefix + QString::number(m_best) + kBestSuffix);
}

void MainWindow::loadPose(Sprite* sprite, const QString& fileName) {
    try {
        sprite->loadFromFile(fileName);
    } catch (const Failure& e) {
        ErrorBox::report(e.message());
    }
}

// --- Walk, charge, throw and flight --------------------------------------------------------

void MainWindow::walk() {
    QWidget* target = ui->target;
    if (Left(target) < kWalkTurnLeft && m_walkDirection == kWalkLeft)
        m_walkDirection = kWalkRight;
    if (Left(target) > kWalkTurnRight && m_walkDirection == kWalkRight)
        m_walkDirection = kWalkLeft;
    if (m_walkDirection == kWalkRight)
        SetLeft(target, Left(target) + kWalkStep);
    if (m_walkDirection == kWalkLeft)
        SetLeft(target, Left(target) - kWalkStep);
}

void MainWindow::pressCharge() {
    if (m_charged != 0)
        return;
    m_charged = 1;
    gaugeTimer->setEnabled(true);
    loadPose(ui->thrower, QStringLiteral("Tame.bmp"));
}

void MainWindow::growGauge() {
    SetTop(ui->gauge, Top(ui->gauge) - kGaugeStep);
    SetHeight(ui->gauge, ui->gauge->height() + kGaugeStep);
    m_power = m_power + 1;
}

void MainWindow::releaseCharge() {
    if (m_charged == 1) {
        gaugeTimer->setEnabled(false);
        throwTimer->setEnabled(true);
    }
}

void MainWindow::nextThrowFrame() {
    m_throwFrame = m_throwFrame + 1;
    switch (m_throwFrame) {
    case 1:
        loadPose(ui->thrower, QStringLiteral("Nage1.bmp"));
        break;
    case 2:
        loadPose(ui->thrower, QStringLiteral("Nage2.bmp"));
        break;
    case 3:
        loadPose(ui->thrower, QStringLiteral("Nage3.bmp"));
        ui->ball->setVisible(true);
        flightTimer->setEnabled(true);
        break;
    case 4:
        throwTimer->setEnabled(false);
        break;
    default:
        break;
    }
}

void MainWindow::moveBall() {
    m_flightTick = m_flightTick + 1;
    const qint32 t = m_flightTick;
    SetTop(ui->ball, Top(ui->ball) + 5 * t * t - 30 * t);
    SetLeft(ui->ball, Left(ui->ball) - kFlightPullPerPower * m_power);
}

// --- Judging and scoring -------------------------------------------------------------------

void MainWindow::judge() {
    const QWidget* ball = ui->ball;
    QWidget* target = ui->target;

    if (Left(ball) <= Left(target) + kHitReachRight && Left(ball) >= Left(target) - kHitReachLeft &&
        Top(ball) >= Top(target)) {
        judgeTimer->setEnabled(false);
        walkTimer->setEnabled(false);
        flightTimer->setEnabled(false);
        SetLeft(target, Left(target) - kKnockBack);
        loadPose(ui->target, QStringLiteral("Die.bmp"));
        loadPose(ui->thrower, QStringLiteral("Seiko.bmp"));
        ui->retryButton->setVisible(true);
        m_streak = m_streak + 1;
    }
    // Both misses end the attempt the same way; they are tested after the hit, so a ball that
    // meets the target on the ground still counts as a miss.
    const auto miss = [this] {
        judgeTimer->setEnabled(false);
        walkTimer->setEnabled(false);
        flightTimer->setEnabled(false);
        ui->retryButton->setVisible(true);
        loadPose(ui->target, QStringLiteral("Oyaji.bmp"));
        loadPose(ui->thrower, QStringLiteral("Sippai.bmp"));
        m_streak = 0;
    };
    if (Left(ball) <= kWallRight && Left(ball) >= kWallLeft && Top(ball) >= kWallTop)
        miss();
    if (Top(ball) >= kGroundTop)
        miss();

    if (m_streak > m_best) {
        m_best = m_streak;
        saveBest();
        showBest();
    }
    ui->streakLabel->setCaption(QString::number(m_streak) + kStreakSuffix);
}

// --- Help menu -----------------------------------------------------------------------------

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
