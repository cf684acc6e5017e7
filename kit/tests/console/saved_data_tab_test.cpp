/*
 * Exercises the saved-data tab from its rows and dialogs down to the snapshot controller, with a
 * local server standing in for the online service. MakeTab enables a tab as Local or Online;
 * clicks and direct calls then go to the controller, whose messages come back as the tab's info
 * line and rows. Local work shows at once, while online work needs Settle to wait for the reply.
 * The session token, hosts and application identifier are process-wide: a token must be set before
 * MakeTab for the tab to list on opening.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "console_fixture.h"
#include "engine/net/publisher_hosts.h"
#include "engine/testing/local_server.h"
#include "kit/console/content_saved_data.h"
#include "kit/console/create_snapshot_popup.h"
#include "kit/console/login_form.h"
#include "kit/console/saved_data_snapshot_entry.h"
#include "kit/foundation/culture_info.h"
#include "kit/foundation/game_snapshots/game_snapshot_controller.h"

namespace {

namespace fs = std::filesystem;
using engine::testing::LocalServer;
using engine::testing::ScriptedResponse;
using WimoWORKS::ContentSavedData;
using WimoWORKS::CreateSnapshotPopup;
using WimoWORKS::CultureInfo;
using WimoWORKS::GameSnapshot;
using WimoWORKS::GameSnapshotController;
using WimoWORKS::LoginForm;
using WimoWORKS::SavedDataSnapshotEntry;
using WimoWORKS::SnapshotStorageType;

// The HTTP status is 200 whatever the body says: a refusal by the service is expressed in the
// body's `status` field.
ScriptedResponse Json(const std::string& body) {
  return ScriptedResponse::Text(200, body, "application/json");
}

class SavedDataTabTest : public console_test::ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    GameSnapshotController::Reset();
    // A copy with one host changed, so the others keep their values when it is set back.
    auto hosts = engine::PublisherHosts::Get();
    hosts.saved_data_manager = server_.base();
    engine::PublisherHosts::Set(hosts);
    // Remembered because the identifier is process-wide and TearDown has to put it back.
    identifier_ = engine::Application::identifier();
    engine::Application::SetIdentifier("com.wimo.tab");
  }
  void TearDown() override {
    engine::Application::SetIdentifier(identifier_);
    GameSnapshotController::Reset();
    engine::PublisherHosts::Reset();
    // Waits for saves still under way before the base fixture takes its environment down.
    WimoWORKS::SavedData::WaitForPendingSaves(10);
    ConsoleTest::TearDown();
  }

  // The tab from its template, as `type`, enabled.
  ContentSavedData* MakeTab(SnapshotStorageType type) {
    holder_ = engine::SceneObject::Create("Holder");
    // Inactive while the tab is created, so that `storage_type` is set before the tab is enabled.
    // Enabling is when it decides what to list and whether to show the login form.
    holder_->SetActive(false);
    engine::SceneObject* tab = engine::Instantiate(*Prefab("TabSavedData"), holder_->transform());
    auto* content = tab->GetComponent<ContentSavedData>();
    content->storage_type = type;
    holder_->SetActive(true);
    return content;
  }
  // Replies arrive in real time, not world time, so each frame is paired with a millisecond's
  // sleep, for at most 3000 rounds. The last step gives handlers a frame to act on the reply. The
  // steps also advance world time, which counts towards the tab's delays. A failed ASSERT leaves
  // this function only, and the test goes on.
  void Settle() {
    for (int i = 0; i < 3000 && GameSnapshotController::PendingRequestCount() > 0; ++i) {
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(GameSnapshotController::PendingRequestCount(), 0u);
    Step();
  }
  static std::vector<std::string> Labels(ContentSavedData* tab) {
    std::vector<std::string> out;
    engine::Transform* t = tab->snapshots_group->transform();
    for (int i = 0; i < t->childCount(); ++i)
      if (auto* e = t->GetChild(i)->gameObject()->GetComponent<SavedDataSnapshotEntry>())
        out.push_back(e->snapshot ? e->snapshot->name : "<none>");
    return out;
  }
  static std::string Info(ContentSavedData* tab) { return tab->info_text->text; }

  // A member, so it exists before SetUp asks for its address.
  LocalServer server_;
  engine::SceneObject* holder_ = nullptr;
  std::string identifier_;
};

// The list is in ascending order and each pair is compared both ways. Case counts only when the
// letters are equal, so "A" comes before "ab", and then the first difference decides: "ab", "aB",
// "Ab". Digits compare one at a time, which puts "c10" before "c9".
TEST(CultureCompare, OrdersWordsWithoutCaseThenLowerFirst) {
  const CultureInfo& c = CultureInfo::InvariantCulture();
  const std::vector<std::string> sorted = {"a", "A", "ab", "aB", "Ab", "b", "B", "ba", "c10", "c9"};
  for (size_t i = 0; i < sorted.size(); ++i) {
    EXPECT_EQ(c.Compare(sorted[i], sorted[i]), 0);
    for (size_t j = i + 1; j < sorted.size(); ++j) {
      EXPECT_LT(c.Compare(sorted[i], sorted[j]), 0) << sorted[i] << " < " << sorted[j];
      EXPECT_GT(c.Compare(sorted[j], sorted[i]), 0) << sorted[j] << " > " << sorted[i];
    }
  }
}

TEST(SnapshotRowLabel, DateThenNameWithoutOuterSlashes) {
  using namespace std::chrono;
  // The 800 milliseconds are dropped, not rounded up, so the label stays at second 07. The inner
  // slash of the name is kept. A name of slashes alone leaves nothing after the space.
  GameSnapshot s;
  s.creation_date =
      sys_days{year{2026} / 3 / 4} + hours{5} + minutes{6} + seconds{7} + milliseconds{800};
  s.name = "//a/b/";
  EXPECT_EQ(SavedDataSnapshotEntry::GetFormattedLabel(s), "2026-03-04 05:06:07 a/b");
  s.name = "///";
  EXPECT_EQ(SavedDataSnapshotEntry::GetFormattedLabel(s), "2026-03-04 05:06:07 ");
}

// A name becomes a folder name, so it is judged after trimming: blanks, "." and ".." are refused,
// as are both kinds of slash and a zero character, while "..." is an ordinary name. The explicit
// length of 3 keeps the zero character in the string; without it the text would end at "a" and be
// accepted.
TEST(CreateSnapshotPopupInput, AcceptsOnlyUsableNames) {
  struct Case {
    std::string text;
    bool ok;
  };
  const std::vector<Case> cases = {
      {"save", true},  {"  save 1 ", true},
      {"", false},     {"   ", false},
      {".", false},    {" .. ", false},
      {"...", true},   {"a/b", false},
      {"a\\b", false}, {std::string("a\0b", 3), false},
      {"\t\n", false},
  };
  for (const Case& c : cases) EXPECT_EQ(CreateSnapshotPopup::ValidateInput(c.text), c.ok) << c.text;
}

TEST_F(SavedDataTabTest, AFreshTabSortsNewestFirstAndNamesInCultureOrder) {
  // Set before the tab is made, because enabling an online tab without a token shows the login
  // form and sends no request.
  GameSnapshotController::session_token = "tk";
  server_.SetRoute("GET", "/saved_data_manager/get", Json(R"({"status":"success","files":[
      {"creation_date":"2026-01-02T00:00:00Z","name":"b","url":"u"},
      {"creation_date":"2026-01-04T00:00:00Z","name":"B","url":"u"},
      {"creation_date":"2026-01-01T00:00:00Z","name":"A","url":"u"},
      {"creation_date":"2026-01-03T00:00:00Z","name":"a","url":"u"}]})"));
  auto* tab = MakeTab(SnapshotStorageType::Online);
  Settle();
  // For the parameter, 1 is the date and 0 the name; for the order, 1 is descending and 0
  // ascending.
  EXPECT_EQ(tab->sort_parameter_dropdown->value(), 1);
  EXPECT_EQ(tab->sort_order_dropdown->value(), 1);
  EXPECT_EQ(Labels(tab), (std::vector<std::string>{"B", "a", "b", "A"}));
  // The dates and names give different orders, so a change of parameter shows. Each change sorts
  // the rows already there, with no step or new request.
  tab->sort_parameter_dropdown->SetValue(0);
  tab->sort_order_dropdown->SetValue(0);
  EXPECT_EQ(Labels(tab), (std::vector<std::string>{"a", "A", "b", "B"}));
  tab->sort_order_dropdown->SetValue(1);
  EXPECT_EQ(Labels(tab), (std::vector<std::string>{"B", "b", "A", "a"}));
}

TEST_F(SavedDataTabTest, LocalCreateLoadAndDeleteFromTheRows) {
  auto* tab = MakeTab(SnapshotStorageType::Local);
  EXPECT_TRUE(Labels(tab).empty());
  EXPECT_FALSE(tab->login_screen->gameObject()->activeSelf());

  // The name dialog: a bad name cannot be confirmed; a good one is trimmed.
  tab->create_button->onClick.Invoke();
  auto* popup = tab->create_snapshot_popup.get();
  ASSERT_TRUE(popup->gameObject()->activeInHierarchy());
  popup->input_field->SetText("..");
  EXPECT_FALSE(popup->confirm_button->interactable);
  popup->input_field->SetText("  my save ");
  EXPECT_TRUE(popup->confirm_button->interactable);
  // Puts something in the info line, so that finding it empty afterwards shows that creating a
  // snapshot clears it.
  tab->SetInfoText("old", {1, 1, 1, 1});
  popup->confirm_button->onClick.Invoke();
  EXPECT_FALSE(popup->gameObject()->activeSelf());
  // No step is needed: a local snapshot is created and listed within the click.
  ASSERT_EQ(Labels(tab), std::vector<std::string>{"my save"});
  EXPECT_EQ(Info(tab), "");
  EXPECT_TRUE(fs::is_directory(GameSnapshotController::snapshots_folder_path() + "/my save"));

  // Loading needs no confirmation; the line ends with the load's result.
  std::vector<std::string> seen;
  // Records messages in the order they are raised. The handler holds a reference to `seen` and is
  // removed as soon as the load is done.
  auto h = GameSnapshotController::MessageEvent.Add(
      [&](const GameSnapshotController::Message& m) { seen.push_back(m.text); });
  tab->entries[0]->load_button->onClick.Invoke();
  GameSnapshotController::MessageEvent.Remove(h);
  // Loading resets the current data first and so raises two messages. The tab shows the later one.
  EXPECT_EQ(seen, (std::vector<std::string>{"Saved data resetted", "Loaded 'my save'"}));
  EXPECT_EQ(Info(tab), "Loaded 'my save'");
  EXPECT_EQ(tab->info_text->color, (engine::Color{0, 1, 0, 1}));

  // Deleting asks first.
  tab->entries[0]->delete_button->onClick.Invoke();
  auto* dialog = tab->popup.get();
  ASSERT_TRUE(dialog->gameObject()->activeInHierarchy());
  EXPECT_EQ(dialog->label->text, "Delete 'my save' snapshot?");
  EXPECT_EQ(dialog->cancel_label->text, "Cancel");
  EXPECT_EQ(dialog->confirm_label->text, "Delete");
  // Cancelling must leave the row in place. The second request calls the row's handler directly
  // and confirms it.
  dialog->Cancel();
  EXPECT_EQ(Labels(tab).size(), 1u);
  tab->entries[0]->OnClickDelete();
  dialog->Confirm();
  Step();
  EXPECT_EQ(Info(tab), "Deleted 'my save' snapshot");
  EXPECT_TRUE(Labels(tab).empty());

  // A disabled tab drops its rows and shows no messages.
  tab->OnSaveSnapshot("again");
  // Disabling the holder disables the tab inside it.
  holder_->SetActive(false);
  Step();
  EXPECT_TRUE(tab->entries.empty());
  // Raises a message, as the load above showed. The info line staying empty proves that the
  // disabled tab no longer listens.
  GameSnapshotController::ResetSavedData();
  EXPECT_EQ(Info(tab), "");
}

TEST_F(SavedDataTabTest, ARowWithoutASnapshotSaysSo) {
  auto* tab = MakeTab(SnapshotStorageType::Local);
  // Made straight from the tab's template, since a listing supplies a snapshot for its rows. The
  // row shares the tab's confirmation dialog instead of having its own.
  engine::SceneObject* row =
      engine::Instantiate(*tab->entry_template, tab->snapshots_group->transform());
  auto* entry = row->GetComponent<SavedDataSnapshotEntry>()->Init(tab, std::nullopt);
  EXPECT_EQ(entry->label->text, "Failed loading entry. Provided snapshot data is null.");
  EXPECT_EQ(entry->confirmation_popup.get(), tab->popup.get());
}

TEST_F(SavedDataTabTest, AnOnlineCreateListsAgainAfterOneSecond) {
  GameSnapshotController::session_token = "tk";
  // A successful reply without `files` counts as an empty list.
  server_.SetRoute("GET", "/saved_data_manager/get", Json(R"({"status":"success"})"));
  server_.SetRoute("POST", "/saved_data_manager/upload", Json(R"({"status":"success"})"));
  auto* tab = MakeTab(SnapshotStorageType::Online);
  Settle();
  // Forgets the listing made when the tab opened, so the counts below start with the upload.
  server_.ClearRequests();
  tab->OnSaveSnapshot(" up ");
  Settle();
  ASSERT_EQ(server_.RequestCount(), 1u);
  EXPECT_EQ(server_.Requests()[0].parts.at(0).name, "up");
  // The delay runs in world time. With the frames of Settle this stays short of one second, so the
  // upload is still the sole request; the further 0.15 s passes the mark and the listing goes out.
  StepSeconds(0.9f);
  EXPECT_EQ(server_.RequestCount(), 1u);
  StepSeconds(0.15f);
  Settle();
  ASSERT_EQ(server_.RequestCount(), 2u);
  EXPECT_EQ(server_.Requests()[1].path, "/saved_data_manager/get");
  // The temporary Local snapshot's deletion is not this tab's business.
  EXPECT_EQ(Info(tab), "Successfully uploaded game snapshot to server.");
}

TEST_F(SavedDataTabTest, ALocalTabReportsTheUploadsTemporarySnapshot) {
  GameSnapshotController::session_token = "tk";
  server_.SetRoute("POST", "/saved_data_manager/upload", Json(R"({"status":"success"})"));
  auto* tab = MakeTab(SnapshotStorageType::Local);
  GameSnapshotController::CreateSnapshotOnline("up");
  // An upload first makes a local snapshot under a name of the controller's own, not "up". It has
  // to be read before Settle, because the snapshot is deleted once the upload is over.
  const std::string guid = GameSnapshotController::GetLocalSnapshots().at(0).name;
  Settle();
  EXPECT_EQ(Info(tab), "Deleted '" + guid + "' snapshot");
  EXPECT_TRUE(Labels(tab).empty());
}

TEST_F(SavedDataTabTest, TheLoginFormFollowsTheReply) {
  // A blank user or an empty password is turned down before any request is sent, and spaces alone
  // count as blank. A refused login clears both inputs; the other outcomes keep them for another
  // try. The cases share one form, so each fills in both fields again.
  struct Case {
    const char* what;
    std::string user, password;
    ScriptedResponse reply;
    std::string info;
    bool inputs_kept;
    size_t requests;
  };
  const std::vector<Case> cases = {
      {"blank user", "  ", "pw", Json("{}"), "Username/password cannot be empty.", true, 0},
      {"empty password", "dev", "", Json("{}"), "Username/password cannot be empty.", true, 0},
      {"failed", "dev", "pw", Json(R"({"status":"failed"})"), "Authentication failed.", false, 1},
      {"other status", "dev", "pw", Json(R"({"status":"locked"})"),
       "Unhandled response from server.", true, 1},
      {"no reply", "dev", "pw", ScriptedResponse::Dropped(""), "Failed communicating with server.",
       true, 1},
  };
  auto* tab = MakeTab(SnapshotStorageType::Online);
  LoginForm* form = tab->login_screen.get();
  ASSERT_TRUE(form->gameObject()->activeInHierarchy());
  EXPECT_EQ(form->password_input->contentType, engine::ContentType::Password);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    server_.ClearRequests();
    server_.SetRoute("GET", "/saved_data_manager/login", c.reply);
    form->username_input->SetText(c.user);
    form->password_input->SetText(c.password);
    form->login_button->onClick.Invoke();
    Settle();
    EXPECT_EQ(form->info_message->text, c.info);
    EXPECT_EQ(form->info_message->color, (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(server_.RequestCount(), c.requests);
    EXPECT_EQ(form->username_input->text(), c.inputs_kept ? c.user : "");
    EXPECT_EQ(form->password_input->text(), c.inputs_kept ? c.password : "");
  }
  EXPECT_TRUE(logs().Contains("Unhandled login response with status: locked"));
  // Looks for the password's letters anywhere in a line, so no message logged in this test may
  // contain "pw", even as part of a longer word.
  for (auto& line : logs().Messages()) EXPECT_EQ(line.find("pw"), std::string::npos) << line;

  // A successful login lists at once and hides the form half a second later.
  server_.ClearRequests();
  // Replaces the route left by the last case, whose connection was dropped.
  server_.SetRoute("GET", "/saved_data_manager/login", Json(R"({"status":"success","SID":"s"})"));
  server_.SetRoute("GET", "/saved_data_manager/get", Json(R"({"status":"success","files":[
      {"creation_date":"2026-01-02T00:00:00Z","name":"remote","url":"u"}]})"));
  form->username_input->SetText("dev");
  form->password_input->SetText("pw");
  form->login_button->onClick.Invoke();
  // Twice, because there are two exchanges: the login, then the listing that its success sets off.
  Settle();
  Settle();
  EXPECT_EQ(form->info_message->text, "Authenticated successfully.");
  EXPECT_EQ(Labels(tab), std::vector<std::string>{"remote"});
  // The steps taken by Settle must add up to less than the half second, or the form would already
  // be hidden here.
  EXPECT_TRUE(form->gameObject()->activeSelf());
  StepSeconds(0.55f);
  EXPECT_FALSE(form->gameObject()->activeSelf());
  EXPECT_EQ(form->username_input->text(), "");
}

TEST_F(SavedDataTabTest, AnOnlineTabReportsServerTroubleAndNotAuthenticated) {
  auto* tab = MakeTab(SnapshotStorageType::Online);
  // Opening without a token leaves the server alone.
  EXPECT_EQ(server_.RequestCount(), 0u);
  // Refused at once for lack of a token, so no Settle is needed. This message goes to the login
  // form, while the dropped connection below is reported in the tab's own info line.
  GameSnapshotController::GetSnapshots(SnapshotStorageType::Online, nullptr);
  EXPECT_EQ(tab->login_screen->info_message->text, "Not authenticated");
  GameSnapshotController::session_token = "tk";
  server_.SetRoute("GET", "/saved_data_manager/get", ScriptedResponse::Dropped());
  tab->OnRefreshEntriesClicked();
  Settle();
  EXPECT_EQ(Info(tab), "Failed communicating with server.");
  EXPECT_EQ(tab->info_text->color, (engine::Color{1, 0, 0, 1}));
}

}  // namespace
