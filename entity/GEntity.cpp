// GEntity.cpp -- entity loading, drawing, animation, motion, collision and camera aiming.
#include "entity/GEntity.h"

#include "entity/GEntityCol.h"
#include "platform/GSurface.h"
#include "view/GCamera.h"
#include "view/GFrameTimer.h"
#include "world/GArea.h"

std::vector<GEntity*> theEntities __attribute__((init_priority(1003)));

GEntity::GEntity()
    : Image(nullptr), X(0), Y(0), Width(0), Height(0),
      MoveLeft(false), MoveRight(false), MoveUp(false), MoveDown(false),
      Dead(false), Flags(0), SpeedX(0), SpeedY(0), AccelX(0), AccelY(0),
      MaxSpeedX(9.0f), MaxSpeedY(9.0f), SpriteRow(0), SpriteColumn(0),
      BoxOffsetX(0), BoxOffsetY(0), BoxTrimW(0), BoxTrimH(0) {}

GEntity::~GEntity() {}

// ---- drawing and animation ----

bool GEntity::Load(const char* file, int width, int height, int frameCount) {
    SDL_Surface* Loaded = GSurface::LoadImage(file);
    if (Loaded == nullptr) return false;
    // Deliberate: a sheet loaded earlier is not released; each entity loads once.
    Image = Loaded;
    GSurface::MakeTransparent(Image, 0, 0, 0);
    Width = width;
    Height = height;
    Anim.FrameCount = frameCount;
    return true;
}

void GEntity::Render(SDL_Surface* display) {
    if (Image == nullptr || display == nullptr) return;
    // Screen position: the difference in double precision, truncated. With the
    // camera centred this is (320, 240), or one less on an axis where rounding
    // leaves the difference just below the whole number.
    const int ScreenX = static_cast<int>(static_cast<double>(X) - static_cast<double>(theCamera.GetX()));
    const int ScreenY = static_cast<int>(static_cast<double>(Y) - static_cast<double>(theCamera.GetY()));
    GSurface::DrawPart(display, Image, ScreenX, ScreenY, (Anim.GetFrame() + SpriteColumn) * Width,
                       SpriteRow * Height, Width, Height);
}

void GEntity::Cleanup() {
    if (Image != nullptr) SDL_FreeSurface(Image);
    Image = nullptr;
}

// A vertical flag decides the row over a horizontal one; left beats right and
// up beats down. With no flag set the row stays as it was.
void GEntity::Animate() {
    if (MoveLeft) {
        SpriteRow = 1;
    } else if (MoveRight) {
        SpriteRow = 2;
    }
    if (MoveUp) {
        SpriteRow = 3;
    } else if (MoveDown) {
        SpriteRow = 0;
    }
    Anim.Step();
}

bool GEntity::Collide(GEntity*) {
    return false;
}

// ---- motion ----

// Accelerations are only ever overwritten: while any flag is held, an axis
// whose own flags are clear keeps its last acceleration. Deliberate.
void GEntity::Update() {
    if (!MoveLeft && !MoveRight && !MoveUp && !MoveDown) Brake();

    if (MoveLeft) AccelX = -0.5f;
    if (MoveRight) AccelX = 0.5f;  // right overrides left
    if (MoveUp) AccelY = -0.5f;
    if (MoveDown) AccelY = 0.5f;  // down overrides up

    if (Flags & FlagGravity) AccelY = 0.75f;

    SpeedX += AccelX * theFrameTimer.GetSpeedFactor();
    SpeedY += AccelY * theFrameTimer.GetSpeedFactor();

    if (SpeedX > MaxSpeedX) SpeedX = MaxSpeedX;
    if (SpeedX < -MaxSpeedX) SpeedX = -MaxSpeedX;
    if (SpeedY > MaxSpeedY) SpeedY = MaxSpeedY;
    if (SpeedY < -MaxSpeedY) SpeedY = -MaxSpeedY;

    Animate();
    MoveBy(SpeedX, SpeedY);
    KeepCameraInArea();
}

