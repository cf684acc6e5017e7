#pragma once
// Routes deep links (vexadl://mylink/some/route?name=value) to the route
// handlers of registered controller objects.
//
// A controller type is declared explicitly, once, with its link identity
// and its routes; each route names a member function and the names of its
// parameters, which are filled from the link's query:
//
//   DeepLinkingManager::DeclareController<Shop>("Game.Shop", DLControllerAttribute("vexadl",
//   "mylink"))
//       .Route("shop", &Shop::Open, {"item", "count"});   // void Shop::Open(std::string, int)
//
// Objects of a declared type are registered with RegisterController (or
// listed in the scene's `controllers`). A link is handled when the
// configuration enables it for "android", a controller with the link's
// identity (lower-case scheme and authority, compared exactly) is registered
// and one of its routes equals the link's path without leading and trailing
// "/". Parameter types: text, bool, char, integers, floating-point numbers
// (read culture-invariant), DateTime, enums (member names registered with
// the component registry, or numbers; "A,B" combines), and text arrays
// (split at ";"). A missing or unconvertible value passes the type's empty
// value. Controllers that are engine objects and have been destroyed are
// skipped. Messages go to the service log under DeepLinking. Main thread.

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/static_reset.h"
#include "kit/foundation/culture_info.h"
#include "kit/foundation/deeplinking/deep_link_config_object.h"
#include "kit/foundation/deeplinking/dl_controller_attribute.h"
#include "kit/foundation/deeplinking/dl_route_attribute.h"

namespace WimoWORKS {

class DeepLinkingManager : public engine::Component {
 public:
  // Back to the state at process start (registered for the test world).
  static void Reset();
  static inline const bool reset_registered_ = engine::RegisterStaticReset(&Reset);
  using Query = std::map<std::string, std::string>;

  // A route handler: its parameter names and a call that converts the query.
  struct RouteHandler {
    std::vector<std::string> parameters;
    std::function<void(void*, const Query&)> invoke;
  };
  struct RouteMethodInstance {
    void* class_instance = nullptr;
    engine::Ref<engine::Object> life;  // set for engine objects
    bool has_life = false;
    std::shared_ptr<const RouteHandler> method;
    DLRouteAttribute route_attribute;
  };

  template <typename T>
  class ControllerDeclaration;

  // Declares a controller type; `identity` empty declares a type without
  // one (registering its objects is then an error). Declaring a type again
  // replaces its routes.
  template <typename T>
  static ControllerDeclaration<T> DeclareController(std::string full_type_name,
                                                    std::optional<DLControllerAttribute> identity);
  // Forgets every declaration (tests).
  static void ClearDeclarations();

  static inline engine::Ref<DeepLinkingManager> instance;

  std::shared_ptr<DeepLinkConfigObject> deep_link_config;
  std::vector<engine::Ref<engine::Component>> controllers;
  std::string current_platform;
  std::vector<DeepLinkData> enabled_deep_links;
  std::set<const void*> deep_link_controller_instances;
  std::unordered_map<DLControllerAttribute, std::vector<RouteMethodInstance>,
                     DLControllerAttribute::Hash>
      controller_routes;

  template <typename T>
  void RegisterController(T* controller);
  void OnDeepLinkActivated(const std::string& link);

  // Converts one raw (escaped) query value; false with a message on failure.
  template <typename P>
  static bool ConvertParameter(const std::string& text, P* out, std::string* error);
  // Converts text pieces to text-array elements.
  static bool ConvertParameters(const std::vector<std::string>& texts,
                                std::vector<std::string>* out, std::string* error);
  template <typename P>
  static std::string TypeNameOf();

  void Awake() override;
  const char* TypeName() const override { return "DeepLinkingManager"; }

 private:
  // The link listener of this manager; it goes with the manager.
  engine::Subscription deep_link_subscription_;

  struct Declaration {
    std::string full_type_name;
    std::optional<DLControllerAttribute> identity;
    std::vector<std::pair<DLRouteAttribute, std::shared_ptr<const RouteHandler>>> routes;
  };
  static std::unordered_map<std::type_index, std::unique_ptr<Declaration>>& Declarations();
  static Declaration* Declare(std::type_index type, std::string full_type_name,
                              std::optional<DLControllerAttribute> identity);
  void RegisterObject(const void* address, void* object, std::type_index type,
                      const std::string& fallback_name, engine::Object* engine_object);
  void Init();
  static void LogMessage(const std::string& message);
  static void LogConversionFailure(const std::string& parameter, const std::string& type,
                                   const std::string& why);
  template <typename P>
  static P Argument(const std::string& name, const Query& query);

  static bool ConvertText(const std::string& text, std::string* out, std::string* error);
  static bool ConvertBool(const std::string& text, bool* out, std::string* error);
  static bool ConvertChar(const std::string& text, char* out, std::string* error);
  static bool ConvertInteger(const std::string& text, int64_t min, uint64_t max, bool is_signed,
                             int64_t* out_signed, uint64_t* out_unsigned, std::string* error);
  static bool ConvertDouble(const std::string& text, double* out, std::string* error);
  static bool ConvertDateTime(const std::string& text, DateTime* out, std::string* error);
  static bool ConvertEnum(const std::string& text, std::type_index type, int64_t* out,
                          std::string* error);
  static std::string Unescape(const std::string& text);
  static std::vector<std::string> Split(const std::string& text);
  static std::string Demangle(const char* name);

  template <typename T>
  friend class ControllerDeclaration;
};

template <typename T>
class DeepLinkingManager::ControllerDeclaration {
 public:
  explicit ControllerDeclaration(Declaration* d) : d_(d) {}

