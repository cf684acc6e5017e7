/*
 * Sends links through a DeepLinkingManager and records which controller handler runs, with which
 * converted arguments and which service log lines. SetUp declares each controller type with its
 * scheme, host and routes, and the configuration decides which links are enabled. An instance must
 * also be registered, or listed in the manager's controllers, before a link can reach it. Handlers
 * append to the shared g_calls, which has to be cleared between links to see the effect of one
 * alone. A final test covers the host rules of the URI parser by itself.
 */
#include "kit/foundation/deeplinking/deep_linking_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/scene/component_registry.h"
#include "engine/testing/test_world.h"
#include "kit/foundation/culture_info.h"
#include "kit/foundation/deeplinking/uri.h"
#include "kit/foundation/diagnostics/sdk_debug.h"
#include "kit/foundation/diagnostics/sdk_log_queue.h"

namespace {

using WimoWORKS::DeepLinkConfigObject;
using WimoWORKS::DeepLinkData;
using WimoWORKS::DeepLinkingManager;
using WimoWORKS::DLControllerAttribute;
using WimoWORKS::SDKDebug;

// Single-bit values, so a link can combine names: "Red,Blue" gives 1 + 4 = 5. No member is 0,
// which makes 0 the mark of a value that was missing or could not be converted.
enum class Colour { Red = 1, Green = 2, Blue = 4 };

// Global because the manager calls the handlers itself, and the order of entries is part of what
// the tests check.
std::vector<std::string> g_calls;

std::string Join(const std::vector<std::string>& v) {
  std::string out;
  // Empty items keep their place after the first non-empty one, so a, b, empty, c reads "a|b||c";
  // empty items at the very start leave no separator.
  for (const auto& s : v) out += (out.empty() ? "" : "|") + s;
  return out;
}

// A plain controller: every handler records its call.
class Shop {
 public:
  // The tag tells two instances of the same type apart when their records are compared.
  explicit Shop(std::string tag = "") : tag_(std::move(tag)) {}
  void Root() { g_calls.push_back(tag_ + "root"); }
  void Open(std::string item, int count) {
    g_calls.push_back(tag_ + "shop(" + item + "," + std::to_string(count) + ")");
  }
  void Tags(std::vector<std::string> tags) { g_calls.push_back("tags[" + Join(tags) + "]"); }
  void Ids(std::vector<int> ids) { g_calls.push_back("ids[" + std::to_string(ids.size()) + "]"); }
  void Price(double p, bool sale) {
    g_calls.push_back("price(" + std::to_string(p) + "," + (sale ? "sale" : "full") + ")");
  }
  void Paint(Colour c, char letter) {
    // A letter that was not converted is the zero character, which would be invisible in the
    // output, so it is written as a dash.
    g_calls.push_back("paint(" + std::to_string(int(c)) + "," +
                      std::string(1, letter ? letter : '-') + ")");
  }