// Braking (1 per 1/32 s^2) is twice steering's 0.5; below 2 in magnitude a
// speed stops at once.
void GEntity::Brake() {
    if (SpeedX > 0) AccelX = -1.0f;
    if (SpeedX < 0) AccelX = 1.0f;
    if (SpeedY > 0) AccelY = -1.0f;
    if (SpeedY < 0) AccelY = 1.0f;

    if (SpeedX > -2.0f && SpeedX < 2.0f) {
        AccelX = 0;
        SpeedX = 0;
    }
    if (SpeedY > -2.0f && SpeedY < 2.0f) {
        AccelY = 0;
        SpeedY = 0;
    }
}

namespace {
// The world pixel (truncated toward zero) of a view-origin coordinate plus a
// camera offset. The sum is taken in double, where it is exact, so that it
// never rounds across a whole pixel as a float sum can.
int WorldPixel(float offset, float viewOrigin) {
    return static_cast<int>(static_cast<double>(offset) + static_cast<double>(viewOrigin));
}
}  // namespace

// Steps are always a whole speed factor long, so an axis moves about as many
// steps as its speed's magnitude rounded up. The remaining distance is kept in
// single precision and the steps in double, as the game always has: a
// whole-number speed can leave a remainder of a few millionths and take one
// step more. A refused step does not end the walk, and both axes are tested on
// every pass, also an axis whose step is 0 (which is how it slides).
void GEntity::MoveBy(float moveX, float moveY) {
    if (moveX == 0 && moveY == 0) return;

    moveX = moveX * theFrameTimer.GetSpeedFactor();
    moveY = moveY * theFrameTimer.GetSpeedFactor();

    double StepX = 0;
    double StepY = 0;
    if (moveX != 0) StepX = moveX >= 0 ? theFrameTimer.GetSpeedFactor() : -theFrameTimer.GetSpeedFactor();
    if (moveY != 0) StepY = moveY >= 0 ? theFrameTimer.GetSpeedFactor() : -theFrameTimer.GetSpeedFactor();

    while (true) {
        // Candidate positions are world pixels: view-origin X plus the camera's
        // offsets, read afresh for every test. Each test is made at exactly
        // the position that would then be stored: the step is added in double
        // and rounded to the entity's float first. (Testing the double sum and
        // storing its float could round the stored position up across a whole
        // pixel, one pixel further than was tested, and into a wall.)
        const float NextX = static_cast<float>(X + StepX);
        if (Flags & FlagPassThrough) {
            const float NextY = static_cast<float>(Y + StepY);
            CanOccupy(WorldPixel(theCamera.OffsetX(), NextX), WorldPixel(theCamera.OffsetY(), NextY));
            X = NextX;
            Y = NextY;
        } else {
            if (CanOccupy(WorldPixel(theCamera.OffsetX(), NextX), WorldPixel(theCamera.OffsetY(), Y))) {
                X = NextX;
            } else {
                SpeedX = 0;
            }
            const float NextY = static_cast<float>(Y + StepY);
            if (CanOccupy(WorldPixel(theCamera.OffsetX(), X), WorldPixel(theCamera.OffsetY(), NextY))) {
                Y = NextY;
            } else {
                SpeedY = 0;
            }
        }

        moveX = static_cast<float>(moveX - StepX);
        moveY = static_cast<float>(moveY - StepY);

        if ((StepX > 0 && moveX <= 0) || (StepX < 0 && moveX >= 0)) StepX = 0;
        if ((StepY > 0 && moveY <= 0) || (StepY < 0 && moveY >= 0)) StepY = 0;

        if (moveX == 0) StepX = 0;
        if (moveY == 0) StepY = 0;

        if ((moveX == 0 && moveY == 0) || (StepX == 0 && StepY == 0)) break;
    }
}

GEntity::TileSpan GEntity::BoxTiles(int newX, int newY) const {
    const int Left = newX + BoxOffsetX;
    const int Top = newY + BoxOffsetY;
    const int Right = Left + Width - BoxTrimW - 1;
    const int Bottom = Top + Height - BoxTrimH - 1;
    // Truncating toward zero like every coordinate division.
    return TileSpan{Left / TileSize, Top / TileSize, Right / TileSize, Bottom / TileSize};
}

