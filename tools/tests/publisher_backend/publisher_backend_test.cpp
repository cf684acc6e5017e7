/*
 * Runs the publisher backend inside the test process and sends it requests with the engine's web
 * client. The fixture gives the backend a folder of configuration files and a path for its record
 * file. The tests compare what the client receives with what the backend kept in memory and wrote
 * to the record, then switch on failures and check how the client reports them.
 */
#include "publisher_backend.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/net/web_request.h"
#include "engine/testing/test_world.h"

using engine::WebRequest;
using engine::WebRequestResult;

namespace {

class PublisherBackendTest : public ::testing::Test {
 protected:
  // The backend member is already constructed when this runs, so it has to find files added after
  // its start. The analytics file holds the placeholder {backend} and a zero timestamp, both of
  // which the served answer must replace.
  void SetUp() override {
    std::ofstream(dir.File("com.wimoworks.app.demo.free.android.json")) << "{\"info\":{}}";
    std::ofstream(root.File("secret.json")) << "secret";
    std::filesystem::create_directories(dir.File("analytics"));
    std::ofstream(dir.File("analytics/com.wimo.demo.json"))
        << R"({"trackingEndpoint": "{backend}/api/v1/track", "timestamp": 0, "defaultEvents": []})";
  }
  // Sends and blocks until the request is finished, then hands it back for its result, text and
  // headers. Running out of time is only an expectation, so the caller still goes on with the
  // unfinished request.
  WebRequest Fetch(WebRequest req) {
    req.Send();
    EXPECT_TRUE(req.Wait(10));
    return req;
  }
  engine::testing::TempDir root;
  engine::testing::TempDir dir;
  // Members are initialised in declaration order: record needs root, and backend needs dir and
  // record. Destruction runs the other way, so the backend is gone before the folders it uses.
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
  // The empty name asks for the folder itself; %2F and %2E are an encoded slash and dot, so the
  // last two are paths upwards once decoded.
  const std::string bad[] = {"missing.json", "", "..", "..%2Fsecret.json", "%2E%2E/secret.json"};
  for (const std::string& name : bad) {
    WebRequest r = Fetch(WebRequest::Get(backend.hosts().config_primary + name));
    EXPECT_EQ(r.result(), WebRequestResult::ProtocolError) << name;
    EXPECT_EQ(r.responseCode(), 404) << name;
    EXPECT_EQ(r.text().find("secret"), std::string::npos) << name;
  }
}

TEST_F(PublisherBackendTest, RecordsEveryPost) {
  // The newline must be escaped in the record, or getline below would cut the entry in two. The
  // byte 0xFF is never valid UTF-8 and so cannot stand in JSON text as it is: only the copy in
  // memory is compared byte for byte, the recorded one by its beginning.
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

TEST_F(PublisherBackendTest, ServesTheAnalyticsConfigurationOfABundleIdPointingAtItself) {
  WebRequest ok =
      Fetch(WebRequest::Get(backend.base() + "/api/v1/config?bundle_id=com.wimo.demo&app_id=682&"
                                             "platform=android&cl=en-US"));
  ASSERT_EQ(ok.result(), WebRequestResult::Success) << ok.text();
  EXPECT_EQ(ok.GetResponseHeader("Content-Type"), "application/json");
  auto config = nlohmann::json::parse(ok.text());
  EXPECT_EQ(config["trackingEndpoint"], backend.base() + "/api/v1/track");
  EXPECT_GT(config["timestamp"].get<int64_t>(), 1700000000000) << "the time of the answer";
  auto requests = backend.server().Requests();
  // One request so far, so index 0 is the fetch above. The query is kept as sent, with its
  // parameters in order, and the record file gets a line for this GET as well.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].query, "bundle_id=com.wimo.demo&app_id=682&platform=android&cl=en-US");
  std::ifstream in(record);
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_EQ(nlohmann::json::parse(line)["query"], requests[0].query);

  for (const std::string bad : {"com.other", "..%2Fsecret", "", "analytics"}) {
    WebRequest r = Fetch(WebRequest::Get(backend.base() + "/api/v1/config?bundle_id=" + bad));
    EXPECT_EQ(r.responseCode(), 404) << bad;
  }
  // The analytics folder is not an app configuration.
  EXPECT_EQ(Fetch(WebRequest::Get(backend.hosts().config_primary + "analytics")).responseCode(),
            404);
}

TEST_F(PublisherBackendTest, ListsTheRecordedPosts) {
  Fetch(
      WebRequest::Post(backend.base() + "/api/v1/track", R"({"records": []})", "application/json"));
  Fetch(WebRequest::Post(backend.base() + "/other?x=1", "plain", "text/plain"));
  WebRequest list = Fetch(WebRequest::Get(backend.base() + "/recorded/posts"));
  ASSERT_EQ(list.result(), WebRequestResult::Success);
  // Comparing parsed values ignores spacing and key order but not the order of the posts. A JSON
  // body is listed as a string, not as nested JSON.
  EXPECT_EQ(nlohmann::json::parse(list.text()), nlohmann::json::parse(R"([
              {"path": "/api/v1/track", "query": "", "content_type": "application/json",
               "body": "{\"records\": []}"},
              {"path": "/other", "query": "x=1", "content_type": "text/plain", "body": "plain"}])"));
}

TEST_F(PublisherBackendTest, FailureSwitchesAnswerErrorsDropOrNothing) {
  const std::string config = backend.base() + "/api/v1/config?bundle_id=com.wimo.demo";
  const std::string track = backend.base() + "/api/v1/track";
  // A mode stays set until it is named again, so the order of the cases matters. The second sets
  // config=ok to undo the first one's error; the third names only posts and relies on that ok; the
  // fourth sets posts=ok to undo the drop.
  struct Case {
    const char* modes;
    WebRequestResult config;
    WebRequestResult post;
  } cases[] = {
      {"config=error", WebRequestResult::ProtocolError, WebRequestResult::Success},
      {"config=ok&posts=error", WebRequestResult::Success, WebRequestResult::ProtocolError},
      {"posts=drop", WebRequestResult::Success, WebRequestResult::ConnectionError},
      {"config=drop&posts=ok", WebRequestResult::ConnectionError, WebRequestResult::Success},
  };
  for (const Case& c : cases) {
    WebRequest sw = Fetch(WebRequest::Get(backend.base() + "/backend/mode?" + c.modes));
    ASSERT_EQ(sw.result(), WebRequestResult::Success) << c.modes;
    EXPECT_EQ(Fetch(WebRequest::Get(config)).result(), c.config) << c.modes;
    EXPECT_EQ(Fetch(WebRequest::Post(track, "{}", "application/json")).result(), c.post) << c.modes;
  }
  // The configuration route is still dropping here, yet the mode route answers; an unknown mode
  // word gives 400.
  EXPECT_EQ(Fetch(WebRequest::Get(backend.base() + "/backend/mode?posts=sometimes")).responseCode(),
            400);
  backend.SetPostMode(tools::PublisherBackend::Mode::Never);
  WebRequest never = WebRequest::Post(track, "{}", "application/json");
  // In this mode no answer comes, so the client's own timeout has to end the request, well before
  // the limit of the Wait below. It is then reported as a connection error, told apart from a drop
  // by its text.
  never.SetTimeout(0.5);
  never.Send();
  ASSERT_TRUE(never.Wait(10));
  EXPECT_EQ(never.result(), WebRequestResult::ConnectionError);
  // Leaving out the first letter accepts both "Timeout" and "timeout".
  EXPECT_NE(never.error().find("imeout"), std::string::npos) << never.error();
}

}  // namespace
