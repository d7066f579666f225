// What a player presses without touching the screen: the keyboard's and the gamepad's buttons
// mean the same few things to the screens.
#pragma once

#include <optional>
#include <string_view>
#include <utility>

/// One press of a control.
enum TSControl : int {
  TSControlUp,
  TSControlDown,
  TSControlLeft,
  TSControlRight,
  TSControlConfirm,  ///< Enter, the gamepad's A: presses the focused button
  TSControlDrop,     ///< Space, the gamepad's X or Y: the extra figure in a game, else Confirm
  TSControlPause,    ///< P, the gamepad's Start
  TSControlBack,     ///< Escape, the gamepad's B
};

/// The control a script names as its key: up, down, left, right, enter, space, p or escape.
inline std::optional<TSControl> TSControlForName(std::string_view name) {
  constexpr std::pair<std::string_view, TSControl> kNames[] = {
      {"up", TSControlUp},       {"down", TSControlDown},     {"left", TSControlLeft},
      {"right", TSControlRight}, {"enter", TSControlConfirm}, {"space", TSControlDrop},
      {"p", TSControlPause},     {"escape", TSControlBack},
  };
  for (const auto& [word, control] : kNames)
    if (word == name) return control;
  return std::nullopt;
}
