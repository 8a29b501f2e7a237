// GPlayer.cpp -- the player's overrides of the entity.
#include "entity/GPlayer.h"

#include "view/GFrameTimer.h"

GPlayer::GPlayer() {}

GPlayer::~GPlayer() {}

bool GPlayer::Load(const char* file, int width, int height, int frameCount) {
    return GEntity::Load(file, width, height, frameCount);
}

// Ticks the frame timer first, so the speed factor this update uses measures
// the time since the player's previous update; then the plain entity update.
void GPlayer::Update() {
    theFrameTimer.Tick();
    GEntity::Update();
}

void GPlayer::Render(SDL_Surface* display) {
    GEntity::Render(display);
}

void GPlayer::Cleanup() {
    GEntity::Cleanup();
}

// Extends the entity's Animate: walk while moving, and at rest let the next
// step return to frame 0, the standing pose of the facing row.
void GPlayer::Animate() {
    Anim.FrameCount = (SpeedX != 0 || SpeedY != 0) ? WalkFrames : 0;
    GEntity::Animate();
}

bool GPlayer::Collide(GEntity*) {
    return false;
}