 private:
  std::string tag_;
};

// Declares the identity with upper-case letters, which links never carry.
class UpperShop {
 public:
  void Open() { g_calls.push_back("upper"); }
};

// Declared in SetUp with a name but without an attribute, for the refusal message that such a
// class gets.
class Undeclared {};

// A controller that lives in the scene.
class ShopComponent : public engine::Component {
 public:
  void Open(std::string item) { g_calls.push_back("component(" + item + ")"); }
};

class DeepLinkTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    g_calls.clear();
    // Gives the parser the text names of the values; a number such as "2" is accepted in a link
    // too.
    engine::ComponentRegistry::Instance().RegisterEnum<Colour>(
        {{"Red", Colour::Red}, {"Green", Colour::Green}, {"Blue", Colour::Blue}});
    // C++ keeps no parameter names at run time, so each route lists them in the order of the
    // handler's parameters. Slashes around a route do not matter: "/shop/" is reached by
    // "mylink/shop".
    DeepLinkingManager::DeclareController<Shop>("Game.Shop",
                                                DLControllerAttribute("vexadl", "mylink"))
        .Route("", &Shop::Root)
        .Route("/shop/", &Shop::Open, {"item", "count"})
        .Route("tags", &Shop::Tags, {"tags"})
        .Route("ids", &Shop::Ids, {"ids"})
        .Route("price", &Shop::Price, {"p", "sale"})
        .Route("paint", &Shop::Paint, {"c", "letter"});
    // Uses the same route as Shop, so if the host in the attribute were matched without regard to
    // case, "upper" would appear in the results of the shop links.
    DeepLinkingManager::DeclareController<UpperShop>("Game.UpperShop",
                                                     DLControllerAttribute("vexadl", "MyLink"))
        .Route("shop", &UpperShop::Open);
    DeepLinkingManager::DeclareController<Undeclared>("Game.Undeclared", std::nullopt);
    DeepLinkingManager::DeclareController<ShopComponent>("Game.ShopComponent",
                                                         DLControllerAttribute("vexadl", "mylink"))
        .Route("component", &ShopComponent::Open, {"item"});
    config = std::make_shared<DeepLinkConfigObject>();
    DeepLinkConfigObject::PlatformDeepLinkData android{true, "android", {}};
    // These entries are written in mixed case and still match lower-case links, unlike the
    // identity of a controller. "missing" is enabled here but has no handler, so it shows an
    // allowed link that leads nowhere.
    for (const char* route : {"", "shop", "tags", "ids", "price", "paint", "component", "missing"})
      android.deep_links.push_back(DeepLinkData{true, "VexaDL", "MyLink", route});
    android.deep_links.push_back(DeepLinkData{false, "vexadl", "mylink", "off"});
    // An entry for another platform must not enable its link on this one, just as the disabled
    // "off" entry above must not.
    DeepLinkConfigObject::PlatformDeepLinkData ios{
        true, "ios", {{true, "vexadl", "mylink", "ios"}}};
    config->platform_deep_link_data = {android, ios};
  }

  DeepLinkingManager* MakeManager(const std::string& name = "DeepLinks") {
    auto* o = engine::SceneObject::Create(name);
    // The object stays inactive until the configuration is assigned, because the manager reads it
    // when it first becomes active.
    o->SetActive(false);
    auto* m = o->AddComponent<DeepLinkingManager>();
    m->deep_link_config = config;
    o->SetActive(true);
    return m;
  }

  std::vector<std::string> ServiceLines() const {
    std::vector<std::string> out;
    // The queue holds the newest line first; inserting each at the front turns the result round,
    // so tests compare in order of writing.
    for (const auto& l : SDKDebug::logQueue) out.insert(out.begin(), l.Message());
    return out;
  }

  std::shared_ptr<DeepLinkConfigObject> config;
};

