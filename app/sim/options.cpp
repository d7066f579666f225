// Reading the simulator's command line.
#include "app/sim/options.h"

#include <charconv>
#include <limits>

#include "online/daily_day.h"

namespace {

// Turns the argument list into options or the first error found. The parser walks the arguments
// once and stores each value as it goes; rules that join several options are checked only after
// the walk, so options may come in any order. Numbers go through readWhole, which accepts a text
// only when all of it converts: "12x", an empty text and a value too large for the type are
// refused.
template <typename Number>
bool readWhole(const std::string& text, Number& out) {
  const char* end = text.data() + text.size();
  auto result = std::from_chars(text.data(), end, out);
  return result.ec == std::errc() && result.ptr == end && !text.empty();
}

}  // namespace

const char* TSSimUsage() {
  return "usage: tessilo-sim [--device phone|tablet] [--seed N] [--data-dir DIR]\n"
         "                   [--saved-game SCORE.TURN.DESTROYED.LEVEL.BOARD] [--tutorial on|off]\n"
         "                   [--autoplay GAMES] [--record FILE] [--player-game ID:N]\n"
         "                   [--service URL\n"
         "                   [--sign-in NAME] [--add-friend CODE]... [--challenge]\n"
         "                   [--daily | --day YYYY-MM-DD]] [SCRIPT]\n"
         "       tessilo-sim --replay FILE\n";
}

TSSimOptionsResult TSParseSimOptions(const std::vector<std::string>& args) {
  TSSimOptionsResult result;
  TSSimOptions& o = result.options;
  // Returns a copy of the result in which the options read so far stand beside the error, so a
  // caller has to test the error first.
  auto fail = [&](const std::string& message) {
    result.error = message;
    return result;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // An option listed here takes the next argument whatever it looks like: "--data-dir --daily"
    // names a folder "--daily". A new option with a value belongs both here and in the chain
    // below; left out here, it would get an empty value and its real one would be read as the next
    // argument.
    const bool takesValue = arg == "--device" || arg == "--seed" || arg == "--data-dir" ||
                            arg == "--saved-game" || arg == "--tutorial" || arg == "--autoplay" ||
                            arg == "--service" || arg == "--sign-in" || arg == "--add-friend" ||
                            arg == "--record" || arg == "--replay" || arg == "--player-game" ||
                            arg == "--day";
    if (takesValue && i + 1 >= args.size()) return fail(arg + " needs a value");
    const std::string value = takesValue ? args[i + 1] : std::string();
    if (takesValue) ++i;
    if (arg == "--device") {
      if (value != "phone" && value != "tablet") return fail("--device is phone or tablet");
      o.tablet = value == "tablet";
    } else if (arg == "--seed") {
      if (!readWhole(value, o.seed)) return fail("--seed needs a whole number");
    } else if (arg == "--data-dir") {
      if (value.empty()) return fail("--data-dir needs a folder");
      o.dataDir = value;
    } else if (arg == "--saved-game") {
      o.savedGame = value;
    } else if (arg == "--tutorial") {
      if (value != "on" && value != "off") return fail("--tutorial is on or off");
      o.tutorial = value == "on";
    } else if (arg == "--record" || arg == "--replay") {
      if (value.empty()) return fail(arg + " needs a file");
      (arg == "--record" ? o.recordPath : o.replayPath) = value;
    } else if (arg == "--autoplay") {
      uint32_t games = 0;
      // The number is unsigned, so "-1" fails to convert; zero converts and is refused separately.
      if (!readWhole(value, games) || games == 0) return fail("--autoplay needs a number of games");
      o.autoplayGames = games;
    } else if (arg == "--service") {
      o.serviceURL = value;
    } else if (arg == "--sign-in") {
      o.signInName = value;
    } else if (arg == "--add-friend") {
      o.friendCodes.push_back(value);
    } else if (arg == "--player-game") {
      // The last colon splits the value, so an ID may hold colons itself: "a:b:3" is game 3 of
      // player "a:b". A colon at position 0 would leave no ID.
      const size_t colon = value.rfind(':');
      uint32_t game = 0;
      if (colon == std::string::npos || colon == 0 || !readWhole(value.substr(colon + 1), game) ||
          game == 0)
        return fail("--player-game needs a player ID, a colon and a game number from 1");
      o.playerGame = std::make_pair(value.substr(0, colon), game);
    } else if (arg == "--challenge") {
      o.challengeFriends = true;
    } else if (arg == "--daily") {
      // Giving the optional a value is enough for the checks below to treat --daily like --day;
      // whichever comes last decides the day.
      o.dailyDay = "";
    } else if (arg == "--day") {
      const auto day = TSParseDay(value);
      if (!day) return fail("--day needs a date, YYYY-MM-DD");
      o.dailyDay = TSDayDigits(*day);
    } else if (arg.size() > 1 && arg[0] == '-' && arg != "-") {
      return fail("unknown option " + arg);
    } else {
      // A lone "-" ends up here as well and is kept as the path, which main takes for standard
      // input.
      if (o.scriptPath) return fail("only one script");
      o.scriptPath = arg;
    }
  }
  if (o.autoplayGames && o.scriptPath) return fail("--autoplay runs without a script");
  // TSSimService reads the data folder without testing for it, so this check is its precondition.
  if (o.serviceURL && !o.dataDir) return fail("--service keeps its account in --data-dir");
  // Together with the rules around it, a daily game needs --service, --data-dir and --record.
  if (o.dailyDay && !o.serviceURL) return fail("the daily game is the service's: --service URL");
  if (o.dailyDay && !o.recordPath) return fail("a daily game is verified by its --record FILE");
  if (o.playerGame && o.serviceURL)
    return fail("--player-game plays without a service (--service seeds as its account)");
  // main branches to the replay before it looks at these options, so they would otherwise be
  // dropped without a word.
  if (o.replayPath && (o.autoplayGames || o.scriptPath || o.recordPath))
    return fail("--replay plays the recording alone");
  return result;
}
