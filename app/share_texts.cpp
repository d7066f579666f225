// Share texts; the score is written with TSFormattedScore (1'234'567).
#include "app/share_texts.h"

#include "presentation/formatters.h"

// Assembles the sentences for posting from fixed wording, a score and an alias, keeping no state.
// Each Twitter text is its Facebook counterpart with an account tag at the end. Only the watch
// pair shares its wording in code; the menu and game-over pairs must be edited together.
std::string TSMenuTwitterText() {
  return "Play with me in Tessilo, action-puzzle game! @tallowbyte";
}

std::string TSMenuFacebookText() {
  return "Play with me in Tessilo, action-puzzle game!";
}

std::string TSGameOverTwitterText(uint32_t score) {
  return "You can't beat my score " + TSFormattedScore(score) +
         " in Tessilo action-puzzle game! @tallowbyte";
}

std::string TSGameOverFacebookText(uint32_t score) {
  return "You can't beat my score " + TSFormattedScore(score) + " in Tessilo action-puzzle game!";
}

// With own set, the alias is ignored and the text starts "Watch my game of".
std::string TSWatchFacebookText(const std::string& alias, uint32_t score, bool own) {
  return "Watch " + (own ? std::string("my") : alias + "'s") + " game of " +
         TSFormattedScore(score) + " in Tessilo action-puzzle game!";
}

std::string TSWatchTwitterText(const std::string& alias, uint32_t score, bool own) {
  return TSWatchFacebookText(alias, score, own) + " @tallowbyte";
}
