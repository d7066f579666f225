// The social posting service: which networks have an account set up, and the compose sheet in
// which the player edits a post before sending it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

/// The networks a post can go to.
enum TSSocialNetwork : int32_t {
  TSSocialNetworkTwitter = 0,
  TSSocialNetworkFacebook = 1,
};

/// Posts text, with an optional web address, to a network.
class TSSocialService {
 public:
  virtual ~TSSocialService() = default;
  /// Whether an account for the network is set up.
  virtual bool isAvailable(TSSocialNetwork network) const = 0;
  /// Sends a post the player confirmed.
  virtual void post(TSSocialNetwork network, const std::string& text,
                    const std::optional<std::string>& url) = 0;
};

/// The sheet in which the player edits and sends one post; it closes itself.
class TSComposeSheet {
 public:
  TSComposeSheet(TSSocialNetwork network, std::weak_ptr<TSSocialService> service)
      : network_(network), service_(std::move(service)) {}

  /// The network the post goes to.
  TSSocialNetwork network() const { return network_; }
  /// The text of the post as it stands.
  const std::string& text() const { return text_; }
  /// Sets the text the sheet opens with.
  void setInitialText(std::string text) { text_ = std::move(text); }
  /// The attached web address, if any.
  const std::optional<std::string>& url() const { return url_; }
  /// Attaches a web address.
  void addURL(std::string url) { url_ = std::move(url); }
  /// Whether the player already sent or cancelled the sheet.
  bool isFinished() const { return finished_; }

  /// The player sent the post, possibly after editing its text.
  void send(std::optional<std::string> editedText = std::nullopt) {
    if (finished_) return;
    finished_ = true;
    if (editedText) text_ = *editedText;
    if (auto service = service_.lock()) service->post(network_, text_, url_);
  }
  /// The player closed the sheet without posting.
  void cancel() { finished_ = true; }

 private:
  TSSocialNetwork network_;
  std::weak_ptr<TSSocialService> service_;
  std::string text_;
  std::optional<std::string> url_;
  bool finished_ = false;
};
