// GEvent.h -- turns SDL 1.2 event records into calls of named, overridable handlers.
#ifndef WENDRAKE_PLATFORM_GEVENT_H
#define WENDRAKE_PLATFORM_GEVENT_H

#include <SDL.h>

// Base class for anything that receives SDL events: Dispatch() routes one event
// to exactly one handler (or none); every handler here is empty, and a subclass
// overrides only those it cares about. The 27 virtual operations (destructor,
// Dispatch, then the 25 handlers) keep the order they are declared in, which
// is part of the interface: subclasses override single operations of this
// table and the dispatcher calls into it, so add nothing between them and
// reorder nothing.
class GEvent {
public:
    GEvent();
    virtual ~GEvent();

    virtual void Dispatch(const SDL_Event* Event);

    virtual void InputFocusGained();
    virtual void InputFocusLost();
    virtual void KeyPressed(SDLKey sym, SDLMod mod, Uint16 unicode);
    virtual void KeyReleased(SDLKey sym, SDLMod mod, Uint16 unicode);
    virtual void MouseFocusGained();
    virtual void MouseFocusLost();
    // x, y: window pixels (the event's unsigned 16 bits); relX, relY: motion
    // since the last event, in pixels.
    virtual void MouseMoved(Uint16 x, Uint16 y, int relX, int relY,
                            bool left, bool right, bool middle);
    virtual void Reserved(int a, int b);  // never called
    // Mouse button handlers take the button event's window pixel position
    // (unsigned 16 bits, as SDL gives it).
    virtual void LeftButtonPressed(Uint16 x, Uint16 y);
    virtual void LeftButtonReleased(Uint16 x, Uint16 y);
    virtual void RightButtonPressed(Uint16 x, Uint16 y);
    virtual void RightButtonReleased(Uint16 x, Uint16 y);
    virtual void MiddleButtonPressed(Uint16 x, Uint16 y);
    virtual void MiddleButtonReleased(Uint16 x, Uint16 y);
    virtual void JoyAxisMoved(Uint8 which, Uint8 axis, Sint16 value);
    virtual void JoyButtonPressed(Uint8 which, Uint8 button);
    virtual void JoyButtonReleased(Uint8 which, Uint8 button);
    virtual void JoyHatMoved(Uint8 which, Uint8 hat, Uint8 value);
    virtual void JoyBallMoved(Uint8 which, Uint8 ball, Sint16 relX, Sint16 relY);
    virtual void AppMinimized();
    virtual void AppRestored();
    virtual void WindowResized(int w, int h);
    virtual void WindowExposed();
    virtual void QuitRequested();
    virtual void UserEvent(Uint8 type, int code, void* data1, void* data2);
};

#endif