  // A route handler: a member function of T and the names of its parameters.
  template <typename... Args>
  ControllerDeclaration& Route(std::string route, void (T::*handler)(Args...),
                               std::vector<std::string> parameter_names = {}) {
    if (parameter_names.size() != sizeof...(Args)) {
      LogMessage("[DeepLinking] Error! Route '" + route + "' of '" + d_->full_type_name +
                 "' names " + std::to_string(parameter_names.size()) + " parameters for " +
                 std::to_string(sizeof...(Args)));
      return *this;
    }
    auto h = std::make_shared<RouteHandler>();
    h->parameters = parameter_names;
    h->invoke = [handler, names = std::move(parameter_names)](void* object, const Query& query) {
      Call(static_cast<T*>(object), handler, names, query, std::index_sequence_for<Args...>{});
    };
    d_->routes.emplace_back(DLRouteAttribute(std::move(route)), std::move(h));
    return *this;
  }

 private:
  template <typename... Args, size_t... I>
  static void Call(T* object, void (T::*handler)(Args...), const std::vector<std::string>& names,
                   const Query& query, std::index_sequence<I...>) {
    // Braced initialisation converts the parameters in order.
    std::tuple<std::decay_t<Args>...> values{Argument<std::decay_t<Args>>(names[I], query)...};
    std::apply([&](auto&... v) { (object->*handler)(v...); }, values);
  }
  Declaration* d_;
};

template <typename T>
DeepLinkingManager::ControllerDeclaration<T> DeepLinkingManager::DeclareController(
    std::string full_type_name, std::optional<DLControllerAttribute> identity) {
  return ControllerDeclaration<T>(
      Declare(std::type_index(typeid(T)), std::move(full_type_name), std::move(identity)));
}

template <typename T>
void DeepLinkingManager::RegisterController(T* controller) {
  if (!controller) {
    RegisterObject(nullptr, nullptr, std::type_index(typeid(T)), "", nullptr);
    return;
  }
  void* object = controller;
  std::type_index type(typeid(T));
  if constexpr (std::is_polymorphic_v<T>) {
    object = dynamic_cast<void*>(controller);  // the most derived object
    type = std::type_index(typeid(*controller));
  }
  engine::Object* engine_object = nullptr;
  if constexpr (std::is_base_of_v<engine::Object, T>) engine_object = controller;
  RegisterObject(object, object, type, Demangle(type.name()), engine_object);
}

template <typename P>
P DeepLinkingManager::Argument(const std::string& name, const Query& query) {
  auto it = query.find(name);
  if (it == query.end()) return P{};
  P value{};
  std::string why;
  if (ConvertParameter<P>(it->second, &value, &why)) return value;
  LogConversionFailure(name, TypeNameOf<P>(), why);
  return P{};
}

template <typename P>
bool DeepLinkingManager::ConvertParameter(const std::string& raw, P* out, std::string* error) {
  const std::string text = Unescape(raw);
  if constexpr (std::is_same_v<P, std::string>) {
    return ConvertText(text, out, error);
  } else if constexpr (std::is_same_v<P, bool>) {
    return ConvertBool(text, out, error);
  } else if constexpr (std::is_same_v<P, char>) {
    return ConvertChar(text, out, error);
  } else if constexpr (std::is_enum_v<P>) {
    int64_t v = 0;
    if (!ConvertEnum(text, std::type_index(typeid(P)), &v, error)) return false;
    *out = static_cast<P>(v);
    return true;
  } else if constexpr (std::is_integral_v<P>) {
    int64_t s = 0;
    uint64_t u = 0;
    if (!ConvertInteger(text, static_cast<int64_t>(std::numeric_limits<P>::min()),
                        static_cast<uint64_t>(std::numeric_limits<P>::max()), std::is_signed_v<P>,
                        &s, &u, error))
      return false;
    *out = std::is_signed_v<P> ? static_cast<P>(s) : static_cast<P>(u);
    return true;
  } else if constexpr (std::is_floating_point_v<P>) {
    double d = 0;
    if (!ConvertDouble(text, &d, error)) return false;
    *out = static_cast<P>(d);
    return true;
  } else if constexpr (std::is_same_v<P, DateTime>) {
    return ConvertDateTime(text, out, error);
  } else if constexpr (std::is_same_v<P, std::vector<std::string>>) {
    return ConvertParameters(Split(text), out, error);
  } else {
    static_assert(std::is_same_v<typename P::value_type, typename P::value_type>,
                  "unsupported deep-link parameter type");
    // Arrays can only hold references: text works, values do not.
    if (error)
      *error = "an array of " + TypeNameOf<typename P::value_type>() +
               " cannot be filled from a link; only arrays of text can";
    return false;
  }
}

template <typename P>
std::string DeepLinkingManager::TypeNameOf() {
  if constexpr (std::is_same_v<P, std::string>)
    return "string";
  else if constexpr (std::is_same_v<P, bool>)
    return "bool";
  else if constexpr (std::is_same_v<P, char>)
    return "char";
  else if constexpr (std::is_same_v<P, int>)
    return "int";
  else if constexpr (std::is_same_v<P, long>)
    return "long";
  else if constexpr (std::is_same_v<P, float>)
    return "float";
  else if constexpr (std::is_same_v<P, double>)
    return "double";
  else if constexpr (std::is_same_v<P, DateTime>)
    return "DateTime";
  else if constexpr (requires { typename P::value_type; } && !std::is_same_v<P, std::string>)
    return TypeNameOf<typename P::value_type>() + "[]";
  else
    return Demangle(typeid(P).name());
}

}  // namespace WimoWORKS
