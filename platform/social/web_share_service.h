// Posting through the networks' web share addresses, opened with the desktop's URL opener.
// Whether an account counts as set up is a setting of the store it is given.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/social_service.h"

class TSSettingsStore;

/// Runs a program with its arguments, no shell between; false when it could not be started.
using TSProgramLauncher = std::function<bool(const std::vector<std::string>& arguments)>;

/// Starts the program in the background (posix_spawnp) and reaps it when it ends.
bool TSLaunchProgram(const std::vector<std::string>& arguments);
/// Whether this machine has a program to open links with (`xdg-open` on the PATH).
bool TSCanOpenLinks();

/// Percent-encodes everything but the unreserved characters (letters, digits, "-._~").
std::string TSUrlEncode(std::string_view text);

/// The posting service of the desktop.
class TSWebShareService : public TSSocialService {
 public:
  /// Setting keys (bool) saying the Twitter and the Facebook account are set up.
  static constexpr const char* kTwitterAccountKey = "SocialTwitterAccount";
  static constexpr const char* kFacebookAccountKey = "SocialFacebookAccount";

  /// Opens share addresses with `xdg-open` through the launcher; the account settings live in
  /// `store`.
  explicit TSWebShareService(std::shared_ptr<TSSettingsStore> store,
                             TSProgramLauncher launcher = TSLaunchProgram,
                             std::function<bool()> canOpenLinks = TSCanOpenLinks);

  /// A network's share page needs no account of ours: a post can go wherever a link opens,
  /// or where the network's account setting says it is set up.
  bool isAvailable(TSSocialNetwork network) const override;
  /// Opens the network's share address for the text and link.
  void post(TSSocialNetwork network, const std::string& text,
            const std::optional<std::string>& url) override;

  /// Marks the network's account as set up or not, and flushes the settings.
  void setAccountSetUp(TSSocialNetwork network, bool setUp);
  /// The web share address of a post.
  static std::string shareAddress(TSSocialNetwork network, const std::string& text,
                                  const std::optional<std::string>& url);

 private:
  std::shared_ptr<TSSettingsStore> store_;
  TSProgramLauncher launcher_;
  std::function<bool()> canOpenLinks_;
};
