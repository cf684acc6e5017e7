/*
 * Drives the web request client over real sockets against a scripted local server. A typical test
 * sets a route, builds a request, sends it and waits for it to finish, then compares what the
 * client reports with what the server recorded. Failures split in two: an HTTP status of 400 or
 * above is a protocol error that keeps its code and body, while a transfer that never completes,
 * is aborted or is refused is a connection error. The active and unsettled counts are shared by
 * all requests in the process, so a test reading them needs earlier requests to have ended. The
 * last test covers URL escaping and needs no server.
 */
#include "engine/net/web_request.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/tasks.h"
#include "engine/testing/local_server.h"

using engine::WebRequest;
using engine::WebRequestResult;
using engine::testing::LocalServer;
using engine::testing::ScriptedResponse;

namespace {

constexpr double kTransferLimit = 10.0;  // seconds a local transfer may take at most

// Every byte value, so text and binary paths are both exercised.
std::string AllBytes() {
  // The result is 270 bytes: 256 single values, with a zero byte first, then 14 bytes that look
  // like a multipart delimiter. Code that stops at a zero, rewrites line ends or looks for a fixed
  // boundary would damage it.
  std::string s;
  for (int i = 0; i < 256; ++i) s += static_cast<char>(i);
  return s + "\r\n--boundary\r\n";
}

// The test framework builds a new fixture for each test, so routes and recorded requests never
// carry over and request counts start at zero.
class WebRequestTest : public ::testing::Test {
 protected:
  LocalServer server;
};

TEST_F(WebRequestTest, GetSendsHeadersAndReadsBodyAndHeadersExactly) {
  ScriptedResponse answer = ScriptedResponse::Text(200, AllBytes(), "application/octet-stream");
  answer.headers = {{"X-Reply", "yes"}};
  server.SetRoute("GET", "/file", answer);

  WebRequest req = WebRequest::Get(server.Url("/file?a=1&b=x%20y"));
  req.SetRequestHeader("login-username", "user%40mail");
  req.SetRequestHeader("X-Empty", "");
  req.SetRequestHeader("X-Second", "a b;c");
  // Header names match without regard to case, so this overwrites "X-Second" rather than adding
  // another header.
  req.SetRequestHeader("X-SECOND", "replaced");
  req.Send();
  ASSERT_TRUE(req.Wait(kTransferLimit));

  EXPECT_EQ(req.result(), WebRequestResult::Success);
  EXPECT_EQ(req.responseCode(), 200);
  EXPECT_EQ(req.error(), "");
  EXPECT_EQ(req.text(), AllBytes());
  // Must stop the test on a mismatch, because the next line indexes byte 255.
  ASSERT_EQ(req.data().size(), AllBytes().size());
  // Holds only if bytes are read as unsigned; a signed one would give -1.
  EXPECT_EQ(req.data()[255], 255);
  EXPECT_EQ(req.GetResponseHeader("x-reply"), "yes");
  EXPECT_EQ(req.GetResponseHeader("Content-Type"), "application/octet-stream");
  EXPECT_EQ(req.GetResponseHeader("X-Missing"), "");

  auto got = server.Requests();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].method, "GET");
  EXPECT_EQ(got[0].path, "/file");
  // The query reaches the server still escaped; Param is what decodes "x%20y" to "x y".
  EXPECT_EQ(got[0].query, "a=1&b=x%20y");
  EXPECT_EQ(got[0].Param("b"), "x y");
  // Recorded exactly as sent: still escaped, and the empty one kept.
  EXPECT_EQ(got[0].Header("login-username"), "user%40mail");
  EXPECT_TRUE(got[0].HasHeader("X-Empty"));
  EXPECT_EQ(got[0].Header("X-Empty"), "");
  EXPECT_EQ(got[0].Header("x-second"), "replaced");
}

