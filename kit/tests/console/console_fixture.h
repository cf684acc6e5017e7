/*
 * Gives the console tests a common base class that sets up the engine, the component types and the
 * access code, and helpers that bring the console up. A test calls Spawn for the console alone or
 * Open to enter the code as well. Frame, Logs and the row helpers then reach into that console
 * through DebugConsole::instance, so they may be used only after it exists.
 */
#pragma once
// A fresh world with the demo's console prefab (and the types of its tabs), saved data, a file
// wrapper, a 1024x768 screen, and every class-wide console value reset before and after each test.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/screen.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/prefab.h"
#include "engine/scene/resources.h"
#include "engine/testing/test_world.h"
#include "engine/ui/clipboard.h"
#include "engine/ui/text_input.h"
#include "engine/ui/ui_types.h"
#include "kit/console/action_button.h"
#include "kit/console/console.h"
#include "kit/console/console_types.h"
#include "kit/console/content_sdk_debugging.h"
#include "kit/console/content_text.h"
#include "kit/console/debug_console.h"
#include "kit/console/input.h"
#include "kit/console/log_entry.h"
#include "kit/console/sdk_debugging_entry.h"
#include "kit/console/sdk_debugging_log_entry.h"
#include "kit/console/tabs/console_tab_types.h"
#include "kit/foundation/diagnostics/sdk_debug.h"
#include "kit/foundation/diagnostics/sdk_log_queue.h"
#include "kit/foundation/file/file_wrapper.h"
#include "kit/foundation/saved_data/saved_data.h"

namespace console_test {

using WimoWORKS::Console;
using WimoWORKS::ContentText;
using WimoWORKS::DebugConsole;

// SetUp registers the hash of this text and Open enters the text itself, so both have to use the
// same constant.
inline const char* kTestCode = "open sesame";

// Runs before and after each test. A console class that gains class-wide state needs its reset
// added here, or its values leak from one test into the next.
inline void ResetConsoleStatics() {
  DebugConsole::Reset();
  WimoWORKS::ActionButton::Reset();
  WimoWORKS::LogEntry::Reset();
  WimoWORKS::ContentText::Reset();
  WimoWORKS::ContentSDKDebugging::Reset();
  WimoWORKS::SDKDebuggingEntry::Reset();
  WimoWORKS::SDKDebuggingLogEntry::Reset();
  WimoWORKS::SDKDebug::activated_debug_services.clear();
  WimoWORKS::SDKDebug::logQueue.Clear();
  engine::Clipboard::Reset();
  engine::TextInput::Clear();
}

class ConsoleTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ResetConsoleStatics();
    // The registry is one instance for the whole process, so the types are registered once, during
    // the first SetUp, and not again for each test.
    static bool registered = [] {
      engine::RegisterUiTypes(engine::ComponentRegistry::Instance());
      WimoWORKS::RegisterConsoleTypes(engine::ComponentRegistry::Instance());
      WimoWORKS::RegisterConsoleTabTypes(engine::ComponentRegistry::Instance());
      return true;
    }();
    (void)registered;
    engine::Resources::SetAssetRoot(WIMO_DEMO_ASSETS);
    engine::Screen::SetResolution(1024, 768);
    WimoWORKS::SavedData::Init(true);
    engine::SceneObject::Create("FileWrapper")->AddComponent<WimoWORKS::FileWrapper>();
    // Comes after the reset above, so that the key belongs to this test's state.
    DebugConsole::AddHashKey(DebugConsole::ComputeHash(kTestCode));
  }
  void TearDown() override {
    // The base class goes first, so anything its tear-down still writes to the class-wide values
    // is cleared as well.
    EngineTest::TearDown();
    ResetConsoleStatics();
  }

  static std::shared_ptr<engine::Prefab> Prefab(const std::string& name) {
    std::string error;
    auto p =
        engine::Resources::LoadAsset<engine::Prefab>("prefabs/console/" + name + ".prefab", &error);
    // A fatal assertion cannot be used in a function that returns a value, so a failed load is
    // recorded here and returns null, which callers have to expect.
    EXPECT_TRUE(p) << error;
    return p;
  }
  // The console from its prefab, after its first frame.
  DebugConsole* Spawn() {
    auto prefab = Prefab("DebugConsole");
    if (!prefab) return nullptr;
    engine::SceneObject* root = engine::Instantiate(*prefab);
    Step();
    return root->GetComponent<DebugConsole>();
  }
  DebugConsole* Open() {
    DebugConsole* c = Spawn();
    // Hands over the whole code at once, as if the input field had just changed to it; the
    // following step lets the console act on it for a frame.
    if (c) c->OnInputFieldChange(kTestCode);
    Step();
    return c;
  }
  static Console* Frame() { return DebugConsole::instance->console.get(); }
  static ContentText* Logs() { return Frame()->content_logs.get(); }
  // Row texts of a list, oldest first (hidden rows included).
  static std::vector<std::string> Rows(ContentText* list) {
    std::vector<std::string> out;
    engine::Transform* t = list->transform_content_list->transform();
    // Children that are no longer alive or carry no LogEntry are skipped.
    for (int i = 0; i < t->childCount(); ++i)
      if (t->GetChild(i)->gameObject()->IsAlive())
        if (auto* e = t->GetChild(i)->gameObject()->GetComponent<WimoWORKS::LogEntry>())
          out.push_back(e->full_text);
    return out;
  }
  // The index counts every child, including those that Rows skips, so it matches a position in
  // Rows only while nothing is skipped.
  static WimoWORKS::LogEntry* Row(ContentText* list, int i) {
    return list->transform_content_list->transform()
        ->GetChild(i)
        ->gameObject()
        ->GetComponent<WimoWORKS::LogEntry>();
  }
};

}  // namespace console_test
