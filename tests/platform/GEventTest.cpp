// GEventTest.cpp -- the dispatch table: which handler each SDL event reaches, with what arguments.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/GEvent.h"

namespace {

// Records the one call it receives as a readable line.
class Recorder : public GEvent {
public:
    std::string Calls;
    void Add(const std::string& s) { Calls += (Calls.empty() ? "" : ";") + s; }
    static std::string B(bool v) { return v ? "1" : "0"; }

    void InputFocusGained() override { Add("InputFocusGained"); }
    void InputFocusLost() override { Add("InputFocusLost"); }
    void KeyPressed(SDLKey s, SDLMod m, Uint16 u) override {
        Add("KeyPressed " + std::to_string(s) + " " + std::to_string(m) + " " + std::to_string(u));
    }
    void KeyReleased(SDLKey s, SDLMod m, Uint16 u) override {
        Add("KeyReleased " + std::to_string(s) + " " + std::to_string(m) + " " + std::to_string(u));
    }
    void MouseFocusGained() override { Add("MouseFocusGained"); }
    void MouseFocusLost() override { Add("MouseFocusLost"); }
    void MouseMoved(Uint16 x, Uint16 y, int rx, int ry, bool l, bool r, bool m) override {
        Add("MouseMoved " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(rx) + " " +
            std::to_string(ry) + " " + B(l) + B(r) + B(m));
    }
    void Reserved(int, int) override { Add("Reserved"); }
    void LeftButtonPressed(Uint16 x, Uint16 y) override { Add("LeftButtonPressed " + P(x, y)); }
    void LeftButtonReleased(Uint16 x, Uint16 y) override { Add("LeftButtonReleased " + P(x, y)); }
    void RightButtonPressed(Uint16 x, Uint16 y) override { Add("RightButtonPressed " + P(x, y)); }
    void RightButtonReleased(Uint16 x, Uint16 y) override { Add("RightButtonReleased " + P(x, y)); }
    void MiddleButtonPressed(Uint16 x, Uint16 y) override { Add("MiddleButtonPressed " + P(x, y)); }
    void MiddleButtonReleased(Uint16 x, Uint16 y) override { Add("MiddleButtonReleased " + P(x, y)); }
    void JoyAxisMoved(Uint8 w, Uint8 a, Sint16 v) override {
        Add("JoyAxisMoved " + std::to_string(w) + " " + std::to_string(a) + " " + std::to_string(v));
    }
    void JoyButtonPressed(Uint8 w, Uint8 b) override { Add("JoyButtonPressed " + P(w, b)); }
    void JoyButtonReleased(Uint8 w, Uint8 b) override { Add("JoyButtonReleased " + P(w, b)); }
    void JoyHatMoved(Uint8 w, Uint8 h, Uint8 v) override {
        Add("JoyHatMoved " + std::to_string(w) + " " + std::to_string(h) + " " + std::to_string(v));
    }
    void JoyBallMoved(Uint8 w, Uint8 b, Sint16 rx, Sint16 ry) override {
        Add("JoyBallMoved " + std::to_string(w) + " " + std::to_string(b) + " " + std::to_string(rx) + " " +
            std::to_string(ry));
    }
    void AppMinimized() override { Add("AppMinimized"); }
    void AppRestored() override { Add("AppRestored"); }
    void WindowResized(int w, int h) override { Add("WindowResized " + P(w, h)); }
    void WindowExposed() override { Add("WindowExposed"); }
    void QuitRequested() override { Add("QuitRequested"); }
    void UserEvent(Uint8 t, int c, void* d1, void* d2) override {
        Add("UserEvent " + std::to_string(t) + " " + std::to_string(c) + " " +
            std::to_string(reinterpret_cast<uintptr_t>(d1)) + " " + std::to_string(reinterpret_cast<uintptr_t>(d2)));
    }

private:
    static std::string P(int a, int b) { return std::to_string(a) + " " + std::to_string(b); }
};

SDL_Event Active(Uint8 state, Uint8 gain) {
    SDL_Event E{};
    E.type = SDL_ACTIVEEVENT;
    E.active.state = state;
    E.active.gain = gain;
    return E;
}

SDL_Event Key(Uint8 type, SDLKey sym, SDLMod mod, Uint16 unicode) {
    SDL_Event E{};
    E.type = type;
    E.key.keysym.sym = sym;
    E.key.keysym.mod = mod;
    E.key.keysym.unicode = unicode;
    return E;
}

SDL_Event Motion(Uint16 x, Uint16 y, Sint16 rx, Sint16 ry, Uint8 state) {
    SDL_Event E{};
    E.type = SDL_MOUSEMOTION;
    E.motion.x = x;
    E.motion.y = y;
    E.motion.xrel = rx;
    E.motion.yrel = ry;
    E.motion.state = state;
    return E;
}

SDL_Event Button(Uint8 type, Uint8 button, Uint16 x, Uint16 y) {
    SDL_Event E{};
    E.type = type;
    E.button.button = button;
    E.button.x = x;
    E.button.y = y;
    return E;
}

SDL_Event OfType(Uint8 type) {
    SDL_Event E{};
    E.type = type;
    return E;
}

SDL_Event Joy(Uint8 type) {
    SDL_Event E{};
    E.type = type;
    switch (type) {
    case SDL_JOYAXISMOTION:
        E.jaxis.which = 1;
        E.jaxis.axis = 2;
        E.jaxis.value = -300;
        break;
    case SDL_JOYBALLMOTION:
        E.jball.which = 1;
        E.jball.ball = 3;
        E.jball.xrel = -4;
        E.jball.yrel = 5;
        break;
    case SDL_JOYHATMOTION:
        E.jhat.which = 2;
        E.jhat.hat = 1;
        E.jhat.value = SDL_HAT_LEFTUP;
        break;
    default:
        E.jbutton.which = 3;
        E.jbutton.button = 7;
        break;
    }
    return E;
}

SDL_Event Resize(int w, int h) {
    SDL_Event E{};
    E.type = SDL_VIDEORESIZE;
    E.resize.w = w;
    E.resize.h = h;
    return E;
}

SDL_Event User(Uint8 type, int code, uintptr_t d1, uintptr_t d2) {
    SDL_Event E{};
    E.type = type;
    E.user.code = code;
    E.user.data1 = reinterpret_cast<void*>(d1);
    E.user.data2 = reinterpret_cast<void*>(d2);
    return E;
}

struct DispatchCase {
    const char* Name;
    SDL_Event Event;
    const char* Expected;  // the one call, or "" for none
};

void PrintTo(const DispatchCase& C, std::ostream* Out) { *Out << C.Name; }

class DispatchTable : public ::testing::TestWithParam<DispatchCase> {};

TEST_P(DispatchTable, ReachesExactlyTheExpectedHandler) {
    Recorder R;
    GEvent& Base = R;
    Base.Dispatch(&GetParam().Event);  // through the virtual table, as the game calls it
    EXPECT_EQ(R.Calls, GetParam().Expected);
}

const DispatchCase Cases[] = {
    {"MouseFocusGained", Active(SDL_APPMOUSEFOCUS, 1), "MouseFocusGained"},
    {"MouseFocusLost", Active(SDL_APPMOUSEFOCUS, 0), "MouseFocusLost"},
    {"InputFocusGained", Active(SDL_APPINPUTFOCUS, 2), "InputFocusGained"},
    {"InputFocusLost", Active(SDL_APPINPUTFOCUS, 0), "InputFocusLost"},
    {"AppRestored", Active(SDL_APPACTIVE, 1), "AppRestored"},
    {"AppMinimized", Active(SDL_APPACTIVE, 0), "AppMinimized"},
    {"ActiveMouseAndInputTogether", Active(3, 1), ""},
    {"ActiveInputAndApp", Active(6, 1), ""},
    {"ActiveStateZero", Active(0, 1), ""},
    {"KeyDown", Key(SDL_KEYDOWN, SDLK_RIGHT, KMOD_LSHIFT, 65), "KeyPressed 275 1 65"},
    {"KeyUp", Key(SDL_KEYUP, SDLK_UP, KMOD_NONE, 0), "KeyReleased 273 0 0"},
    {"MotionLeftOnly", Motion(10, 20, -3, 4, 1), "MouseMoved 10 20 -3 4 100"},
    {"MotionStateFourIsRight", Motion(600, 470, 0, 0, 4), "MouseMoved 600 470 0 0 010"},
    {"MotionStateTwoIsMiddle", Motion(1, 2, 32767, -32768, 2), "MouseMoved 1 2 32767 -32768 001"},
    {"LeftDown", Button(SDL_MOUSEBUTTONDOWN, 1, 5, 6), "LeftButtonPressed 5 6"},
    {"MiddleDown", Button(SDL_MOUSEBUTTONDOWN, 2, 7, 8), "MiddleButtonPressed 7 8"},
    {"RightDown", Button(SDL_MOUSEBUTTONDOWN, 3, 9, 10), "RightButtonPressed 9 10"},
    {"WheelUpDown", Button(SDL_MOUSEBUTTONDOWN, 4, 1, 1), ""},
    {"WheelDownDown", Button(SDL_MOUSEBUTTONDOWN, 5, 1, 1), ""},
    {"LeftUp", Button(SDL_MOUSEBUTTONUP, 1, 639, 479), "LeftButtonReleased 639 479"},
    {"MiddleUp", Button(SDL_MOUSEBUTTONUP, 2, 0, 0), "MiddleButtonReleased 0 0"},
    {"RightUp", Button(SDL_MOUSEBUTTONUP, 3, 65535, 1), "RightButtonReleased 65535 1"},
    {"ButtonSixUp", Button(SDL_MOUSEBUTTONUP, 6, 1, 1), ""},
    {"JoyAxis", Joy(SDL_JOYAXISMOTION), "JoyAxisMoved 1 2 -300"},
    {"JoyBall", Joy(SDL_JOYBALLMOTION), "JoyBallMoved 1 3 -4 5"},
    {"JoyHat", Joy(SDL_JOYHATMOTION), "JoyHatMoved 2 1 9"},
    {"JoyButtonDown", Joy(SDL_JOYBUTTONDOWN), "JoyButtonPressed 3 7"},
    {"JoyButtonUp", Joy(SDL_JOYBUTTONUP), "JoyButtonReleased 3 7"},
    {"Quit", OfType(SDL_QUIT), "QuitRequested"},
    {"SysWM", OfType(SDL_SYSWMEVENT), ""},
    {"Resize", Resize(800, 600), "WindowResized 800 600"},
    {"Expose", OfType(SDL_VIDEOEXPOSE), "WindowExposed"},
    {"TypeZero", User(0, 0, 0, 0), "UserEvent 0 0 0 0"},
    {"TypeFourteen", User(14, 1, 2, 3), "UserEvent 14 1 2 3"},
    {"TypeFifteen", User(15, 0, 0, 0), "UserEvent 15 0 0 0"},
    {"TypeEighteen", User(18, -1, 0, 0), "UserEvent 18 -1 0 0"},
    {"UserEventFirst", User(SDL_USEREVENT, 42, 0x1000, 0x2000), "UserEvent 24 42 4096 8192"},
    {"UserEventLast", User(31, 7, 0, 1), "UserEvent 31 7 0 1"},
};

INSTANTIATE_TEST_SUITE_P(Events, DispatchTable, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<DispatchCase>& I) { return std::string(I.param.Name); });

// A subclass that overrides one handler hears only its own events: the
// base's handlers reach no other handler, whatever they are given.
TEST(GEventBase, HandlersOfTheBaseDoNothing) {
    struct OnlyQuit : GEvent {
        int Quits = 0;
        void QuitRequested() override { Quits++; }
    } Listener;
    int QuitCases = 0;
    for (const DispatchCase& C : Cases) {
        Listener.Dispatch(&C.Event);
        if (C.Event.type == SDL_QUIT) QuitCases++;
    }
    EXPECT_EQ(QuitCases, 1);
    EXPECT_EQ(Listener.Quits, QuitCases);
}

}  // namespace
