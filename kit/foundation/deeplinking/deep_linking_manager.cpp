/*
 * Routes an incoming link to a method on a registered controller. Declarations, keyed by C++ type,
 * hold a controller's identity and routes; registering an object copies those routes, bound to it,
 * into a table keyed by identity. An activated link must parse, match an enabled configured link,
 * find its identity and a route, and have a readable query before the handler runs. The Convert
 * functions turn texts into typed values and report bad input by returning false. A type must be
 * declared before its objects are registered, and Init empties the tables that registration fills.
 */
#include "kit/foundation/deeplinking/deep_linking_manager.h"

#include <cxxabi.h>

#include <cctype>
#include <charconv>
#include <cstdlib>

#include "engine/core/application.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene_manager.h"
#include "kit/foundation/deeplinking/uri_extensions.h"
#include "kit/foundation/diagnostics/sdk_debug.h"

namespace WimoWORKS {

namespace {
std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
const char* const kFormatError = "The input string was not in a correct format.";
}  // namespace

// The function-local static is built on the first call, so the map exists even for callers that
// run during static initialisation.
std::unordered_map<std::type_index, std::unique_ptr<DeepLinkingManager::Declaration>>&
DeepLinkingManager::Declarations() {
  static std::unordered_map<std::type_index, std::unique_ptr<Declaration>> declarations;
  return declarations;
}

// Declaring a type again replaces its earlier declaration and destroys it. The returned pointer
// survives growth of the map, because each declaration is a separate heap object, but not a
// redeclaration or ClearDeclarations.
DeepLinkingManager::Declaration* DeepLinkingManager::Declare(
    std::type_index type, std::string full_type_name,
    std::optional<DLControllerAttribute> identity) {
  auto& slot = Declarations()[type];
  slot = std::make_unique<Declaration>();
  slot->full_type_name = std::move(full_type_name);
  slot->identity = std::move(identity);
  return slot.get();
}

void DeepLinkingManager::ClearDeclarations() {
  Declarations().clear();
}

void DeepLinkingManager::LogMessage(const std::string& message) {
  SDKDebug::Log(SDKDebug::ServiceName::DeepLinking, message);
}

void DeepLinkingManager::LogConversionFailure(const std::string& parameter, const std::string& type,
                                              const std::string& why) {
  LogMessage("[DeepLinking] Error! Provided parameter " + parameter + " cannot be converted to " +
             type + ". \nFull message: " + why);
}

void DeepLinkingManager::Awake() {
  // A second manager removes its own object and leaves before subscribing, so a link is not
  // handled twice.
  if (instance && instance.get() != this) {
    engine::Destroy(gameObject());
    return;
  }
  instance = this;
  // Has to precede the loop below, since Init clears the controller and route tables.
  Init();
  for (const auto& c : controllers) {
    if (engine::Component* component = c.get())
      RegisterController(component);
    else
      RegisterController<engine::Component>(nullptr);
  }
  // The callback holds a Ref instead of a bare this, so a link that arrives after the manager is
  // destroyed is ignored.
  engine::Ref<DeepLinkingManager> self(this);
  deep_link_subscription_ =
      engine::Application::deepLinkActivated.Subscribe([self](const std::string& link) {
        if (DeepLinkingManager* manager = self.get()) manager->OnDeepLinkActivated(link);
      });
  // Handles a link that was already present before the subscription. It comes after the
  // controllers are registered, as otherwise no route would be found.
  if (!engine::Application::absoluteURL().empty())
    OnDeepLinkActivated(engine::Application::absoluteURL());
  if (transform()->parent()) transform()->SetParent(nullptr, true);
  engine::DontDestroyOnLoad(gameObject());
}

// Calling this again drops every registered controller. With no configuration the enabled list
// stays empty, and OnDeepLinkActivated then ignores all links.
void DeepLinkingManager::Init() {
  SDKDebug::InitDebugService(SDKDebug::ServiceName::DeepLinking);
  deep_link_controller_instances.clear();
  controller_routes.clear();
  current_platform = "android";
  enabled_deep_links.clear();
  if (!deep_link_config) return;
  for (const auto& platform : deep_link_config->platform_deep_link_data) {
    if (!platform.enabled || platform.platform != current_platform) continue;
    for (const auto& link : platform.deep_links)
      if (link.enabled) enabled_deep_links.push_back(link);
  }
}

// The address identifies the controller for the duplicate check, while object is the pointer later
// handed to the handler. Engine objects also pass engine_object so that their destruction can be
// noticed.
void DeepLinkingManager::RegisterObject(const void* address, void* object, std::type_index type,
                                        const std::string& fallback_name,
                                        engine::Object* engine_object) {
  if (!address) {
    LogMessage("[DeepLinking] Error! Cannot register a null controller");
    return;
  }
  auto found = Declarations().find(type);
  const Declaration* d = found == Declarations().end() ? nullptr : found->second.get();
  const std::string& name = d ? d->full_type_name : fallback_name;
  if (!deep_link_controller_instances.insert(address).second) {
    LogMessage("[DeepLinking] Warning! Deep link controller of type '" + name +
               "' already registered");
    return;
  }
  if (!d || !d->identity) {
    LogMessage("[DeepLinking] Error! Cannot register controller. Class '" + name +
               "' is missing DLControllerAttribute");
    return;
  }
  // Controllers with equal identities share one list in registration order, and dispatch takes the
  // first live match, so the earlier registration wins.
  auto& list = controller_routes[*d->identity];
  for (const auto& [route, handler] : d->routes) {
    RouteMethodInstance r;
    r.class_instance = object;
    // Without a life reference the routes count as live for as long as they are listed, so a plain
    // object must outlive them.
    if (engine_object) {
      r.life = engine::Ref<engine::Object>(engine_object);
      r.has_life = true;
    }
    r.method = handler;
    r.route_attribute = route;
    list.push_back(std::move(r));
  }
}

// A link that fails at any stage is dropped without a log entry. Routes are compared without outer
// slashes: a path of "/shop/item/" becomes "shop/item" and matches a route declared as "shop/item"
// or "/shop/item".
void DeepLinkingManager::OnDeepLinkActivated(const std::string& link) {
  std::optional<Uri> uri = Uri::TryParseAbsolute(link);
  if (!uri) return;
  bool enabled = false;
  for (const auto& d : enabled_deep_links) enabled = enabled || d.Equals(*uri);
  if (!enabled) return;
  auto routes = controller_routes.find(DLControllerAttribute(*uri));
  if (routes == controller_routes.end()) return;
  const std::string route = DeepLinkData::TrimSlashes(uri->path);
  const RouteMethodInstance* target = nullptr;
  for (const auto& r : routes->second) {
    if (r.has_life && !r.life) continue;  // a destroyed controller
    if (DeepLinkData::TrimSlashes(r.route_attribute.route) == route) {
      target = &r;
      break;
    }
  }
  if (!target) return;
  std::optional<Query> query = UriExtensions::ParseQueryString(*uri);
  if (!query) return;
  // Copy: the handler may register controllers and grow the list.
  std::shared_ptr<const RouteHandler> handler = target->method;
  handler->invoke(target->class_instance, *query);
}

std::string DeepLinkingManager::Unescape(const std::string& text) {
  return Uri::UnescapeDataString(text);
}

// Always yields at least one piece and keeps empty ones: "a;;b" gives "a", "" and "b", and an
// empty text gives one empty piece.
std::vector<std::string> DeepLinkingManager::Split(const std::string& text) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (;;) {
    size_t at = text.find(';', start);
    pieces.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return pieces;
}

bool DeepLinkingManager::ConvertParameters(const std::vector<std::string>& texts,
                                           std::vector<std::string>* out, std::string* error) {
  out->clear();
  for (const auto& t : texts) {
    std::string v;
    if (!ConvertText(t, &v, error)) return false;
    out->push_back(std::move(v));
  }
  return true;
}

bool DeepLinkingManager::ConvertText(const std::string& text, std::string* out, std::string*) {
  *out = text;
  return true;
}

// Accepts the two words in any case with surrounding white space, so " TRUE " is true, while "1"
// is refused.
bool DeepLinkingManager::ConvertBool(const std::string& text, bool* out, std::string* error) {
  std::string t = Lower(Trim(text));
  if (t == "true" || t == "false") {
    *out = t == "true";
    return true;
  }
  if (error) *error = "String '" + text + "' was not recognized as a valid Boolean.";
  return false;
}

// Counts bytes and does not trim: a single space is valid, but a letter that takes two bytes in
// UTF-8 is refused.
bool DeepLinkingManager::ConvertChar(const std::string& text, char* out, std::string* error) {
  if (text.size() == 1) {
    *out = text[0];
    return true;
  }
  if (error) *error = "String must be exactly one character long.";
  return false;
}

// Writes only the output chosen by is_signed, and min matters only for signed targets. The sign is
// taken off first and the digits are read as an unsigned magnitude, so a second sign, as in "--5",
// is a format error.
bool DeepLinkingManager::ConvertInteger(const std::string& text, int64_t min, uint64_t max,
                                        bool is_signed, int64_t* out_signed, uint64_t* out_unsigned,
                                        std::string* error) {
  std::string t = Trim(text);
  bool negative = !t.empty() && t[0] == '-';
  size_t at = (!t.empty() && (t[0] == '-' || t[0] == '+')) ? 1 : 0;
  const char* b = t.data() + at;
  const char* e = t.data() + t.size();
  uint64_t magnitude = 0;
  auto r = std::from_chars(b, e, magnitude);
  if (b == e || r.ec == std::errc::invalid_argument || r.ptr != e) {
    if (error) *error = kFormatError;
    return false;
  }
  // On overflow from_chars leaves magnitude at 0, so the flag must be tested along with the limit.
  bool overflow = r.ec == std::errc::result_out_of_range;
  if (is_signed) {
    // Adding 1 before negating avoids overflow when min is the lowest int64_t. For min -128 the
    // limit is 127 + 1 = 128, so "-128" passes and "-129" fails.
    uint64_t limit = negative ? uint64_t(-(min + 1)) + 1 : max;
    if (overflow || magnitude > limit) {
      if (error) *error = "Value was either too large or too small.";
      return false;
    }
    *out_signed = negative ? int64_t(0 - magnitude) : int64_t(magnitude);
    return true;
  }
  // A minus sign is tolerated only on zero: "-0" gives 0, and "-5" is out of range.
  if (overflow || magnitude > max || (negative && magnitude != 0)) {
    if (error) *error = "Value was either too large or too small.";
    return false;
  }
  *out_unsigned = magnitude;
  return true;
}

// Uses the invariant culture, so a link reads the same whatever the device culture is.
bool DeepLinkingManager::ConvertDouble(const std::string& text, double* out, std::string* error) {
  std::string why;
  if (CultureInfo::InvariantCulture().TryParseDouble(text, NumberStyles::FloatWithThousands, out,
                                                     &why))
    return true;
  if (error) *error = why.empty() ? kFormatError : why;
  return false;
}

bool DeepLinkingManager::ConvertDateTime(const std::string& text, DateTime* out,
                                         std::string* error) {
  std::string why;
  if (CultureInfo::InvariantCulture().TryParseDateTime(Trim(text), out, &why)) return true;
  if (error) *error = "String '" + text + "' was not recognized as a valid DateTime.";
  return false;
}

// Combines comma-separated parts with a bitwise or. With A = 1 and B = 4, "A, 4" gives 1 | 4 = 5.
// Names are case-sensitive, and numbers are not checked against the declared values. If the type
// has no registered names, only numbers work. An empty part fails, and out is written only once
// all parts succeed.
bool DeepLinkingManager::ConvertEnum(const std::string& text, std::type_index type, int64_t* out,
                                     std::string* error) {
  const auto* names = engine::ComponentRegistry::Instance().FindEnum(type);
  int64_t combined = 0;
  size_t start = 0;
  for (;;) {
    size_t comma = text.find(',', start);
    std::string part =
        Trim(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    bool found = false;
    if (names)
      for (const auto& [n, v] : *names)
        if (n == part) {
          combined |= v;
          found = true;
          break;
        }
    if (!found) {
      int64_t v = 0;
      uint64_t unused = 0;
      if (part.empty() || !ConvertInteger(part, std::numeric_limits<int64_t>::min(),
                                          uint64_t(std::numeric_limits<int64_t>::max()), true, &v,
                                          &unused, nullptr)) {
        if (error) *error = "Requested value '" + part + "' was not found.";
        return false;
      }
      combined |= v;
    }
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  *out = combined;
  return true;
}

// __cxa_demangle allocates its result with malloc, so it is copied and then freed. A name that
// cannot be demangled is returned unchanged.
std::string DeepLinkingManager::Demangle(const char* name) {
  int status = 0;
  char* d = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  std::string out = (status == 0 && d) ? d : name;
  std::free(d);
  return out;
}

// Forgets only the current instance, so the next manager to wake takes its place; the declarations
// stay.
void DeepLinkingManager::Reset() {
  instance = {};
}

}  // namespace WimoWORKS
