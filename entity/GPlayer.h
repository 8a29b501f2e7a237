// GPlayer.h -- the entity the keyboard steers; it drives the frame timer and animates only while moving.
#ifndef WENDRAKE_ENTITY_GPLAYER_H
#define WENDRAKE_ENTITY_GPLAYER_H

#include "entity/GEntity.h"
#include "world/GWorldLayout.h"

// A plain entity (no flags, collision box = whole frame) that ticks the frame
// timer at the start of its update and walks its 8-frame cycle only while it
// has any speed.
class GPlayer : public GEntity {
public:
    static constexpr int WalkFrames = GWorldLayout::SheetColumns;  // frames in the walk cycle: a row of the sheet

    GPlayer();
    ~GPlayer() override;

    bool Load(const char* file, int width, int height, int frameCount) override;
    void Update() override;
    void Render(SDL_Surface* display) override;
    void Cleanup() override;
    void Animate() override;
    bool Collide(GEntity* other) override;
};

#endif
