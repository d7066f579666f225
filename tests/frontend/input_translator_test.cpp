// Mouse and finger events become one touch at a time for the dispatcher, in scene points: SDL's
// events as the frame loop's input events, those as the dispatcher's touches. Keys, text and the
// window's changes become input events too.
#include "platform/sdl/input_translator.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/sdl/sdl_input.h"

namespace {

// Writes each touch call as one line of text, with the present and the previous place, so a test
// can compare a whole gesture, order included, in one go.
class Recorder : public TSTouchDelegate {
 public:
  // The comma logs first and then answers true, taking the touch; the tests go on to expect its
  // moves and its end here.
  bool touchBegan(const TSTouch& t) override { return log("began", t), true; }
  void touchMoved(const TSTouch& t) override { log("moved", t); }
  void touchEnded(const TSTouch& t) override { log("ended", t); }
  void touchCancelled(const TSTouch& t) override { log("cancelled", t); }
  std::vector<std::string> events;

 private:
  void log(const char* what, const TSTouch& t) {
    // The casts drop fractions, so expected places are whole numbers.
    events.push_back(std::string(what) + " " + std::to_string(static_cast<int>(t.location().x)) +
                     "," + std::to_string(static_cast<int>(t.location().y)) + " from " +
                     std::to_string(static_cast<int>(t.previousLocation().x)) + "," +
                     std::to_string(static_cast<int>(t.previousLocation().y)));
  }
};

// A window of 640 x 1136 pixels, 320 x 568 points.
TSPointMapping mapping() {
  // Mouse places arrive in pixels and are halved; finger places arrive as fractions of the window
  // and are multiplied by its size in points. Both results count y from the top.
  return {[](float x, float y) {
            return TSPoint{x / 2, y / 2};
          },
          [](float nx, float ny) {
            return TSPoint{nx * 320, ny * 568};
          }};
}

// The defaults make a plain left click. A test passes another device in which, or another button,
// to build a click that must be ignored.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// Here x and y are fractions from 0 to 1, as SDL reports fingers, not pixels.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event key(SDL_Keycode code) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = code;
  return e;
}

SDL_Event windowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

// Runs the full path: an SDL event becomes input events in sdl_, input_ turns those into touches,
// and the dispatcher hands them to the recorder.
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override { dispatcher_.addTargetedDelegate(recorder_, 0, true); }
  void feed(const std::vector<SDL_Event>& events) {
    // Each event comes 16 ms after the last, and the clock starts afresh with every call.
    double t = 0;
    for (const auto& e : events) {
      std::vector<TSInputEvent> translated;
      sdl_.translate(e, t += 0.016, &translated);
      for (const auto& event : translated) input_.handleEvent(event);
    }
  }
  // Declared before input_, which is constructed with it; members are built in the order they are
  // declared.
  TSTouchDispatcher dispatcher_;
  std::shared_ptr<Recorder> recorder_ = std::make_shared<Recorder>();
  TSSdlInput sdl_{mapping()};
  // The height of 568 turns y over: a window point 500 from the top is at 68 in the scene.
  TSInputTranslator input_{dispatcher_, 568};
};

TEST_F(InputTest, MouseDragBecomesOneTouchInScenePoints) {
  feed({mouseMotion(10, 10),  // no button: nothing
        mouseButton(SDL_MOUSEBUTTONDOWN, 100, 1000), mouseMotion(140, 1000),
        mouseMotion(140, 1000),  // no movement: no event
        mouseButton(SDL_MOUSEBUTTONUP, 200, 980)});
  // The press at pixel 100,1000 is window point 50,500 and scene point 50,68. The button goes up
  // at a new place, so a move to 100,78 is sent before the end, and the end repeats that move's
  // previous place.
  EXPECT_EQ(recorder_->events,
            (std::vector<std::string>{"began 50,68 from 50,68", "moved 70,68 from 50,68",
                                      "moved 100,78 from 70,68", "ended 100,78 from 70,68"}));
  EXPECT_FALSE(input_.isTouching());
}

// Finger 7 holds the touch from its press to its release, and everything finger 8 does in between
// is dropped.
TEST_F(InputTest, FingersMapFromWindowFractionsAndOnlyTheFirstCounts) {
  feed({finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f), finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f),
        finger(SDL_FINGERMOTION, 8, 0.2f, 0.1f), finger(SDL_FINGERMOTION, 7, 0.25f, 0.5f),
        finger(SDL_FINGERUP, 8, 0.2f, 0.1f), finger(SDL_FINGERUP, 7, 0.25f, 0.5f)});
  // A quarter of 320 is 80. Finger 7 lifts where it last was, so no extra move comes before the
  // end, which still gives 160,284 as the previous place.
  EXPECT_EQ(recorder_->events,
            (std::vector<std::string>{"began 160,284 from 160,284", "moved 80,284 from 160,284",
                                      "ended 80,284 from 160,284"}));
}

TEST_F(InputTest, MouseEventsMadeFromTouchesAndOtherButtonsAreIgnored) {
  // SDL marks a mouse event it made from a finger with SDL_TOUCH_MOUSEID. Taking it as well would
  // count one finger twice.
  feed({mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID),
        mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, 0, SDL_BUTTON_RIGHT)});
  EXPECT_TRUE(recorder_->events.empty());
}