TEST_F(WebRequestTest, StatusCodesAreSortedIntoSuccessAndProtocolError) {
  struct Case {
    int status;
    WebRequestResult result;
  };
  // The rows 399 and 400 pin the boundary: everything listed below 400 is a success, even outside
  // the 2xx range.
  const Case cases[] = {
      {200, WebRequestResult::Success},       {201, WebRequestResult::Success},
      {204, WebRequestResult::Success},       {399, WebRequestResult::Success},
      {400, WebRequestResult::ProtocolError}, {404, WebRequestResult::ProtocolError},
      {500, WebRequestResult::ProtocolError}, {503, WebRequestResult::ProtocolError}};
  for (const Case& c : cases) {
    std::string path = "/status/" + std::to_string(c.status);
    // HTTP allows no body on a 204 answer, so that row expects empty text.
    std::string body = c.status == 204 ? "" : "{\"status\":\"failed\"}";
    server.SetRoute("GET", path, ScriptedResponse::Text(c.status, body, "application/json"));
    WebRequest req = WebRequest::Get(server.Url(path));
    req.Send();
    ASSERT_TRUE(req.Wait(kTransferLimit)) << c.status;
    EXPECT_EQ(req.result(), c.result) << c.status;
    EXPECT_EQ(req.responseCode(), c.status);
    // The body of a failed answer is still there to read.
    EXPECT_EQ(req.text(), body) << c.status;
    if (c.result == WebRequestResult::ProtocolError) {
      EXPECT_NE(req.error().find(std::to_string(c.status)), std::string::npos) << req.error();
    } else {
      EXPECT_EQ(req.error(), "");
    }
  }
}

TEST_F(WebRequestTest, NoServerIsAConnectionErrorNotAStatus) {
  // A second server is started only to obtain a port that was just in use. Once it stops, nothing
  // should be listening there and the connection is refused.
  LocalServer closed;
  std::string url = closed.Url("/x");
  closed.Stop();
  WebRequest req = WebRequest::Get(url);
  req.Send();
  ASSERT_TRUE(req.Wait(kTransferLimit));
  EXPECT_EQ(req.result(), WebRequestResult::ConnectionError);
  EXPECT_EQ(req.responseCode(), 0);
  EXPECT_FALSE(req.error().empty());
}

TEST_F(WebRequestTest, DroppedConnectionIsAConnectionError) {
  server.SetRoute("GET", "/drop", ScriptedResponse::Dropped(std::string(4096, 'd')));
  WebRequest req = WebRequest::Get(server.Url("/drop"));
  req.Send();
  ASSERT_TRUE(req.Wait(kTransferLimit));
  EXPECT_EQ(req.result(), WebRequestResult::ConnectionError);
  EXPECT_FALSE(req.error().empty());
  // Part of the body may have arrived before the drop, so the text need not be empty, but it must
  // not be the full 4096 bytes.
  EXPECT_LT(req.text().size(), 4096u);
}

TEST_F(WebRequestTest, PostSendsRawBodyAndContentTypeExactly) {
  server.SetRoute("POST", "/events", ScriptedResponse::Text(200, "ok"));
  WebRequest req = WebRequest::Post(server.Url("/events"), AllBytes(), "application/json");
  req.Send();
  ASSERT_TRUE(req.Wait(kTransferLimit));
  EXPECT_EQ(req.result(), WebRequestResult::Success);
  EXPECT_EQ(req.text(), "ok");
  auto got = server.Requests();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].method, "POST");
  EXPECT_EQ(got[0].body, AllBytes());
  EXPECT_EQ(got[0].Header("Content-Type"), "application/json");
  // With an "Expect: 100-continue" header a client may hold its body back until the server agrees,
  // which would delay the post.
  EXPECT_FALSE(got[0].HasHeader("Expect"));
}