TEST_F(DeepLinkTest, LinksReachTheirRouteWithConvertedParameters) {
  DeepLinkingManager* m = MakeManager();
  Shop shop;
  UpperShop upper;
  m->RegisterController(&shop);
  m->RegisterController(&upper);
  // Under German rules "2.5" and "1,250.5" would be read differently. Links must mean the same on
  // every device, so they give 2.5 and 1250.5 here as well.
  ASSERT_TRUE(WimoWORKS::CultureInfo::SetCurrentCulture("de-DE"));  // numbers stay invariant
  struct Case {
    const char* link;
    const char* calls;    // "|" between calls
    const char* message;  // a service log fragment, or ""
  };
  // A parameter that is missing or cannot be converted takes its zero value and the handler still
  // runs; only the failed conversion is logged. A repeated parameter stops the call without a
  // message. Text after # belongs to the fragment, so the item in "#top?item=x" is not seen. Enum
  // names are case-sensitive, and a port in the link prevents a match.
  const Case cases[] = {
      {"vexadl://mylink/", "root", ""},
      {"vexadl://mylink", "root", ""},
      {"VEXADL://MyLink//shop//", "shop(,0)", ""},
      {"vexadl://mylink/shop?item=ball&count=3", "shop(ball,3)", ""},
      {"vexadl://mylink/shop?count=3", "shop(,3)", ""},
      {"vexadl://mylink/shop?item=&count=2", "shop(,2)", ""},
      {"vexadl://mylink/shop?item=red%20ball&colour=x", "shop(red ball,0)", ""},
      {"vexadl://mylink/shop?item=a b", "shop(a b,0)", ""},
      {"vexadl://mylink/shop?item=a&item=b", "", ""},
      {"vexadl://mylink/shop?count=many", "shop(,0)",
       "[DeepLinking] Error! Provided parameter count cannot be converted to int. \nFull "
       "message: "},
      {"vexadl://mylink/shop?count=99999999999", "shop(,0)", "cannot be converted to int"},
      {"vexadl://mylink/shop#top?item=x", "shop(,0)", ""},
      {"vexadl://mylink/tags?tags=a;b;;c", "tags[a|b||c]", ""},
      {"vexadl://mylink/ids?ids=1;2", "ids[0]",
       "[DeepLinking] Error! Provided parameter ids cannot be converted to int[]. "},
      {"vexadl://mylink/price?p=2.5&sale=TRUE", "price(2.500000,sale)", ""},
      {"vexadl://mylink/price?p=1,250.5&sale=no", "price(1250.500000,full)", "converted to bool"},
      {"vexadl://mylink/paint?c=Red,Blue&letter=k", "paint(5,k)", ""},
      {"vexadl://mylink/paint?c=2&letter=kk", "paint(2,-)", "converted to char"},
      {"vexadl://mylink/paint?c=red", "paint(0,-)", "converted to"},
      {"vexadl://mylink/missing", "", ""},
      {"vexadl://mylink/off", "", ""},
      {"vexadl://mylink/ios", "", ""},
      {"vexadl://otherlink/shop", "", ""},
      {"vexadl://mylink:8080/shop", "", ""},
      {"other://mylink/shop", "", ""},
      {"not a link", "", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    g_calls.clear();
    SDKDebug::logQueue.Clear();
    m->OnDeepLinkActivated(c.link);
    EXPECT_EQ(Join(g_calls), c.calls);
    std::string lines = Join(ServiceLines());
    // A row without a message demands an empty log, so links that are simply not ours are dropped
    // in silence.
    if (*c.message)
      EXPECT_NE(lines.find(c.message), std::string::npos) << lines;
    else
      EXPECT_EQ(lines, "");
  }
}

TEST_F(DeepLinkTest, RegistrationMessagesAndOrder) {
  DeepLinkingManager* m = MakeManager();
  // Starting the manager also switches on its debug service.
  ASSERT_FALSE(SDKDebug::activated_debug_services.empty());
  EXPECT_EQ(SDKDebug::activated_debug_services.back(), SDKDebug::ServiceName::DeepLinking);
  Shop first("first:"), second("second:");
  Undeclared undeclared;
  int plain = 0;
  // Drops anything written while the manager started, so the list below holds only lines from the
  // registrations.
  SDKDebug::logQueue.Clear();
  // One controller per type is kept, and the first one stays. Repeating it and offering a second
  // instance leave a single warning between them, and the link at the end reaches "first:" alone.
  m->RegisterController(&first);
  m->RegisterController(&first);
  m->RegisterController(&second);
  // The type is spelled out because it cannot be deduced from nullptr.
  m->RegisterController<Shop>(nullptr);
  m->RegisterController(&undeclared);
  m->RegisterController(&plain);
  EXPECT_EQ(
      ServiceLines(),
      (std::vector<std::string>{
          "[DeepLinking] Warning! Deep link controller of type 'Game.Shop' already registered",
          "[DeepLinking] Error! Cannot register a null controller",
          "[DeepLinking] Error! Cannot register controller. Class 'Game.Undeclared' is "
          "missing DLControllerAttribute",
          "[DeepLinking] Error! Cannot register controller. Class 'int' is missing "
          "DLControllerAttribute"}));
  m->OnDeepLinkActivated("vexadl://mylink/shop?item=x");
  EXPECT_EQ(g_calls, std::vector<std::string>{"first:shop(x,0)"});
}

TEST_F(DeepLinkTest, SceneControllersLaunchLinkAndEngineEvent) {
  auto* holder = engine::SceneObject::Create("Controllers");
  auto* component = holder->AddComponent<ShopComponent>();
  // The launch link must be set before the manager becomes active, since it is handled during
  // activation.
  engine::Application::SetLaunchURL("vexadl://mylink/component?item=launch");
  auto* parent = engine::SceneObject::Create("Parent");
  auto* o = engine::SceneObject::Create("DeepLinks", parent->transform());
  o->SetActive(false);
  auto* m = o->AddComponent<DeepLinkingManager>();
  m->deep_link_config = config;
  // The null entry stands for an empty slot in the scene's list; it must be passed over without
  // stopping the others.
  m->controllers = {engine::Ref<engine::Component>(component), nullptr};
  o->SetActive(true);
  EXPECT_EQ(g_calls, std::vector<std::string>{"component(launch)"});
  // The manager leaves its parent because only a root object can be kept when scenes change.
  EXPECT_EQ(o->transform()->parent(), nullptr);
  EXPECT_EQ(o->sceneId(), -1);  // kept across scene loads
  EXPECT_EQ(DeepLinkingManager::instance.get(), m);

  engine::Application::RaiseDeepLink("vexadl://mylink/component?item=event");
  EXPECT_EQ(g_calls.back(), "component(event)");
  // A second manager removes itself; links still reach the first one once.
  engine::Ref<DeepLinkingManager> copy(MakeManager("Copy"));
  // Removal completes within the step, after which the weak reference reads as null.
  Step();
  EXPECT_FALSE(copy);
  g_calls.clear();
  engine::Application::RaiseDeepLink("vexadl://mylink/component?item=again");
  // Exactly one entry shows that the copy did not stay subscribed to the engine's event, which
  // would have called the component twice.
  EXPECT_EQ(g_calls, std::vector<std::string>{"component(again)"});
  // A destroyed controller is skipped.
  engine::Destroy(holder);
  // The manager keeps running here; only the controller is gone, so the link finds nobody to call.
  Step();
  g_calls.clear();
  engine::Application::RaiseDeepLink("vexadl://mylink/component?item=gone");
  EXPECT_TRUE(g_calls.empty());
}

// The registered controller does have the route, but with no configuration no link is enabled, so
// the link is dropped before any handler is looked up.
TEST_F(DeepLinkTest, WithoutAConfigurationEveryLinkIsDropped) {
  config.reset();
  DeepLinkingManager* m = MakeManager();
  Shop shop;
  m->RegisterController(&shop);
  m->OnDeepLinkActivated("vexadl://mylink/shop?item=x");
  EXPECT_TRUE(g_calls.empty());
  EXPECT_TRUE(m->enabled_deep_links.empty());
}

}  // namespace

