// Names of the turn machine's states.
#include "play/game_state_names.h"

#include <array>
#include <utility>

namespace {

// Turns the turn machine's states into text and back by searching one table in both directions, so
// the two agree. The mutating state is kept out of the table, so it yields no name, and reading it
// back needs its own test before the search.
constexpr std::array<std::pair<TSGameState, std::string_view>, 8> kStateNames{{
    {TSGameStateNone, "None"},
    {TSGameStateBeginning, "Beginning"},
    {TSGameStateSpawning, "Spawning"},
    {TSGameStateFalling, "Falling"},
    {TSGameStateMatching, "Matching"},
    {TSGameStateRemoving, "Removing"},
    {TSGameStateBombing, "Bombing"},
    {TSGameStateGameOver, "GameOver"},
}};

}  // namespace

std::optional<std::string_view> TSGameStateName(TSGameState state) {
  for (const auto& [value, name] : kStateNames) {
    if (value == state) return name;
  }
  return std::nullopt;
}

std::optional<TSGameState> TSGameStateFromName(std::string_view name) {
  if (name == "Mutating") return TSGameStateMutating;
  for (const auto& [value, text] : kStateNames) {
    if (text == name) return value;
  }
  return std::nullopt;
}
