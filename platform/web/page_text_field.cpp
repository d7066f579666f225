// The page's text box: placed by the game after each frame, fed back through SDL's queue.
#include "platform/web/page_text_field.h"

#include <SDL.h>
#include <emscripten/emscripten.h>

#include <cmath>
#include <cstring>
#include <string_view>

#include "platform/ui/screen_stack.h"
#include "platform/ui/sheet_view.h"
#include "platform/ui/text_field.h"

namespace {

// The box's look and place are the page's (platform/web/text_field_pre.js); lengths in window
// points, colours as CSS.
EM_JS(void, tessilo_show_page_field,
      (float sceneWidth, float sceneHeight, float x, float y, float width, float height,
       float corner, float fontSize, const char* background, const char* colour, int multiline,
       const char* text, const char* placeholder),
      {
        Module.tessiloTextField.show(sceneWidth, sceneHeight, x, y, width, height, corner, fontSize,
                                     UTF8ToString(background), UTF8ToString(colour), multiline != 0,
                                     UTF8ToString(text), UTF8ToString(placeholder));
      });
EM_JS(void, tessilo_hide_page_field, (), { Module.tessiloTextField.hide(); });

// Set when the page fed the game, so the game's answer is written back after the next frame
// even where it left its text as it was (a character its rules refused).
bool& typedSinceLastFrame() {
  static bool typed = false;
  return typed;
}

std::string css(TSColor c) {
  auto channel = [](float v) { return std::to_string(std::lround(v * 255)); };
  return "rgba(" + channel(c.red) + "," + channel(c.green) + "," + channel(c.blue) + "," +
         std::to_string(c.alpha) + ")";
}

// The field's frame in window points (origin top-left).
TSViewRect windowFrame(const TSView& view) {
  const TSPoint origin = view.convertFromWindow({0, 0});
  const TSSize size = view.size();
  return {-origin.x, -origin.y, size.width, size.height};
}

std::shared_ptr<const TSView> rootOf(std::shared_ptr<const TSView> view) {
  while (auto parent = view->superview()) view = parent;
  return view;
}

void push(SDL_Event& event) {
  event.common.timestamp = SDL_GetTicks();
  SDL_PushEvent(&event);
  typedSinceLastFrame() = true;
}

}  // namespace

std::shared_ptr<TSTextField> TSShownTextField(const TSScreenStack& stack) {
  auto field = std::dynamic_pointer_cast<TSTextField>(stack.focusedTextTarget());
  if (!field || !field->isVisibleInWindow()) return nullptr;
  const auto root = rootOf(field);
  if (!stack.overlays().empty()) {
    if (root != stack.overlays().back()) return nullptr;
    auto sheet = std::dynamic_pointer_cast<const TSSheetView>(root);
    return !sheet || sheet->isPresented() ? field : nullptr;
  }
  auto top = stack.topScreen();
  return top && root == top->view() ? field : nullptr;
}

void TSPageTextField::afterFrame() {
  auto stack = stack_.lock();
  auto field = stack ? TSShownTextField(*stack) : nullptr;
  if (!field) {
    if (shown_) tessilo_hide_page_field();
    shown_.reset();
    return;
  }
  Shown now{windowFrame(*field), field->text()};
  if (now == shown_ && !typedSinceLastFrame()) return;
  typedSinceLastFrame() = false;
  shown_ = now;
  const TSSize scene = stack->windowSize();
  tessilo_show_page_field(scene.width, scene.height, now.frame.x, now.frame.y, now.frame.width,
                          now.frame.height, field->cornerRadius(), field->fontSize(),
                          css(field->backgroundColor()).c_str(), css(field->textColor()).c_str(),
                          field->isMultiline() ? 1 : 0, now.text.c_str(),
                          field->placeholder().c_str());
}

/// Text typed into the page's box, as SDL's text events (each holds at most 31 bytes, so a
/// longer piece is cut between characters).
extern "C" EMSCRIPTEN_KEEPALIVE void tessilo_page_typed(const char* utf8) {
  std::string_view rest = utf8 ? utf8 : "";
  constexpr size_t kMostBytes = SDL_TEXTINPUTEVENT_TEXT_SIZE - 1;
  while (!rest.empty()) {
    size_t cut = std::min(rest.size(), kMostBytes);
    while (cut < rest.size() && cut > 0 && (static_cast<unsigned char>(rest[cut]) & 0xC0) == 0x80)
      --cut;
    if (cut == 0) return;  // no character fits: not UTF-8
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::memcpy(event.text.text, rest.data(), cut);
    push(event);
    rest.remove_prefix(cut);
  }
}

/// A key pressed in the page's box: 8 Backspace, 13 Return, 27 Escape (SDL's own codes for
/// them); other codes are not passed on.
extern "C" EMSCRIPTEN_KEEPALIVE void tessilo_page_key(int code) {
  if (code != SDLK_BACKSPACE && code != SDLK_RETURN && code != SDLK_ESCAPE) return;
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.keysym.sym = code;
  event.key.keysym.scancode = SDL_GetScancodeFromKey(code);
  push(event);
  event.type = SDL_KEYUP;
  event.key.state = SDL_RELEASED;
  push(event);
}
