// GEvent.cpp -- the event dispatch table and the empty default handlers.
#include "platform/GEvent.h"

GEvent::GEvent() {}

GEvent::~GEvent() {}

void GEvent::Dispatch(const SDL_Event* Event) {
    switch (Event->type) {
    case SDL_ACTIVEEVENT:
        // The exact state value decides: a combination of bits reaches nobody.
        switch (Event->active.state) {
        case SDL_APPMOUSEFOCUS:
            if (Event->active.gain) MouseFocusGained();
            else MouseFocusLost();
            break;
        case SDL_APPINPUTFOCUS:
            if (Event->active.gain) InputFocusGained();
            else InputFocusLost();
            break;
        case SDL_APPACTIVE:
            if (Event->active.gain) AppRestored();
            else AppMinimized();
            break;
        default:
            break;
        }
        break;
    case SDL_KEYDOWN:
        KeyPressed(Event->key.keysym.sym, Event->key.keysym.mod, Event->key.keysym.unicode);
        break;
    case SDL_KEYUP:
        KeyReleased(Event->key.keysym.sym, Event->key.keysym.mod, Event->key.keysym.unicode);
        break;
    case SDL_MOUSEMOTION:
        // Deliberate: the flags go left, right, middle, while SDL's state bits
        // are 1 = left, 2 = middle, 4 = right.
        MouseMoved(Event->motion.x, Event->motion.y, Event->motion.xrel, Event->motion.yrel,
                   (Event->motion.state & 1) != 0,
                   (Event->motion.state & 4) != 0,
                   (Event->motion.state & 2) != 0);
        break;
    case SDL_MOUSEBUTTONDOWN:
        // Buttons 4 and 5 (the wheel) and any other number reach no handler.
        switch (Event->button.button) {
        case 1: LeftButtonPressed(Event->button.x, Event->button.y); break;
        case 2: MiddleButtonPressed(Event->button.x, Event->button.y); break;
        case 3: RightButtonPressed(Event->button.x, Event->button.y); break;
        default: break;
        }
        break;
    case SDL_MOUSEBUTTONUP:
        switch (Event->button.button) {
        case 1: LeftButtonReleased(Event->button.x, Event->button.y); break;
        case 2: MiddleButtonReleased(Event->button.x, Event->button.y); break;
        case 3: RightButtonReleased(Event->button.x, Event->button.y); break;
        default: break;
        }
        break;
    case SDL_JOYAXISMOTION:
        JoyAxisMoved(Event->jaxis.which, Event->jaxis.axis, Event->jaxis.value);
        break;
    case SDL_JOYBALLMOTION:
        JoyBallMoved(Event->jball.which, Event->jball.ball, Event->jball.xrel, Event->jball.yrel);
        break;
    case SDL_JOYHATMOTION:
        JoyHatMoved(Event->jhat.which, Event->jhat.hat, Event->jhat.value);
        break;
    case SDL_JOYBUTTONDOWN:
        JoyButtonPressed(Event->jbutton.which, Event->jbutton.button);
        break;
    case SDL_JOYBUTTONUP:
        JoyButtonReleased(Event->jbutton.which, Event->jbutton.button);
        break;
    case SDL_QUIT:
        QuitRequested();
        break;
    case SDL_SYSWMEVENT:
        break;
    case SDL_VIDEORESIZE:
        WindowResized(Event->resize.w, Event->resize.h);
        break;
    case SDL_VIDEOEXPOSE:
        WindowExposed();
        break;
    default:
        // Every other type, SDL_NOEVENT and the user range among them.
        UserEvent(Event->type, Event->user.code, Event->user.data1, Event->user.data2);
        break;
    }
}

void GEvent::InputFocusGained() {}
void GEvent::InputFocusLost() {}
void GEvent::KeyPressed(SDLKey, SDLMod, Uint16) {}
void GEvent::KeyReleased(SDLKey, SDLMod, Uint16) {}
void GEvent::MouseFocusGained() {}
void GEvent::MouseFocusLost() {}
void GEvent::MouseMoved(Uint16, Uint16, int, int, bool, bool, bool) {}
void GEvent::Reserved(int, int) {}
void GEvent::LeftButtonPressed(Uint16, Uint16) {}
void GEvent::LeftButtonReleased(Uint16, Uint16) {}
void GEvent::RightButtonPressed(Uint16, Uint16) {}
void GEvent::RightButtonReleased(Uint16, Uint16) {}
void GEvent::MiddleButtonPressed(Uint16, Uint16) {}
void GEvent::MiddleButtonReleased(Uint16, Uint16) {}
void GEvent::JoyAxisMoved(Uint8, Uint8, Sint16) {}
void GEvent::JoyButtonPressed(Uint8, Uint8) {}
void GEvent::JoyButtonReleased(Uint8, Uint8) {}
void GEvent::JoyHatMoved(Uint8, Uint8, Uint8) {}
void GEvent::JoyBallMoved(Uint8, Uint8, Sint16, Sint16) {}
void GEvent::AppMinimized() {}
void GEvent::AppRestored() {}
void GEvent::WindowResized(int, int) {}
void GEvent::WindowExposed() {}
void GEvent::QuitRequested() {}
void GEvent::UserEvent(Uint8, int, void*, void*) {}
