// GCamera.h -- which part of the world the 640 x 480 display shows.
#ifndef WENDRAKE_VIEW_GCAMERA_H
#define WENDRAKE_VIEW_GCAMERA_H

#include "platform/GDisplay.h"

// The camera either stands at its own position or follows two float variables
// (normally an entity's X and Y). What it follows, or its own position, is the
// raw view origin; in centred mode (TargetMode Centred) each followed axis also gets
// a centring offset of half the display (320, 240).
//
// Coordinate rule of the whole game: world pixel GetRawX() + sx is shown at
// screen column sx, and an entity's sprite is at world X + OffsetX().
class GCamera {
public:
    // The view fills the display (GDisplay, pixels); the centring offsets
    // are half of it, pixels.
    static constexpr int CentreX = GDisplay::Width / 2;
    static constexpr int CentreY = GDisplay::Height / 2;
    // The TargetMode that centres the view on what the camera follows.
    static constexpr int Centred = 1;

    // The largest view origin that keeps the whole display inside theArea,
    // world pixels: Size x 640 - 640 and Size x 640 - 480, from the area's
    // size at every call (negative for an area without maps).
    static int MaxViewX();
    static int MaxViewY();

    GCamera();

    float OffsetX();  // 320 when following on x in Centred mode, else 0
    float OffsetY();  // 240 when following on y in Centred mode, else 0
    float GetRawX();  // the followed value, or X
    float GetRawY();
    float GetX();  // GetRawX() - OffsetX()
    float GetY();  // GetRawY() - OffsetY()

    void SetPos(int x, int y);  // own position, world pixels
    void SetTarget(float* px, float* py);
    void FollowX(float* px);  // follow px, hold own Y
    void FollowY(float* py);  // hold own X, follow py
    void Hold();              // follow own X and Y
    // Pin to a corner of the world: 0 or MaxViewX() / MaxViewY() on each axis.
    void PinTopLeft();
    void PinBottomRight();
    void PinBottomLeft();
    void PinTopRight();

    float X, Y;      ///< own position, world pixels
    float* TargetX;  ///< followed x, or null
    float* TargetY;  ///< followed y, or null
    int TargetMode;  ///< Centred, or any other value for plain
};

// The one camera: set to centred mode by the application's Init and aimed
// every frame by the entities' area-bounding step.
extern GCamera theCamera;

#endif
