// The desktop posting service: share addresses, percent-encoding and the URL opener.
#include "platform/social/web_share_service.h"

#include "engine/settings_store.h"

namespace {

// Posts by building a network's share address and handing it to the launcher as the argument of
// xdg-open. Whether a post may go is settled first, by the link check or else by a flag in the
// settings store. Any network other than Twitter is handled as Facebook, for the flag's key and
// for the address alike.
const char* accountKey(TSSocialNetwork network) {
  return network == TSSocialNetworkTwitter ? TSWebShareService::kTwitterAccountKey
                                           : TSWebShareService::kFacebookAccountKey;
}

}  // namespace

// Works byte by byte, so a UTF-8 "é" becomes %C3%A9 and a space %20.
std::string TSUrlEncode(std::string_view text) {
  static const char* const kHex = "0123456789ABCDEF";
  std::string encoded;
  for (char c : text) {
    // Where char is signed, a byte above 0x7F would be negative and the shift below would index
    // outside kHex.
    auto byte = static_cast<unsigned char>(c);
    bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                      (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                      byte == '~';
    if (unreserved) {
      encoded += c;
    } else {
      encoded += '%';
      encoded += kHex[byte >> 4];
      encoded += kHex[byte & 0xF];
    }
  }
  return encoded;
}

TSWebShareService::TSWebShareService(std::shared_ptr<TSSettingsStore> store,
                                     TSProgramLauncher launcher, std::function<bool()> canOpenLinks)
    : store_(std::move(store)),
      launcher_(std::move(launcher)),
      canOpenLinks_(std::move(canOpenLinks)) {}

bool TSWebShareService::isAvailable(TSSocialNetwork network) const {
  // The setting counts only when the check is absent or says no.
  if (canOpenLinks_ && canOpenLinks_()) return true;
  return store_->boolForKey(accountKey(network));
}

void TSWebShareService::setAccountSetUp(TSSocialNetwork network, bool setUp) {
  store_->setObject(accountKey(network), setUp);
  store_->synchronize();
}

std::string TSWebShareService::shareAddress(TSSocialNetwork network, const std::string& text,
                                            const std::optional<std::string>& url) {
  if (network == TSSocialNetworkTwitter) {
    std::string address = "https://twitter.com/intent/tweet?text=" + TSUrlEncode(text);
    // Encoding keeps an "&" or "#" inside the link from cutting the parameter short.
    if (url) address += "&url=" + TSUrlEncode(*url);
    return address;
  }
  std::string address = "https://www.facebook.com/sharer/sharer.php?quote=" + TSUrlEncode(text);
  if (url) address += "&u=" + TSUrlEncode(*url);
  return address;
}

void TSWebShareService::post(TSSocialNetwork network, const std::string& text,
                             const std::optional<std::string>& url) {
  // Calling an empty std::function would throw, so without a launcher a post does nothing.
  if (!isAvailable(network) || !launcher_) return;
  launcher_({"xdg-open", shareAddress(network, text, url)});
}
