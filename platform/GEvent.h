// GEvent.h -- turns SDL 1.2 event records into calls of named, overridable handlers.
#ifndef WENDRAKE_PLATFORM_GEVENT_H
#define WENDRAKE_PLATFORM_GEVENT_H

#include <SDL.h>

// Base class for anything that receives SDL events: Dispatch() routes one event
// to exactly one handler (or none); every handler here is empty, and a subclass
// overrides only those it cares about. The virtual slots are in a fixed order.
class GEvent {
public:
    GEvent();
    virtual ~GEvent();  // slot 0

    virtual void Dispatch(const SDL_Event* Event);  // slot 1

    virtual void InputFocusGained();                                   // slot 2
    virtual void InputFocusLost();                                     // slot 3
    virtual void KeyPressed(SDLKey sym, SDLMod mod, Uint16 unicode);   // slot 4
    virtual void KeyReleased(SDLKey sym, SDLMod mod, Uint16 unicode);  // slot 5
    virtual void MouseFocusGained();                                   // slot 6
    virtual void MouseFocusLost();                                     // slot 7
    // x, y: window pixels (the event's unsigned 16 bits); relX, relY: motion
    // since the last event, in pixels.
    virtual void MouseMoved(Uint16 x, Uint16 y, int relX, int relY,
                            bool left, bool right, bool middle);  // slot 8
    virtual void Reserved(int a, int b);                          // slot 9: never called
    // Mouse button handlers take the button event's window pixel position
    // (unsigned 16 bits, as SDL gives it).
    virtual void LeftButtonPressed(Uint16 x, Uint16 y);                            // slot 10
    virtual void LeftButtonReleased(Uint16 x, Uint16 y);                           // slot 11
    virtual void RightButtonPressed(Uint16 x, Uint16 y);                           // slot 12
    virtual void RightButtonReleased(Uint16 x, Uint16 y);                          // slot 13
    virtual void MiddleButtonPressed(Uint16 x, Uint16 y);                          // slot 14
    virtual void MiddleButtonReleased(Uint16 x, Uint16 y);                         // slot 15
    virtual void JoyAxisMoved(Uint8 which, Uint8 axis, Sint16 value);              // slot 16
    virtual void JoyButtonPressed(Uint8 which, Uint8 button);                      // slot 17
    virtual void JoyButtonReleased(Uint8 which, Uint8 button);                     // slot 18
    virtual void JoyHatMoved(Uint8 which, Uint8 hat, Uint8 value);                 // slot 19
    virtual void JoyBallMoved(Uint8 which, Uint8 ball, Sint16 relX, Sint16 relY);  // slot 20
    virtual void AppMinimized();                                                   // slot 21
    virtual void AppRestored();                                                    // slot 22
    virtual void WindowResized(int w, int h);                                      // slot 23
    virtual void WindowExposed();                                                  // slot 24
    virtual void QuitRequested();                                                  // slot 25
    virtual void UserEvent(Uint8 type, int code, void* data1, void* data2);        // slot 26
};

#endif
