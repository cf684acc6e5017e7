/*
 * Lets C++ handlers act as a Java object that implements an interface: object() gives the Java
 * side's view, and calls on that view arrive at Invoke, which runs the handler set with On.
 */
#include "engine/java/java_proxy.h"

#include "java_internal.h"

namespace engine {

JavaProxy::JavaProxy(std::string interface_name) : interface_name_(std::move(interface_name)) {}

JavaProxy::~JavaProxy() = default;

JavaObject JavaProxy::object() {
  std::lock_guard<std::mutex> l(mu_);
  // The proxy holds its instance weakly because the instance owns the proxy; two strong links
  // would keep both alive forever. While a JavaObject for it lives, the same id comes back, and
  // after that a new one.
  if (auto live = instance_.lock()) return JavaObject(live);
  auto i = std::make_shared<detail::JavaInstance>();
  i->class_name = interface_name_;
  i->id = detail::NextJavaObjectId();
  // Needs the proxy to be owned by a shared_ptr already, or this throws std::bad_weak_ptr.
  i->proxy = shared_from_this();
  instance_ = i;
  return JavaObject(i);
}

JavaResult JavaProxy::Invoke(const std::string& method, const std::vector<JavaValue>& args) {
  // The handler is copied out and run after the lock is released, so it may call On or object() on
  // its own proxy.
  MethodFn fn;
  {
    std::lock_guard<std::mutex> l(mu_);
    auto it = methods_.find(method);
    if (it != methods_.end()) fn = it->second;
  }
  if (!fn)
    return JavaException{"java.lang.NoSuchMethodError",
                         interface_name_ + "." + detail::JavaSignature(method, args)};
  return fn(args);
}

void JavaProxy::On(const std::string& method, MethodFn fn) {
  std::lock_guard<std::mutex> l(mu_);
  methods_[method] = std::move(fn);
}

}  // namespace engine