TEST_F(WebRequestTest, LargePostArrivesWhole) {
  // The size, 3145735 bytes, is deliberately not a multiple of a usual buffer size, so the last
  // chunk is a partial one.
  std::string big(3 * 1024 * 1024 + 7, '\0');
  // Neighbouring bytes differ by 31 modulo 256 (7, 38, 69 and so on), so a lost or shifted piece
  // shows up unless it moves the data by a multiple of 256.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 31 + 7);
  server.SetRoute("POST", "/big", ScriptedResponse::Text(200, "ok"));
  WebRequest req = WebRequest::Post(server.Url("/big"), big, "application/octet-stream");
  req.Send();
  ASSERT_TRUE(req.Wait(kTransferLimit));
  EXPECT_EQ(req.result(), WebRequestResult::Success);
  ASSERT_EQ(server.RequestCount(), 1u);
  // Compared inside EXPECT_TRUE so that a mismatch does not print megabytes of binary data.
  EXPECT_TRUE(server.Requests()[0].body == big);
}

TEST_F(WebRequestTest, MultipartSendsOneFilePartExactly) {
  server.SetRoute("POST", "/upload", ScriptedResponse::Text(200, "{\"status\":\"success\"}"));
  // The names hold spaces and a non-ASCII letter, and the content contains a line resembling a
  // delimiter; all must arrive unchanged.
  engine::MultipartFile file{"my snapshot é", "my snapshot é.zip", "application/zip", AllBytes()};
  // The first query item has no "=", and must not gain one on the way.
  WebRequest req = WebRequest::PostMultipart(server.Url("/upload?T0K&bundle_id=com.x"), file);
  req.Send();
  ASSERT_TRUE(req.Wait(kTransferLimit));
  EXPECT_EQ(req.result(), WebRequestResult::Success);
  auto got = server.Requests();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].query, "T0K&bundle_id=com.x");
  EXPECT_TRUE(got[0].Header("Content-Type").starts_with("multipart/form-data; boundary="));
  ASSERT_EQ(got[0].parts.size(), 1u);
  EXPECT_EQ(got[0].parts[0].name, "my snapshot é");
  EXPECT_EQ(got[0].parts[0].file_name, "my snapshot é.zip");
  EXPECT_EQ(got[0].parts[0].content_type, "application/zip");
  EXPECT_EQ(got[0].parts[0].content, AllBytes());
}

TEST_F(WebRequestTest, PendingRequestShowsNoResultsUntilDone) {
  server.SetRoute("GET", "/never", ScriptedResponse::Never());
  WebRequest req = WebRequest::Get(server.Url("/never"));
  req.Send();
  // Waiting until the server has seen the request proves it is truly under way, so the empty
  // results below are those of a running transfer, not of one yet to start.
  ASSERT_TRUE(server.WaitForRequests(1, kTransferLimit));
  EXPECT_FALSE(req.isDone());
  EXPECT_EQ(req.result(), WebRequestResult::InProgress);
  EXPECT_EQ(req.responseCode(), 0);
  EXPECT_EQ(req.text(), "");
  EXPECT_EQ(WebRequest::ActiveCount(), 1u);
  req.Abort();
  // Abort is followed by a wait because a running transfer is not assumed to be finished when
  // Abort returns.
  ASSERT_TRUE(req.Wait(kTransferLimit));
  EXPECT_EQ(WebRequest::ActiveCount(), 0u);
}

