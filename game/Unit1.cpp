#include "game/Unit1.h"

#include "ui_Unit1.h"

#include "dialogs/Unit2.h"
#include "dialogs/Unit3.h"
#include "game/BestFile.h"
#include "placement/KSavePos.h"
#include "platform/ErrorBox.h"
#include "platform/Image.h"
#include "platform/IntervalTimer.h"
#include "platform/MessageBoxes.h"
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

TForm1::TForm1(VirtualClock* clock, QWidget* parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::TForm1>()),
      Timer1(new IntervalTimer(200, true, this, clock)),
      Timer2(new IntervalTimer(1, false, this, clock)),
      Timer3(new IntervalTimer(300, false, this, clock)),
      Timer4(new IntervalTimer(100, false, this, clock)),
      Timer5(new IntervalTimer(1, true, this, clock)), KSavePosIni1(new TKSavePosIni(this)) {
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    resize(kPlayfieldSize.width(), ui->MainMenu1->sizeHint().height() + kPlayfieldSize.height());

    connectTimer(Timer1, &TForm1::Timer1Timer);
    connectTimer(Timer2, &TForm1::Timer2Timer);
    connectTimer(Timer3, &TForm1::Timer3Timer);
    connectTimer(Timer4, &TForm1::Timer4Timer);
    connectTimer(Timer5, &TForm1::Timer5Timer);
    // Raw mouse events, so that any mouse button charges and the keyboard does not.
    ui->Button1->installEventFilter(this);
    connect(ui->Button2, &QPushButton::clicked, this,
            [this] { ErrorBox::guarded([this] { Button2Click(); }); });
    connect(ui->N1, &QAction::triggered, this,
            [this] { ErrorBox::guarded([this] { N1Click(); }); });
    connect(ui->ReadmeR1, &QAction::triggered, this,
            [this] { ErrorBox::guarded([this] { ReadmeR1Click(); }); });
    connect(ui->About1, &QAction::triggered, this,
            [this] { ErrorBox::guarded([this] { About1Click(); }); });
    KSavePosIni1->setObjectName(QStringLiteral("KSavePosIni1"));
    KSavePosIni1->SetResumeIconic(false);
    KSavePosIni1->SetSaveBounds(true);
    // The form is set up: the saved size and state apply before it is first shown.
    KSavePosIni1->Loaded();

    FormCreate();
}

// The window goes before the components, so that KSavePosIni1 still sees it go and saves the
// placement; left to Qt, the components would be freed first.
TForm1::~TForm1() {
    destroy();
}

void TForm1::connectTimer(IntervalTimer* timer, void (TForm1::*handler)()) {
    connect(timer, &IntervalTimer::tick, this,
            [this, handler] { ErrorBox::guarded([this, handler] { (this->*handler)(); }); });
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->Button1) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: // a quick second press is still a press
            ErrorBox::guarded([this] { Button1MouseDown(); });
            break;
        case QEvent::MouseButtonRelease:
            ErrorBox::guarded([this] { Button1MouseUp(); });
            break;
        default:
            break;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (m_shownOnce || event->spontaneous())
        return;
    m_shownOnce = true;
    // Centred from the outer size, once; later showings keep wherever the player put it.
    centreOnScreen(*this);
}

// --- Creation, the new attempt and the best record -----------------------------------------

void TForm1::FormCreate() {
    // A best record that cannot be read is reported; the game starts all the same.
    ErrorBox::guarded([this] { Load(); });
    FWalkDir = kWalkLeft;
    FCharging = 0;
    FThrowFrame = 0;
    FFlightTick = 0;
    FPower = 0;
}

void TForm1::Button2Click() {
    Timer1->setEnabled(true);
    Timer2->setEnabled(false);
    Timer3->setEnabled(false);
    Timer4->setEnabled(false);
    Timer5->setEnabled(true);
    LoadPose(ui->Image1, QStringLiteral("Nage1.bmp"));
    LoadPose(ui->Image2, QStringLiteral("Oyaji.bmp"));
    SetTop(ui->Image2, kTargetTop);
    SetLeft(ui->Image3, kBallRestLeft);
    SetTop(ui->Image3, kBallRestTop);
    ui->Image3->setVisible(false);
    SetTop(ui->Panel3, kGaugeRestTop);
    SetHeight(ui->Panel3, kGaugeRestHeight);
    FPower = 0;
    FWalkDir = kWalkLeft;
    FCharging = 0;
    FThrowFrame = 0;
    FFlightTick = 0;
    ui->Button2->setVisible(false);
}

void TForm1::N1Click() {
    if (!MessageBoxes::confirm(this, QStringLiteral("本当に初期化しますか？")))
        return;
    FBest = 0;
    ShowBest();
    Save();
}

