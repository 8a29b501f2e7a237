// GEntity.h -- anything that moves and is drawn over the world: sprite, motion, collision.
#ifndef WENDRAKE_ENTITY_GENTITY_H
#define WENDRAKE_ENTITY_GENTITY_H

#include <SDL.h>
#include <vector>

#include "entity/GAnimation.h"
#include "world/GTile.h"

class GArea;

// An entity's X and Y are view-origin coordinates: its sprite's top-left in
// world pixels is X + theCamera.OffsetX(), Y + theCamera.OffsetY() (320 and 240
// while the camera is centred on it). Speeds are pixels per 1/32 second. The
// seven virtual operations keep the order they are declared in (destructor,
// Load, Update, Render, Cleanup, Animate, Collide): subclasses such as
// GPlayer override single ones of this table and extend them by calling the
// base, so add nothing between them and reorder nothing.
class GEntity {
public:
    static constexpr int FlagGravity = 1;      // vertical acceleration forced to 0.75
    static constexpr int FlagPassThrough = 2;  // never blocked; still tested, still records contacts
    static constexpr int FlagTilesOnly = 4;    // own tests skip other entities

    GEntity();
    virtual ~GEntity();  // does not free Image

    // Load the sprite sheet (black transparent) and set the frame size in
    // pixels and the frame count. False, with nothing changed, on failure.
    virtual bool Load(const char* file, int width, int height, int frameCount);
    virtual void Update();  // one frame of motion
    virtual void Render(SDL_Surface* display);
    virtual void Cleanup();  // free the sprite sheet
    virtual void Animate();  // facing row, then a step
    // React to touching `other` (the frame's contact pass calls it for each
    // contact, this entity the one that moved); returning true has the pass
    // call other->Collide(this) too. The base entity does nothing and
    // returns false, so by default a touch only stops the mover.
    virtual bool Collide(GEntity* other);

    void Brake();
    // Walk a displacement (speeds, scaled here by the speed factor) in steps
    // of the speed factor, each tested against tiles and entities.
    void MoveBy(float moveX, float moveY);
    // May the frame's top-left stand at world pixel (newX, newY)? Records
    // contacts as a side effect.
    bool CanOccupy(int newX, int newY);
    // The tile half of CanOccupy, over any area: whether no tile under the
    // box at world pixel (newX, newY) blocks. The map tools test their own
    // areas with it.
    bool TilesAllow(GArea& area, int newX, int newY);
    // The tile columns and rows (inclusive) under the collision box with the
    // frame's top-left at world pixel (newX, newY): the tiles CanOccupy tests.
    struct TileSpan {
        int FirstCol, FirstRow, LastCol, LastRow;
    };
    TileSpan BoxTiles(int newX, int newY) const;
    bool TileAllows(GTile* tile);
    bool EntityAllows(GEntity* other, int newX, int newY);
    // Does this entity's collision box meet the rectangle (x, y, w, h)?
    bool Overlaps(int x, int y, int w, int h);
    // Aim theCamera at this entity, keeping the view inside the world.
    void KeepCameraInArea();

    GAnimation Anim;                             ///< the entity's animator
    SDL_Surface* Image;                          ///< sprite sheet; owned, freed by Cleanup
    float X, Y;                                  ///< view-origin coordinates, pixels
    int Width, Height;                           ///< one sprite frame, pixels
    bool MoveLeft, MoveRight, MoveUp, MoveDown;  ///< steering flags
    bool Dead;                                   ///< ignored by other entities' collision tests
    int Flags;                                   ///< FlagGravity | FlagPassThrough | FlagTilesOnly
    float SpeedX, SpeedY;                        ///< pixels per 1/32 s
    float AccelX, AccelY;                        ///< pixels per 1/32 s, per 1/32 s
    float MaxSpeedX, MaxSpeedY;                  ///< speed limits, pixels per 1/32 s
    int SpriteRow;                               ///< sheet row, the facing: 0 down, 1 left, 2 right, 3 up
    int SpriteColumn;                            ///< added to the animation frame
    int BoxOffsetX, BoxOffsetY;                  ///< collision box inset from the frame's top-left, pixels
    int BoxTrimW, BoxTrimH;                      ///< how much narrower and shorter the box is than the frame
};

// Every entity that updates and draws, in order; non-owning (the application
// appends its player). Loops go by index and skip null pointers.
extern std::vector<GEntity*> theEntities;

#endif
