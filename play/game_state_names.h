// The names of the turn machine's states (the states themselves are declared with the model).
#pragma once

#include <optional>
#include <string_view>

#include "model/game_state.h"

/// The state's name ("Matching", ...); none for the mutating state and unknown values.
std::optional<std::string_view> TSGameStateName(TSGameState state);

/// The state named so, as TSGameStateName names it; "Mutating" is accepted too.
std::optional<TSGameState> TSGameStateFromName(std::string_view name);