void TForm1::Load() {
    // FBest changes only once a whole record has been read.
    FBest = BestFile::load(BestFile::kFileName);
    ShowBest();
}

void TForm1::Save() {
    BestFile::save(BestFile::kFileName, FBest);
}

void TForm1::ShowBest() {
    ui->Label2->setCaption(kBestPrefix + QString::number(FBest) + kBestSuffix);
}

void TForm1::LoadPose(TImage* sprite, const QString& fileName) {
    try {
        sprite->loadFromFile(fileName);
    } catch (const EFailure& e) {
        ErrorBox::report(e.message());
    }
}

// --- Walk, charge, throw and flight --------------------------------------------------------

void TForm1::Timer1Timer() {
    QWidget* target = ui->Image2;
    if (Left(target) < kWalkTurnLeft && FWalkDir == kWalkLeft)
        FWalkDir = kWalkRight;
    if (Left(target) > kWalkTurnRight && FWalkDir == kWalkRight)
        FWalkDir = kWalkLeft;
    if (FWalkDir == kWalkRight)
        SetLeft(target, Left(target) + kWalkStep);
    if (FWalkDir == kWalkLeft)
        SetLeft(target, Left(target) - kWalkStep);
}

void TForm1::Button1MouseDown() {
    if (FCharging != 0)
        return;
    FCharging = 1;
    Timer2->setEnabled(true);
    LoadPose(ui->Image1, QStringLiteral("Tame.bmp"));
}

void TForm1::Timer2Timer() {
    SetTop(ui->Panel3, Top(ui->Panel3) - kGaugeStep);
    SetHeight(ui->Panel3, ui->Panel3->height() + kGaugeStep);
    FPower = FPower + 1;
}

void TForm1::Button1MouseUp() {
    if (FCharging == 1) {
        Timer2->setEnabled(false);
        Timer3->setEnabled(true);
    }
}

void TForm1::Timer3Timer() {
    FThrowFrame = FThrowFrame + 1;
    switch (FThrowFrame) {
    case 1:
        LoadPose(ui->Image1, QStringLiteral("Nage1.bmp"));
        break;
    case 2:
        LoadPose(ui->Image1, QStringLiteral("Nage2.bmp"));
        break;
    case 3:
        LoadPose(ui->Image1, QStringLiteral("Nage3.bmp"));
        ui->Image3->setVisible(true);
        Timer4->setEnabled(true);
        break;
    case 4:
        Timer3->setEnabled(false);
        break;
    default:
        break;
    }
}

void TForm1::Timer4Timer() {
    FFlightTick = FFlightTick + 1;
    const qint32 t = FFlightTick;
    SetTop(ui->Image3, Top(ui->Image3) + 5 * t * t - 30 * t);
    SetLeft(ui->Image3, Left(ui->Image3) - kFlightPullPerPower * FPower);
}

// --- Judging and scoring -------------------------------------------------------------------

void TForm1::Timer5Timer() {
    const QWidget* ball = ui->Image3;
    QWidget* target = ui->Image2;

    if (Left(ball) <= Left(target) + kHitReachRight && Left(ball) >= Left(target) - kHitReachLeft &&
        Top(ball) >= Top(target)) {
        Timer5->setEnabled(false);
        Timer1->setEnabled(false);
        Timer4->setEnabled(false);
        SetLeft(target, Left(target) - kKnockBack);
        LoadPose(ui->Image2, QStringLiteral("Die.bmp"));
        LoadPose(ui->Image1, QStringLiteral("Seiko.bmp"));
        ui->Button2->setVisible(true);
        FStreak = FStreak + 1;
    }
    // Both misses end the attempt the same way; they are tested after the hit, so a ball that
    // meets the target on the ground still counts as a miss.
    const auto miss = [this] {
        Timer5->setEnabled(false);
        Timer1->setEnabled(false);
        Timer4->setEnabled(false);
        ui->Button2->setVisible(true);
        LoadPose(ui->Image2, QStringLiteral("Oyaji.bmp"));
        LoadPose(ui->Image1, QStringLiteral("Sippai.bmp"));
        FStreak = 0;
    };
    if (Left(ball) <= kWallRight && Left(ball) >= kWallLeft && Top(ball) >= kWallTop)
        miss();
    if (Top(ball) >= kGroundTop)
        miss();

    if (FStreak > FBest) {
        FBest = FStreak;
        Save();
        ShowBest();
    }
    ui->Label1->setCaption(QString::number(FStreak) + kStreakSuffix);
}

// --- Help menu -----------------------------------------------------------------------------

void TForm1::ReadmeR1Click() {
    // A fresh viewer each time, so the Readme is read afresh; it goes when the scope ends, also
    // when showing it throws.
    TOKBottomDlg1 viewer(this);
    viewer.exec();
}

void TForm1::About1Click() {
    TAboutBox box(this);
    box.exec();
}
