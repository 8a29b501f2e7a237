// GCamera.cpp -- the camera's readers and setters.
#include "view/GCamera.h"

#include "world/GArea.h"

GCamera theCamera __attribute__((init_priority(1002)));

GCamera::GCamera() : X(0), Y(0), TargetX(nullptr), TargetY(nullptr), TargetMode(0) {}

float GCamera::OffsetX() {
    return (TargetX != nullptr && TargetMode == Centred) ? static_cast<float>(CentreX) : 0.0f;
}

float GCamera::OffsetY() {
    return (TargetY != nullptr && TargetMode == Centred) ? static_cast<float>(CentreY) : 0.0f;
}

float GCamera::GetRawX() {
    return TargetX != nullptr ? *TargetX : X;
}

float GCamera::GetRawY() {
    return TargetY != nullptr ? *TargetY : Y;
}

float GCamera::GetX() {
    if (TargetX == nullptr) return X;
    return TargetMode == Centred ? *TargetX - CentreX : *TargetX;
}

float GCamera::GetY() {
    if (TargetY == nullptr) return Y;
    return TargetMode == Centred ? *TargetY - CentreY : *TargetY;
}

void GCamera::SetPos(int x, int y) {
    X = static_cast<float>(x);
    Y = static_cast<float>(y);
}

void GCamera::SetTarget(float* px, float* py) {
    TargetX = px;
    TargetY = py;
}

void GCamera::FollowX(float* px) {
    TargetX = px;
    TargetY = &Y;
}

void GCamera::FollowY(float* py) {
    TargetX = &X;
    TargetY = py;
}

void GCamera::Hold() {
    TargetX = &X;
    TargetY = &Y;
}

int GCamera::MaxViewX() { return theArea.GetSize() * MapPixels - GDisplay::Width; }
int GCamera::MaxViewY() { return theArea.GetSize() * MapPixels - GDisplay::Height; }

void GCamera::PinTopLeft() { SetPos(0, 0); }
void GCamera::PinBottomRight() { SetPos(MaxViewX(), MaxViewY()); }
void GCamera::PinBottomLeft() { SetPos(0, MaxViewY()); }
void GCamera::PinTopRight() { SetPos(MaxViewX(), 0); }