// No early exit, on purpose: every tile is looked at.
bool GEntity::TilesAllow(GArea& area, int newX, int newY) {
    const TileSpan Span = BoxTiles(newX, newY);
    bool Result = true;
    for (int Row = Span.FirstRow; Row <= Span.LastRow; Row++) {
        for (int Col = Span.FirstCol; Col <= Span.LastCol; Col++) {
            if (!TileAllows(area.GetTile(Col * TileSize, Row * TileSize))) Result = false;
        }
    }
    return Result;
}

// No early exit, on purpose: every entity is tested, so that every entity
// touched gets its contact record.
bool GEntity::CanOccupy(int newX, int newY) {
    bool Result = TilesAllow(theArea, newX, newY);
    if (!(Flags & FlagTilesOnly)) {
        for (size_t I = 0; I < theEntities.size(); I++) {
            if (!EntityAllows(theEntities[I], newX, newY)) Result = false;
        }
    }
    return Result;
}

// Positions outside the world are not walls: where no tile is found, the way is free.
bool GEntity::TileAllows(GTile* tile) {
    if (tile == nullptr) return true;
    return !tile->Blocks();
}

// Deliberate: the rectangle handed to Overlaps is one pixel narrower and
// shorter than the mover's box, and only a Flags value of exactly
// FlagTilesOnly exempts the other entity.
bool GEntity::EntityAllows(GEntity* other, int newX, int newY) {
    if (other == this || other == nullptr || other->Dead || other->Flags == FlagTilesOnly) return true;
    if (!other->Overlaps(newX + BoxOffsetX, newY + BoxOffsetY, Width - BoxTrimW - 1,
                         Height - BoxTrimH - 1)) {
        return true;
    }
    GEntityCol EntityCol;
    EntityCol.Mover = this;
    EntityCol.Other = other;
    theContacts.push_back(EntityCol);
    return false;
}

// Deliberate: this entity is placed by its stored X, Y, without the camera
// offsets that a mover's candidate position includes.
bool GEntity::Overlaps(int x, int y, int w, int h) {
    const int Left1 = static_cast<int>(X) + BoxOffsetX;
    const int Top1 = static_cast<int>(Y) + BoxOffsetY;
    const int Right1 = Left1 + Width - 1 - BoxTrimW;
    const int Bottom1 = Top1 + Height - 1 - BoxTrimH;

    const int Left2 = x;
    const int Top2 = y;
    const int Right2 = x + w - 1;
    const int Bottom2 = y + h - 1;

    if (Bottom1 < Top2) return false;
    if (Top1 > Bottom2) return false;
    if (Right1 < Left2) return false;
    if (Left1 > Right2) return false;
    return true;
}

// ---- camera ----

// Follow this entity on each axis where it is inside the world's bounds and
// stand at the world's edge on each axis where it is not. The first case that
// applies is taken; the order matters at the corners (and for an area of size
// 0, where nothing is in range).
void GEntity::KeepCameraInArea() {
    const int MaxX = GCamera::MaxViewX();
    const int MaxY = GCamera::MaxViewY();
    const bool XInRange = X >= 0 && X <= MaxX;
    const bool YInRange = Y >= 0 && Y <= MaxY;

    if (XInRange && YInRange) {
        theCamera.SetTarget(&X, &Y);
    } else if (X > MaxX && Y < 0) {
        theCamera.PinTopRight();
        theCamera.Hold();
    } else if (X < 0 && Y > MaxY) {
        theCamera.PinBottomLeft();
        theCamera.Hold();
    } else if (X < 0 || Y < 0) {
        theCamera.PinTopLeft();
        if (X < 0 && Y < 0) theCamera.Hold();
        if (XInRange) theCamera.FollowX(&X);
        if (YInRange) theCamera.FollowY(&Y);
    } else {
        theCamera.PinBottomRight();
        if (X > MaxX && Y > MaxY) theCamera.Hold();
        if (XInRange) theCamera.FollowX(&X);
        if (YInRange) theCamera.FollowY(&Y);
    }
}
