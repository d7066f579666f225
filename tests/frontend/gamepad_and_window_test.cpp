// Gamepads plugged in and pulled out while the game runs (a virtual pad stands in for one),
// their buttons and stick as keys; the window's frame kept in the settings; scripted keys.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <sstream>

#include "engine/settings_store.h"
#include "platform/sdl/input_script.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/window_frame.h"

namespace {

// Exercises input that does not come from the mouse, and the stored window frame. The gamepad test
// attaches a virtual SDL pad, changes its state and calls drain after each change, which moves
// SDL's events through the input object and returns the keys pressed. Pads are opened and closed
// by those same events, so the pad count is only up to date after a drain. The other tests need no
// device: they map buttons to keys, write and read a window frame through a store in memory, and
// parse key lines of a script.
TSSdlInput plainInput() {
  return TSSdlInput({[](float x, float y) {
                       return TSPoint{x, y};
                     },
                     [](float x, float y) {
                       return TSPoint{x, y};
                     }});
}

// Every pending SDL event through the input; the keys it pressed.
std::vector<TSInputKey> drain(TSSdlInput& input) {
  // Changes to a virtual pad turn into events when the joysticks are updated, so this has to come
  // before the polling.
  SDL_JoystickUpdate();
  SDL_PumpEvents();
  std::vector<TSInputKey> keys;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    std::vector<TSInputEvent> out;
    // Each event goes through, not just buttons: the input learns of added and removed pads here.
    input.translate(e, 0, &out);
    for (const auto& ev : out)
      if (ev.kind == TSInputEvent::KeyDown) keys.push_back(ev.key);
  }
  return keys;
}

}  // namespace

TEST(Gamepads, APadPluggedInLaterIsOpenedItsButtonsPressKeysAndPullingItOutClosesIt) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
  TSSdlInput input = plainInput();
  ASSERT_TRUE(input.startGamepads());
  // Uses up the events of pads that are already plugged in, so the count below is settled.
  drain(input);
  // A baseline instead of zero, since the machine running the test may have real pads attached.
  const size_t before = input.gamepads().padCount();

  const int device = SDL_JoystickAttachVirtual(
      SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(device, 0) << SDL_GetError();
  drain(input);
  ASSERT_EQ(input.gamepads().padCount(), before + 1);
  SDL_Joystick* stick = nullptr;
  // SDL finds a joystick by instance id only while it is open, so a non-null stick also shows that
  // the input opened the new pad.
  for (int i = 0; i < SDL_NumJoysticks() && !stick; ++i)
    if (SDL_JoystickIsVirtual(i))
      stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
  ASSERT_TRUE(stick);

  // The pad's right and A (reported in the pad's own order), then the stick pushed up and
  // held there: one Up only.
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 1);
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
  auto pressed = drain(input);
  // The order of the two presses is not fixed, so both sides are compared in the enum's order.
  std::sort(pressed.begin(), pressed.end());
  EXPECT_EQ(pressed, (std::vector<TSInputKey>{TSInputKey::Return, TSInputKey::Right}));
  // SDL's vertical axis is negative upwards and ends at -32768, so this is almost fully up.
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, -30000);
  EXPECT_EQ(drain(input), std::vector<TSInputKey>{TSInputKey::Up});
  // Still far up, so the stick has not been let go and must not press Up again.
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, -28000);
  EXPECT_TRUE(drain(input).empty());
  // Centres the vertical axis before the sideways push, so that Right is the only key expected.
  // The pad's right button is still held, yet the stick gives a Right of its own.
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, 0);
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 30000);
  EXPECT_EQ(drain(input), std::vector<TSInputKey>{TSInputKey::Right});

  ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0);
  drain(input);
  EXPECT_EQ(input.gamepads().padCount(), before);
  // Balances the SDL_InitSubSystem at the start; SDL counts these calls.
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

TEST(Gamepads, ButtonsStandForTheKeys) {
  EXPECT_EQ(TSKeyForPadButton(SDL_CONTROLLER_BUTTON_DPAD_UP), TSInputKey::Up);
  EXPECT_EQ(TSKeyForPadButton(SDL_CONTROLLER_BUTTON_A), TSInputKey::Return);
  EXPECT_EQ(TSKeyForPadButton(SDL_CONTROLLER_BUTTON_X), TSInputKey::Space);
  EXPECT_EQ(TSKeyForPadButton(SDL_CONTROLLER_BUTTON_START), TSInputKey::P);
  EXPECT_EQ(TSKeyForPadButton(SDL_CONTROLLER_BUTTON_B), TSInputKey::Escape);
  EXPECT_FALSE(TSKeyForPadButton(SDL_CONTROLLER_BUTTON_LEFTSHOULDER));
}

TEST(WindowFrame, KeptInTheSettingsAndDamagedOnesReadAsNone) {
  TSMemorySettingsStore store;
  EXPECT_FALSE(TSStoredWindowFrame(store));
  // The negative y has to survive the round trip, because a monitor can lie above the main one.
  const TSWindowFrame frame{120, -40, 640, 1136, true};
  TSStoreWindowFrame(store, frame);
  EXPECT_EQ(TSStoredWindowFrame(store), frame);

  // Starts from a valid frame and sets a single field, so each damaged value is rejected because
  // of that field alone.
  const auto with = [](const char* field, TSValue value) {
    TSValue::DictionaryType d{
        {"x", TSValue(1)}, {"y", TSValue(2)}, {"width", TSValue(300)}, {"height", TSValue(500)}};
    d[field] = std::move(value);
    return TSValue(std::move(d));
  };
  // Besides wrong types and sizes out of range there is a fraction, and a NaN: it compares false
  // with every limit, so a check that only looks for "too small" or "too large" would let it
  // through.
  const TSValue damaged[] = {TSValue("640x1136"),
                             with("width", TSValue(20)),
                             with("height", TSValue(1e9)),
                             with("x", TSValue(0.5)),
                             with("y", TSValue("north")),
                             with("x", TSValue(-1e7)),
                             with("width", TSValue(std::numeric_limits<double>::quiet_NaN()))};
  for (const auto& value : damaged) {
    store.setObject(kTSWindowFrameKey, value);
    EXPECT_FALSE(TSStoredWindowFrame(store));
  }
  // A bad fullscreen flag does not discard the frame, unlike a bad position or size.
  store.setObject(kTSWindowFrameKey, with("fullscreen", TSValue("yes")));
  ASSERT_TRUE(TSStoredWindowFrame(store));
  EXPECT_FALSE(TSStoredWindowFrame(store)->fullscreen);  // not a bool: windowed
}

TEST(InputScriptKeys, KeyLinesNameTheKeysAndBadNamesAreReported) {
  std::istringstream in("1.0 key left\n1.5 key space\n2 key f11\n3 key banana\n4 key up up\n");
  std::vector<std::string> errors;
  const TSInputScript script = TSParseInputScript(in, &errors);
  ASSERT_EQ(script.lifecycle.size(), 3u);
  EXPECT_EQ(script.lifecycle[0].kind, TSLifecycleStep::Key);
  EXPECT_EQ(script.lifecycle[0].key, TSInputKey::Left);
  EXPECT_EQ(script.lifecycle[1].key, TSInputKey::Space);
  EXPECT_EQ(script.lifecycle[2].key, TSInputKey::F11);
  // The two are the unknown name banana and the line with a second word after the key.
  EXPECT_EQ(errors.size(), 2u);
}
