// Posting to Twitter or Facebook: the compose sheet when the account is set up, an alert
// pointing to the settings when it is not.
#include "services/social_manager.h"

#include <algorithm>
#include <cctype>

#include "services/shared_instance.h"

namespace {

// Turns a text and an optional link into a compose sheet, or into an alert when the network cannot
// be used. Both public posting methods end in post, which checks the UI, then the account, and
// only then builds the sheet. Without a UI a post does nothing, not even an alert, so setServiceUI
// has to come first.
TSAlert unavailableAlert(TSSocialNetwork network) {
  if (network == TSSocialNetworkTwitter) {
    return {"Twitter",
            "You need to connect to Twitter before you can tweet. Do it in Settings.",
            {"OK"}};
  }
  return {"Facebook",
          "You need to connect to Facebook before you can post messages. Do it in Settings.",
          {"OK"}};
}

// Only the text is lowered, so the prefix must be given in lower case.
bool startsWithNoCase(const std::string& text, const std::string& prefix) {
  if (text.size() < prefix.size()) return false;
  return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char lower, char c) {
    // std::tolower is undefined for negative values other than EOF, which a plain char above 127
    // can be; hence the cast.
    return std::tolower(static_cast<unsigned char>(c)) == lower;
  });
}

}  // namespace

bool TSIsWebAddress(const std::string& text) {
  std::string rest;
  if (startsWithNoCase(text, "https://")) {
    rest = text.substr(8);
  } else if (startsWithNoCase(text, "http://")) {
    rest = text.substr(7);
  } else {
    return false;
  }
  // Printable ASCII only, no spaces, and a host before any path, query or fragment.
  for (char c : text) {
    // Bytes above 127 are negative where char is signed and fail the first test; where it is
    // unsigned they fail the second.
    if (c <= ' ' || c >= 127) return false;
  }
  // With no delimiter the position is npos and substr takes the whole rest.
  std::size_t hostEnd = rest.find_first_of("/?#");
  std::string host = rest.substr(0, hostEnd);
  // User information goes first, then the port: "a@b:80/c" gives "a@b:80", then "b:80", then "b".
  // Cutting at the colon first would go wrong on a user part that holds one.
  if (std::size_t at = host.rfind('@'); at != std::string::npos) host = host.substr(at + 1);
  if (std::size_t colon = host.rfind(':'); colon != std::string::npos) host = host.substr(0, colon);
  return !host.empty() && host.find_first_of("<>\"\\^`{|}") == std::string::npos;
}

std::shared_ptr<TSSocialManager> TSSocialManager::sharedManager() {
  return TSSharedInstance<TSSocialManager>::get();
}

void TSSocialManager::resetSharedManager() {
  TSSharedInstance<TSSocialManager>::reset();
}

void TSSocialManager::setSocialService(std::shared_ptr<TSSocialService> service) {
  service_ = std::move(service);
}

void TSSocialManager::setServiceUI(std::shared_ptr<TSGameServiceUI> ui) {
  ui_ = std::move(ui);
}

bool TSSocialManager::isTwitterAvailable() const {
  return service_ && service_->isAvailable(TSSocialNetworkTwitter);
}

bool TSSocialManager::isFacebookAvailable() const {
  return service_ && service_->isAvailable(TSSocialNetworkFacebook);
}

void TSSocialManager::postOnTwitter(const std::string& text,
                                    const std::optional<std::string>& url) {
  post(TSSocialNetworkTwitter, text, url);
}

void TSSocialManager::postOnFacebook(const std::string& text,
                                     const std::optional<std::string>& url) {
  post(TSSocialNetworkFacebook, text, url);
}

void TSSocialManager::post(TSSocialNetwork network, const std::string& text,
                           const std::optional<std::string>& url) {
  if (!ui_) return;
  // A missing service gives the same alert as an account that is not set up.
  if (!service_ || !service_->isAvailable(network)) {
    ui_->showAlert(unavailableAlert(network));
    return;
  }
  // The sheet is given the service too, as it is shown after this method has returned.
  auto sheet = std::make_shared<TSComposeSheet>(network, service_);
  sheet->setInitialText(text);
  // A link that is no web address is left out; the post goes without it.
  if (url && TSIsWebAddress(*url)) sheet->addURL(*url);
  ui_->presentComposeSheet(sheet);
}