namespace {

// Hosts: a colon only inside a bracketed IPv6 literal, brackets only around it.
TEST(UriTest, HostsWithStrayColonsOrBracketsAreNotAbsoluteUris) {
  // In accepted rows an empty port means that the text named none. The brackets of an IPv6 literal
  // stay part of the host: "[::1]:80" splits into "[::1]" and "80", with the colons inside the
  // brackets left alone.
  struct Case {
    const char* text;
    const char* host;  // null: rejected
    const char* port;
  } cases[] = {
      {"vexadl://mylink:8080/a", "mylink", "8080"}, {"vexadl://[::1]/a", "[::1]", ""},
      {"vexadl://[::1]:80/a", "[::1]", "80"},       {"vexadl://[::1S:/x", nullptr, nullptr},
      {"vexadl://a:b:/x", nullptr, nullptr},        {"vexadl://a[b]/x", nullptr, nullptr},
      {"vexadl://[ab]c/x", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto uri = WimoWORKS::Uri::TryParseAbsolute(c.text);
    if (!c.host) {
      EXPECT_FALSE(uri.has_value());
      // There is no value to look at after a rejection, and reading an empty optional is
      // undefined.
      continue;
    }
    ASSERT_TRUE(uri.has_value());
    EXPECT_EQ(uri->host, c.host);
    EXPECT_EQ(uri->port, c.port);
  }
}

}  // namespace