// Once nothing is unsettled, every request sent reads as done: answered,
// slow, dropped and aborted ones alike.
TEST_F(WebRequestTest, NoUnsettledRequestMeansEveryResultShows) {
  ScriptedResponse slow = ScriptedResponse::Text(200, "late");
  slow.delay_seconds = 0.2;
  server.SetRoute("GET", "/slow", slow);
  server.SetRoute("GET", "/ok", ScriptedResponse::Text(200, "ok"));
  server.SetRoute("GET", "/drop", ScriptedResponse::Dropped());
  server.SetRoute("GET", "/never", ScriptedResponse::Never());
  for (int round = 0; round < 8; ++round) {
    std::vector<WebRequest> sent;
    // One never-answering request only: each holds a server thread until the end.
    for (const char* path : {"/ok", "/slow", "/drop", round == 0 ? "/never" : "/ok", "/ok"}) {
      sent.push_back(WebRequest::Get(server.Url(path)));
      sent.back().Send();
    }
    // The slow route holds its answer for 0.2 seconds, so at least that request should still be
    // open here.
    EXPECT_GE(WebRequest::UnsettledCount(), 1u);
    if (round == 0) {
      ASSERT_TRUE(server.WaitForRequests(4, kTransferLimit));
      // Index 3 is the never-answering request in this round; without the abort the count could
      // not reach zero.
      sent[3].Abort();
    }
    // A limit on the loop below, so a request that never settles fails the assertion instead of
    // hanging the run.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Polls the count rather than calling Wait on the requests, since the point is that a zero
    // count alone is enough for isDone to be true on each.
    while (WebRequest::UnsettledCount() > 0 && std::chrono::steady_clock::now() < end)
      std::this_thread::yield();
    ASSERT_EQ(WebRequest::UnsettledCount(), 0u);
    for (const WebRequest& r : sent) EXPECT_TRUE(r.isDone()) << r.url();
    EXPECT_EQ(sent[1].text(), "late");
  }
}

TEST_F(WebRequestTest, TimeOutEndsANeverAnsweringRequest) {
  server.SetRoute("GET", "/never", ScriptedResponse::Never());
  WebRequest req = WebRequest::Get(server.Url("/never"));
  // Far below the 10 second wait limit, so a successful Wait shows that the request's own time-out
  // ended it.
  req.SetTimeout(0.2);
  req.Send();
  ASSERT_TRUE(req.Wait(kTransferLimit));
  EXPECT_EQ(req.result(), WebRequestResult::ConnectionError);
  EXPECT_EQ(req.error(), "Request timeout");
}

TEST_F(WebRequestTest, DelayedAnswerWithinTheTimeOutSucceeds) {
  ScriptedResponse slow = ScriptedResponse::Text(200, "late");
  slow.delay_seconds = 0.1;
  server.SetRoute("GET", "/slow", slow);
  WebRequest req = WebRequest::Get(server.Url("/slow"));
  req.SetTimeout(5);
  req.Send();
  ASSERT_TRUE(req.Wait(kTransferLimit));
  EXPECT_EQ(req.result(), WebRequestResult::Success);
  EXPECT_EQ(req.text(), "late");
}

TEST_F(WebRequestTest, AbortEndsTheTransferAndLeavesFinishedOnesAlone) {
  server.SetRoute("GET", "/never", ScriptedResponse::Never());
  server.SetRoute("GET", "/ok", ScriptedResponse::Text(200, "ok"));

  WebRequest running = WebRequest::Get(server.Url("/never"));
  running.Send();
  ASSERT_TRUE(server.WaitForRequests(1, kTransferLimit));
  running.Abort();
  ASSERT_TRUE(running.Wait(kTransferLimit));
  EXPECT_EQ(running.result(), WebRequestResult::ConnectionError);
  EXPECT_EQ(running.error(), "Request aborted");

  WebRequest unsent = WebRequest::Get(server.Url("/ok"));
  unsent.Abort();
  // No Wait is needed: aborting a request that was never sent finishes it at once.
  EXPECT_TRUE(unsent.isDone());
  EXPECT_EQ(unsent.result(), WebRequestResult::ConnectionError);
  unsent.Send();  // a finished request is not sent again
  // The one recorded request is the earlier "/never"; the ignored Send added nothing.
  EXPECT_EQ(server.RequestCount(), 1u);

  WebRequest done = WebRequest::Get(server.Url("/ok"));
  done.Send();
  ASSERT_TRUE(done.Wait(kTransferLimit));
  // Too late to matter: the result and text of a finished request stay as they were.
  done.Abort();
  EXPECT_EQ(done.result(), WebRequestResult::Success);
  EXPECT_EQ(done.text(), "ok");
}

