// Whether the game is in the background: its window minimised or hidden, without the focus, or
// (phones and tablets) sent to the background by the system. While it is, the main loop runs no
// frames (game time stands still, routines and physics wait) and the modules are told to pause
// (the audio device goes silent); everything resumes where it was when the last reason goes.
#pragma once

#include <string>

union SDL_Event;

namespace platform::AppLifecycle {

enum Reason : unsigned {
  kMinimised = 1u << 0,   // minimised or hidden
  kUnfocused = 1u << 1,   // another window has the keyboard focus
  kBackground = 1u << 2,  // the system's background (SDL_APP_WILLENTERBACKGROUND)
};

// Takes one SDL event; true when it changed whether the game is paused.
bool Handle(const SDL_Event& event);
bool Paused();
unsigned Reasons();
// The reasons as words ("minimised unfocused"), for the log and the report.
std::string Describe(unsigned reasons);
void Reset();

}  // namespace platform::AppLifecycle