TEST_F(InputTest, LosingFocusOrTheMouseLeavingCancelsTheTouch) {
  for (Uint8 what : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_LEAVE}) {
    // The recorder lives through both rounds, so its log is emptied before each.
    recorder_->events.clear();
    feed({mouseButton(SDL_MOUSEBUTTONDOWN, 100, 1000), windowEvent(what),
          mouseButton(SDL_MOUSEBUTTONUP, 100, 1000)});
    // The button's later release adds nothing, as the cancel has already finished the touch.
    EXPECT_EQ(recorder_->events,
              (std::vector<std::string>{"began 50,68 from 50,68", "cancelled 50,68 from 50,68"}));
  }
  recorder_->events.clear();
  feed({windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)});  // nothing under way: nothing to cancel
  EXPECT_TRUE(recorder_->events.empty());
}

TEST_F(InputTest, EachTouchHasItsOwnIdentifier) {
  std::vector<uint64_t> ids;
  // Notes each touch's identifier and answers false, leaving the touch to others.
  class Ids : public TSTouchDelegate {
   public:
    explicit Ids(std::vector<uint64_t>& ids) : ids_(ids) {}
    bool touchBegan(const TSTouch& t) override { return ids_.push_back(t.identifier()), false; }
    std::vector<uint64_t>& ids_;
  };
  auto ids_delegate = std::make_shared<Ids>(ids);
  dispatcher_.addTargetedDelegate(ids_delegate, -1, false);
  // Calls the translator directly, without SDL events. One touch ends by release and the other by
  // cancel, and the second still needs a new identifier.
  input_.press({1, 1}, 0);
  input_.release({1, 1}, 0.1);
  input_.press({2, 2}, 0.2);
  input_.cancel(0.3);
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_NE(ids[0], ids[1]);
}

TEST(SdlInput, KeysTextAndWindowChangesBecomeInputEvents) {
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // SDL's text field is a fixed array, so the copy is bounded by its size. The letter takes more
  // than one byte in UTF-8, which shows that text is not cut to single bytes.
  std::snprintf(text.text.text, sizeof text.text.text, "%s", "é");
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  struct Case {
    SDL_Event event;
    std::vector<TSInputEvent::Kind> kinds;
    // Compared only for KeyDown events, so the other rows can leave it out.
    TSInputKey key = TSInputKey::Escape;
  } cases[] = {
      {key(SDLK_ESCAPE), {TSInputEvent::KeyDown}, TSInputKey::Escape},
      {key(SDLK_KP_ENTER), {TSInputEvent::KeyDown}, TSInputKey::Return},
      {key(SDLK_LEFT), {TSInputEvent::KeyDown}, TSInputKey::Left},
      {key(SDLK_a), {}},  // typed letters come as text
      {text, {TSInputEvent::Text}},
      {quit, {TSInputEvent::Close}},
      {windowEvent(SDL_WINDOWEVENT_CLOSE), {TSInputEvent::Close}},
      {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), {TSInputEvent::FocusLost}},
      {windowEvent(SDL_WINDOWEVENT_MINIMIZED), {TSInputEvent::Minimized}},
      {windowEvent(SDL_WINDOWEVENT_RESTORED), {TSInputEvent::Restored}},
  };
  // Places don't matter in these cases, so both mappings return what they get.
  TSSdlInput input({[](float x, float y) {
                      return TSPoint{x, y};
                    },
                    [](float x, float y) {
                      return TSPoint{x, y};
                    }});
  for (const auto& c : cases) {
    std::vector<TSInputEvent> out;
    input.translate(c.event, 1.5, &out);
    // The sizes must agree before kinds is indexed. An empty list, as for the letter key, means
    // the event gives no input at all.
    ASSERT_EQ(out.size(), c.kinds.size()) << c.event.type;
    for (size_t i = 0; i < out.size(); ++i) {
      EXPECT_EQ(out[i].kind, c.kinds[i]);
      EXPECT_EQ(out[i].time, 1.5);
      if (out[i].kind == TSInputEvent::KeyDown) {
        EXPECT_EQ(out[i].key, c.key);
      }
      if (out[i].kind == TSInputEvent::Text) {
        EXPECT_EQ(out[i].text, "é");
      }
    }
  }
}

// The wheel turns where the mouse last moved, button up or down, and a flipped wheel (natural
// scrolling) reports the lines the player meant.
TEST(SdlInput, TheWheelTurnsWhereTheMouseIs) {
  TSSdlInput input(mapping());
  std::vector<TSInputEvent> out;
  // Gives no event of its own, but the place is remembered for the wheel, whose events here carry
  // none.
  input.translate(mouseMotion(100, 200), 1, &out);
  EXPECT_TRUE(out.empty()) << "a move without a touch is no input";
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.preciseY = -2;
  input.translate(wheel, 1, &out);
  // The same turn of -2 is sent again as flipped and comes out as 2. Both results are appended to
  // the one vector.
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  input.translate(wheel, 1, &out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].kind, TSInputEvent::Wheel);
  // Pixel 100,200 is halved and y is not turned over, unlike the touches above: a scene point
  // would have been 50,468.
  EXPECT_EQ(out[0].point, TSPoint(50, 100)) << "window points, as the screens take them";
  EXPECT_EQ(out[0].lines, -2);
  EXPECT_EQ(out[1].lines, 2);
}

}  // namespace