TEST_F(WebRequestTest, RequestStartedOnAWorkerIsReadOnTheMainThread) {
  server.SetRoute("GET", "/w", ScriptedResponse::Text(200, "from worker"));
  WebRequest req = WebRequest::Get(server.Url("/w"));
  // The lambda holds a copy of the request, and sending that copy is visible through the outer
  // one, so copies share one transfer. It is mutable because Send changes the captured copy.
  auto started = engine::Tasks::Run([req]() mutable {
    req.Send();
    return engine::MainThread::IsMainThread();
  });
  // False confirms that Send ran off the main thread.
  EXPECT_FALSE(started.Result());
  ASSERT_TRUE(req.Wait(kTransferLimit));
  EXPECT_TRUE(engine::MainThread::IsMainThread());
  EXPECT_EQ(req.result(), WebRequestResult::Success);
  EXPECT_EQ(req.text(), "from worker");
}

TEST_F(WebRequestTest, RedirectsAreFollowedAndOnlyTheFinalHeadersKept) {
  ScriptedResponse moved = ScriptedResponse::Text(302, "");
  // "X-First" belongs to the redirect answer alone, so finding it later would mean headers of both
  // answers were merged.
  moved.headers = {{"Location", "/final"}, {"X-First", "1"}};
  server.SetRoute("GET", "/start", moved);
  server.SetRoute("GET", "/final", ScriptedResponse::Text(200, "there"));
  WebRequest req = WebRequest::Get(server.Url("/start"));
  req.Send();
  ASSERT_TRUE(req.Wait(kTransferLimit));
  EXPECT_EQ(req.result(), WebRequestResult::Success);
  EXPECT_EQ(req.responseCode(), 200);
  EXPECT_EQ(req.text(), "there");
  EXPECT_EQ(req.GetResponseHeader("X-First"), "");
}

TEST_F(WebRequestTest, OnlyHttpAndHttpsAreFetched) {
  ScriptedResponse to_file = ScriptedResponse::Text(302, "");
  to_file.headers = {{"Location", "file:///etc/passwd"}};
  server.SetRoute("GET", "/to_file", to_file);
  // The scheme is tested on two paths: given directly, and reached through a redirect from an
  // allowed HTTP address. Checking only the starting address would let the second one through.
  for (std::string url : {std::string("file:///etc/passwd"), server.Url("/to_file")}) {
    WebRequest req = WebRequest::Get(url);
    req.Send();
    ASSERT_TRUE(req.Wait(kTransferLimit)) << url;
    EXPECT_EQ(req.result(), WebRequestResult::ConnectionError) << url;
    EXPECT_EQ(req.text().find("root:"), std::string::npos);
  }
}

TEST(WebRequestUrl, EscapeAndUnescapeFollowRfc3986) {
  struct Case {
    std::string plain, escaped;
  };
  // Only letters, digits and "-._~" stay as they are. Escaping works on bytes, so "é" becomes two
  // escapes, and the row with a zero byte gives its length explicitly because a plain literal
  // would end there.
  const Case cases[] = {
      {"", ""},
      {"AZaz09-._~", "AZaz09-._~"},
      {"a b+c&d=e/f?g#h", "a%20b%2Bc%26d%3De%2Ff%3Fg%23h"},
      {"é", "%C3%A9"},
      {std::string("\0\xff", 2), "%00%FF"},
      {"100%", "100%25"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WebRequest::EscapeURL(c.plain), c.escaped) << c.plain;
    EXPECT_EQ(WebRequest::UnEscapeURL(c.escaped), c.plain) << c.escaped;
  }
  // Malformed escapes and "+" pass through unchanged.
  EXPECT_EQ(WebRequest::UnEscapeURL("%zz%4%"), "%zz%4%");
  // Lower-case hex digits are accepted too, so "%2b" becomes a plus sign.
  EXPECT_EQ(WebRequest::UnEscapeURL("a+b%2b"), "a+b+");
}

}  // namespace
