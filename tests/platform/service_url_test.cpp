// The addresses the game takes for its online service (the page's ?service=, the setting):
// http(s) with a host only, so nothing else is handed to the browser or libcurl.
#include <gtest/gtest.h>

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
