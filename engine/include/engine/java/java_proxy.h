#pragma once
// A C++ object that implements a Java interface for the Java side.
//
// Make it with std::make_shared (object() needs shared ownership), pass
// object() as an argument, and the stand-in library may call its methods by
// name from any of its own threads. Invoke runs on that calling thread, so a
// proxy that touches scene objects must hand the work to the main thread
// (MainThread::Post). The Java object keeps the proxy alive as long as the
// Java side holds it.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/java/java_result.h"

namespace engine {

class JavaProxy : public std::enable_shared_from_this<JavaProxy> {
 public:
  using MethodFn = std::function<JavaResult(const std::vector<JavaValue>&)>;

  explicit JavaProxy(std::string interface_name);
  virtual ~JavaProxy();
  const std::string& interfaceName() const { return interface_name_; }

  // The Java object standing for this proxy; the same one while it lives.
  JavaObject object();

  // Called for each Java-side call. The default runs the method added with
  // On, or answers java.lang.NoSuchMethodError.
  virtual JavaResult Invoke(const std::string& method, const std::vector<JavaValue>& args);

 protected:
  void On(const std::string& method, MethodFn fn);

 private:
  std::string interface_name_;
  std::mutex mu_;
  std::map<std::string, MethodFn> methods_;
  std::weak_ptr<detail::JavaInstance> instance_;
};

}  // namespace engine
