// The addresses the game takes for its online service (the page's ?service=, the setting):
// http(s) with a host only, so nothing else is handed to the browser or libcurl; the command
// line's address before the setting's.
#include <gtest/gtest.h>

#include "engine/settings_store.h"
#include "platform/gameservice/service_choice.h"

TEST(ServiceURL, OnlyHttpAddressesWithAHostAreTaken) {
  struct Case {
    const char* url;
    bool taken;
  };
  const Case cases[] = {
      {"http://127.0.0.1:8717", true},
      {"https://play.example.org/tessilo/", true},
      {"HTTPS://Play.Example.org", true},
      {"http://[::1]:8717", true},
      {"", false},
      {"127.0.0.1:8717", false},
      {"file:///data/settings.json", false},
      {"javascript:alert(1)", false},
      {"ftp://play.example.org", false},
      {"http://", false},
      {"http:///path", false},
      {"http://play example.org", false},
      {"http://play.example.org/\n", false},
  };
  for (const auto& c : cases) EXPECT_EQ(TSIsServiceURL(c.url), c.taken) << c.url;
}

TEST(ServiceURL, TheCommandLineComesBeforeTheSettingAndEmptyMeansNone) {
  struct Case {
    std::optional<std::string> commandLine;
    std::optional<std::string> setting;
    std::optional<std::string> chosen;
  };
  const Case cases[] = {
      {"http://a.example", "http://b.example", "http://a.example"},
      {std::nullopt, "http://b.example", "http://b.example"},
      {"", "http://b.example", "http://b.example"},
      {std::nullopt, "", std::nullopt},
      {std::nullopt, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    TSMemorySettingsStore store;
    if (c.setting) store.setObject(kTSServiceURLKey, *c.setting);
    EXPECT_EQ(TSChosenServiceURL(c.commandLine, store), c.chosen)
        << c.commandLine.value_or("(none)") << " / " << c.setting.value_or("(none)");
  }
}
