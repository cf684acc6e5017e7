/*
 * Starts the store on a save file cut off inside a value and checks that one report reaches a
 * local server, with none of the saved text in its query.
 */
#include "kit/foundation/saved_data/http_error_report_transport.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/application.h"
#include "engine/core/file_util.h"
#include "engine/net/publisher_hosts.h"
#include "engine/testing/local_server.h"
#include "engine/testing/test_world.h"
#include "kit/foundation/saved_data/saved_data.h"

using namespace engine;

namespace {

class HttpErrorReportTest : public engine::testing::EngineTest {};

TEST_F(HttpErrorReportTest, AnUnreadableSaveReachesTheWebApiWithoutItsContent) {
  engine::testing::LocalServer server;
  server.SetRoute("GET", "/v3/insert/temp_event", {200, {}, "{}"});
  PublisherHosts::Set(PublisherHosts::Local(server.base()));
  auto transport = std::make_shared<WimoWORKS::HttpErrorReportTransport>();
  // Host and transport must be set before SavedData::Init, since the report is sent from there.
  WimoWORKS::ErrorReportTransport::Set(transport);

  std::string main_file = files::Join(Application::persistentDataPath(), "saved_data.json");
  // The temporary stream closes at the end of the statement, so the text is on file before Init
  // reads it. PRIVATE sits in the unclosed value, where an error quoting its input would expose
  // it.
  std::ofstream(main_file, std::ios::binary) << "{\"pairs\":[{\"k\":\"name\",\"v\":\"PRIVATE";
  WimoWORKS::SavedData::Init();

  ASSERT_TRUE(server.WaitForRequests(1, 10));
  auto req = server.Requests().front();
  EXPECT_EQ(req.path, "/v3/insert/temp_event");
  EXPECT_EQ(req.Param("param1"), "saved_data_error_v2");
  EXPECT_EQ(req.query.find("PRIVATE"), std::string::npos);
  EXPECT_EQ(transport->Sent().size(), 1u);
  WimoWORKS::SavedData::WaitForPendingSaves(10);
}

}  // namespace
