/*
 * Checks the process-wide set of backend addresses: the defaults, replacing them in code, and
 * overriding them one at a time by command-line option. Set and ApplyOption change shared state
 * that Get reads back, so the tests call Reset around their changes to return to the defaults.
 * Both routes bring addresses to one form, with a closing slash on the two config addresses and
 * none on the web API, analytics and saved-data ones.
 */
#include "engine/net/publisher_hosts.h"

#include <gtest/gtest.h>

using engine::PublisherHosts;
using engine::PublisherHostSettings;

namespace {

TEST(PublisherHosts, DefaultsAreHttpsAndTestsCanReplaceThem) {
  PublisherHostSettings d = PublisherHosts::Defaults();
  for (const std::string* v : {&d.config_primary, &d.config_fallback, &d.web_api,
                               &d.analytics_config, &d.saved_data_manager})
    EXPECT_TRUE(v->starts_with("https://")) << *v;
  // The config addresses end in a slash, unlike the bare hosts expected further down for the other
  // fields.
  EXPECT_TRUE(d.config_primary.ends_with("/"));
  EXPECT_TRUE(d.config_fallback.ends_with("/"));
  EXPECT_NE(d.config_primary, d.config_fallback);
  EXPECT_EQ(d.saved_data_manager, d.web_api);
  EXPECT_EQ(PublisherHosts::Get(), d);

  // The slash closing the base must not be doubled: it gives "/app_config/" after the port, and is
  // dropped where the bare host is expected.
  PublisherHosts::Set(PublisherHosts::Local("http://127.0.0.1:8123/"));
  PublisherHostSettings l = PublisherHosts::Get();
  EXPECT_EQ(l.config_primary, "http://127.0.0.1:8123/app_config/");
  EXPECT_EQ(l.config_fallback, "http://127.0.0.1:8123/app_config_fallback/");
  EXPECT_EQ(l.web_api, "http://127.0.0.1:8123");
  EXPECT_EQ(l.analytics_config, "http://127.0.0.1:8123");
  EXPECT_EQ(l.saved_data_manager, "http://127.0.0.1:8123");
  PublisherHosts::Reset();
  EXPECT_EQ(PublisherHosts::Get(), d);
}

TEST(PublisherHosts, CommandLineOptionsSetOneHostEachAndRefuseNonHttpAddresses) {
  // The member pointer names the one setting an option should change, so a single loop can check
  // different fields.
  struct Case {
    const char* name;
    const char* value;
    bool ok;
    std::string PublisherHostSettings::*field;
    const char* expected;
  };
  const Case cases[] = {
      {"--config-host", "http://127.0.0.1:1/c", true, &PublisherHostSettings::config_primary,
       "http://127.0.0.1:1/c/"},
      {"--config-fallback-host", "http://h/f/", true, &PublisherHostSettings::config_fallback,
       "http://h/f/"},
      {"--web-api-host", "https://api.test/", true, &PublisherHostSettings::web_api,
       "https://api.test"},
      {"--analytics-host", "http://a.test", true, &PublisherHostSettings::analytics_config,
       "http://a.test"},
      {"--saved-data-host", "http://s.test", true, &PublisherHostSettings::saved_data_manager,
       "http://s.test"},
      {"--web-api-host", "ftp://x", false, &PublisherHostSettings::web_api, nullptr},
      {"--web-api-host", "api.test", false, &PublisherHostSettings::web_api, nullptr},
      {"--web-api-host", "http://", false, &PublisherHostSettings::web_api, nullptr},
      {"--frames", "http://x", false, &PublisherHostSettings::web_api, nullptr},
  };
  for (const Case& c : cases) {
    // Without this, a refused row would be compared with the defaults while still holding values
    // from earlier accepted rows.
    PublisherHosts::Reset();
    std::string error;
    EXPECT_EQ(PublisherHosts::IsOption(c.name), std::string(c.name) != "--frames") << c.name;
    EXPECT_EQ(PublisherHosts::ApplyOption(c.name, c.value, &error), c.ok)
        << c.name << " " << c.value;
    PublisherHostSettings now = PublisherHosts::Get();
    if (c.ok) {
      EXPECT_EQ(now.*c.field, c.expected) << c.name;
      EXPECT_EQ(error, "");
    } else {
      // A refused option leaves the whole set untouched, not just its own field.
      EXPECT_EQ(now, PublisherHosts::Defaults()) << c.name << " " << c.value;
      EXPECT_FALSE(error.empty());
    }
  }
  PublisherHosts::Reset();
  std::string error;
  ASSERT_TRUE(PublisherHosts::ApplyOption("--local-backend", "http://127.0.0.1:9", &error));
  EXPECT_EQ(PublisherHosts::Get(), PublisherHosts::Local("http://127.0.0.1:9"));
  PublisherHosts::Reset();  // no test world resets it for the next test
}

}  // namespace
