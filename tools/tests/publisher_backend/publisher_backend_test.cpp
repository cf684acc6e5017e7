#include "publisher_backend.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/net/web_request.h"
#include "engine/testing/test_world.h"

using engine::WebRequest;
using engine::WebRequestResult;

namespace {

class PublisherBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ofstream(dir.File("com.wimoworks.app.demo.free.android.json")) << "{\"info\":{}}";
    std::ofstream(root.File("secret.json")) << "secret";
  }
  WebRequest Fetch(WebRequest req) {
    req.Send();
    EXPECT_TRUE(req.Wait(10));
    return req;
  }
  engine::testing::TempDir root;
  engine::testing::TempDir dir;
  std::string record = root.File("posts.jsonl");
  tools::PublisherBackend backend{dir.path(), 0, record};
};

TEST_F(PublisherBackendTest, ServesConfigurationFilesOnBothServersAndNothingElse) {
  for (std::string base : {backend.hosts().config_primary, backend.hosts().config_fallback}) {
    WebRequest ok =
        Fetch(WebRequest::Get(base + "com.wimoworks.app.demo.free.android.json?lang=en&cl=en-US"));
    EXPECT_EQ(ok.result(), WebRequestResult::Success) << base;
    EXPECT_EQ(ok.text(), "{\"info\":{}}");
    EXPECT_EQ(ok.GetResponseHeader("Content-Type"), "application/json");
  }
  const std::string bad[] = {"missing.json", "", "..", "..%2Fsecret.json", "%2E%2E/secret.json"};
  for (const std::string& name : bad) {
    WebRequest r = Fetch(WebRequest::Get(backend.hosts().config_primary + name));
    EXPECT_EQ(r.result(), WebRequestResult::ProtocolError) << name;
    EXPECT_EQ(r.responseCode(), 404) << name;
    EXPECT_EQ(r.text().find("secret"), std::string::npos) << name;
  }
}

TEST_F(PublisherBackendTest, RecordsEveryPost) {
  std::string body = "{\"events\":[1,2]}\n\xff";
  WebRequest r = Fetch(WebRequest::Post(backend.base() + "/track", body, "application/json"));
  EXPECT_EQ(r.result(), WebRequestResult::Success);
  EXPECT_EQ(r.text(), "{\"status\":\"success\"}");
  ASSERT_EQ(backend.Posts().size(), 1u);
  EXPECT_EQ(backend.Posts()[0].body, body);

  std::ifstream in(record);
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  auto j = nlohmann::json::parse(line);
  EXPECT_EQ(j["path"], "/track");
  EXPECT_EQ(j["content_type"], "application/json");
  EXPECT_TRUE(j["body"].get<std::string>().starts_with("{\"events\":[1,2]}\n"));
}

}  // namespace
