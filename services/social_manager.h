// Posting a short text, optionally with a link, to Twitter or Facebook through the compose
// sheet of the social posting service; an alert when the account is not set up.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/social_service.h"
#include "online/online_service.h"

/// Opens the compose sheet for a post, or explains how to set up the account.
class TSSocialManager {
 public:
  /// The process-wide instance, created on first use.
  static std::shared_ptr<TSSocialManager> sharedManager();
  /// Drops the instance so the next `sharedManager` starts fresh (tests).
  static void resetSharedManager();

  /// The posting service; without one no network is available.
  void setSocialService(std::shared_ptr<TSSocialService> service);
  /// Where the compose sheet and the alerts are shown.
  void setServiceUI(std::shared_ptr<TSGameServiceUI> ui);

  /// Whether a Twitter account is set up.
  bool isTwitterAvailable() const;
  /// Whether a Facebook account is set up.
  bool isFacebookAvailable() const;

  /// Opens the Twitter sheet with the text and, when it is a web address, the link.
  void postOnTwitter(const std::string& text, const std::optional<std::string>& url);
  /// Opens the Twitter sheet with the text alone.
  void postOnTwitter(const std::string& text) { postOnTwitter(text, std::nullopt); }
  /// Opens the Facebook sheet with the text and, when it is a web address, the link.
  void postOnFacebook(const std::string& text, const std::optional<std::string>& url);
  /// Opens the Facebook sheet with the text alone.
  void postOnFacebook(const std::string& text) { postOnFacebook(text, std::nullopt); }

 private:
  void post(TSSocialNetwork network, const std::string& text,
            const std::optional<std::string>& url);

  std::shared_ptr<TSSocialService> service_;
  std::shared_ptr<TSGameServiceUI> ui_;
};

/// Whether the text is an absolute http or https address with a host.
bool TSIsWebAddress(const std::string& text);
