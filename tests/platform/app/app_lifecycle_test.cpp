// Full-screen unless told otherwise, and the background: which window and application events
// pause the game and which bring it back.
#include "platform/app/app_lifecycle.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/app/command_line.h"

namespace platform {
namespace {

// Zero-initialises the event, so apart from its type and window event code it carries zeros, the
// window id included. The tests can therefore only rely on Handle judging a window event by its
// code.
SDL_Event Window(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}
SDL_Event App(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}

TEST(AppLifecycleTest, EachReasonPausesUntilItGoes) {
  struct Case {
    const char* name;
    SDL_Event away, back;
  };
  const std::vector<Case> cases = {
      {"minimised", Window(SDL_WINDOWEVENT_MINIMIZED), Window(SDL_WINDOWEVENT_RESTORED)},
      {"hidden", Window(SDL_WINDOWEVENT_HIDDEN), Window(SDL_WINDOWEVENT_SHOWN)},
      {"minimised then maximised", Window(SDL_WINDOWEVENT_MINIMIZED), Window(SDL_WINDOWEVENT_MAXIMIZED)},
      {"focus", Window(SDL_WINDOWEVENT_FOCUS_LOST), Window(SDL_WINDOWEVENT_FOCUS_GAINED)},
      {"system background", App(SDL_APP_WILLENTERBACKGROUND), App(SDL_APP_DIDENTERFOREGROUND)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The lifecycle state is static and outlives each case and test, so a reason left from an
    // earlier case would make the first Handle return false.
    AppLifecycle::Reset();
    EXPECT_TRUE(AppLifecycle::Handle(c.away));
    EXPECT_TRUE(AppLifecycle::Paused());
    // Handle answers whether the paused state changed, not whether it recognised the event.
    EXPECT_FALSE(AppLifecycle::Handle(c.away)) << "a repeat changes nothing";
    EXPECT_TRUE(AppLifecycle::Handle(c.back));
    EXPECT_FALSE(AppLifecycle::Paused());
  }
}

TEST(AppLifecycleTest, TheGameResumesOnlyWhenEveryReasonHasGone) {
  AppLifecycle::Reset();
  // A window manager minimising a window takes its focus first; restoring gives both back, in
  // either order.
  EXPECT_TRUE(AppLifecycle::Handle(Window(SDL_WINDOWEVENT_FOCUS_LOST)));
  // This adds a second reason, but the game is already paused, so the result is false. The next
  // line shows the reason was still recorded.
  EXPECT_FALSE(AppLifecycle::Handle(Window(SDL_WINDOWEVENT_MINIMIZED)));
  // The names come in a fixed order, not in the order of arrival: focus was lost first, yet
  // minimised is listed first.
  EXPECT_EQ(AppLifecycle::Describe(AppLifecycle::Reasons()), "minimised unfocused");
  // Takes away one of two reasons. The game stays paused, so again nothing is reported as changed.
  EXPECT_FALSE(AppLifecycle::Handle(Window(SDL_WINDOWEVENT_RESTORED)));
  EXPECT_TRUE(AppLifecycle::Paused()) << "restored but not focused: still away";
  EXPECT_TRUE(AppLifecycle::Handle(Window(SDL_WINDOWEVENT_FOCUS_GAINED)));
  EXPECT_FALSE(AppLifecycle::Paused());

  // Events that are no sign of leaving change nothing.
  for (Uint8 other : {SDL_WINDOWEVENT_MOVED, SDL_WINDOWEVENT_RESIZED, SDL_WINDOWEVENT_ENTER, SDL_WINDOWEVENT_LEAVE,
                      SDL_WINDOWEVENT_EXPOSED}) {
    EXPECT_FALSE(AppLifecycle::Handle(Window(other)));
  }
  EXPECT_FALSE(AppLifecycle::Handle(App(SDL_KEYDOWN)));
  EXPECT_FALSE(AppLifecycle::Paused());
  // An empty set of reasons has a word of its own rather than an empty string.
  EXPECT_EQ(AppLifecycle::Describe(0), "none");
}

TEST(AppLifecycleTest, AWindowIsFullScreenUnlessWindowedOrGivenASize) {
  EXPECT_FALSE(ParseCommandLine({}).options.windowed);
  EXPECT_FALSE(ParseCommandLine({"--scene", "Taxi"}).options.windowed);
  EXPECT_TRUE(ParseCommandLine({"--windowed"}).options.windowed);
  // The size alone switches windowed on, with no --windowed beside it.
  CommandLine sized = ParseCommandLine({"--size", "800x600"});
  EXPECT_TRUE(sized.error.empty()) << sized.error;
  EXPECT_TRUE(sized.options.windowed) << "a window of a given size is not full-screen";
  EXPECT_EQ(ParseCommandLine({"--windowed=yes"}).error, "--windowed takes no value");
}

}  // namespace
}  // namespace platform
