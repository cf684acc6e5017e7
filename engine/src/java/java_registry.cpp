/*
 * Keeps the process-wide table of simulated Java classes by name and creates their instances. The
 * public entry points first make sure the host activity's classes are there, then work on the
 * table under its mutex. Each entry has a second mutex for its statics, taken after the table's
 * has been released. Lookups hand out shared entries, so a class that is replaced or unregistered
 * stays usable for whoever still holds it.
 */
#include "engine/java/java_registry.h"

#include <atomic>
#include <map>
#include <mutex>

#include "java_internal.h"

namespace engine {

namespace {
struct Classes {
  std::mutex mu;
  std::map<std::string, std::shared_ptr<detail::JavaClassEntry>> by_name;
};

// Built on first use, so classes can be registered from other static initializers.
Classes& Data() {
  static Classes c;
  return c;
}

void EnsureBuiltins() {
  static std::once_flag once;
  // RegisterClass must not call anything that leads back to EnsureBuiltins: entering the same
  // call_once from inside it would deadlock.
  std::call_once(once, [] { JavaHostActivity::RegisterClass(); });
}
}  // namespace

namespace detail {

std::shared_ptr<JavaClassEntry> FindJavaClass(const std::string& name) {
  EnsureBuiltins();
  Classes& c = Data();
  std::lock_guard<std::mutex> l(c.mu);
  auto it = c.by_name.find(name);
  return it == c.by_name.end() ? nullptr : it->second;
}

std::shared_ptr<JavaClassEntry> RegisterJavaClassRaw(JavaClassDef def) {
  auto entry = std::make_shared<JavaClassEntry>();
  // Statics are copied before the definition is moved away. Registering a name again makes a new
  // entry, so its statics start over, while objects made earlier keep the old definition.
  entry->statics = def.staticFields();
  entry->def = std::make_shared<const JavaClassDef>(std::move(def));
  Classes& c = Data();
  std::lock_guard<std::mutex> l(c.mu);
  c.by_name[entry->def->name()] = entry;
  return entry;
}

uint64_t NextJavaObjectId() {
  static std::atomic<uint64_t> next{0};
  // Incrementing first makes 1 the lowest id, which leaves 0 for objects without an instance.
  return ++next;
}

std::shared_ptr<JavaInstance> NewJavaInstance(const std::shared_ptr<const JavaClassDef>& def) {
  auto i = std::make_shared<JavaInstance>();
  i->class_name = def->name();
  i->id = NextJavaObjectId();
  i->def = def;
  i->fields = def->fields();
  return i;
}

}  // namespace detail

void JavaRegistry::Register(JavaClassDef def) {
  EnsureBuiltins();
  detail::RegisterJavaClassRaw(std::move(def));
}

void JavaRegistry::Unregister(const std::string& class_name) {
  // Without this, removing a built-in class before anything else used the registry would be undone
  // by the setup on the next lookup.
  EnsureBuiltins();
  Classes& c = Data();
  std::lock_guard<std::mutex> l(c.mu);
  c.by_name.erase(class_name);
}

bool JavaRegistry::Has(const std::string& class_name) {
  return detail::FindJavaClass(class_name) != nullptr;
}

void JavaRegistry::Reset() {
  // Uses up the one-time setup now; otherwise the first lookup after the reset would register the
  // activity a second time and replace it.
  EnsureBuiltins();
  {
    Classes& c = Data();
    std::lock_guard<std::mutex> l(c.mu);
    c.by_name.clear();
  }
  // Runs outside the block above because it takes the same mutex. It makes a new activity and
  // context with new ids, as the id counter is not reset.
  JavaHostActivity::RegisterClass();
  JavaCallLog::Clear();
}

JavaValue JavaRegistry::StaticField(const std::string& class_name, const std::string& field) {
  auto entry = detail::FindJavaClass(class_name);
  if (!entry) return JavaValue();
  std::lock_guard<std::mutex> l(entry->mu);
  auto it = entry->statics.find(field);
  return it == entry->statics.end() ? JavaValue() : it->second;
}

// Adds the field if the class never declared it and checks no kind; false means that the class is
// not registered.
bool JavaRegistry::SetStaticField(const std::string& class_name, const std::string& field,
                                  JavaValue value) {
  auto entry = detail::FindJavaClass(class_name);
  if (!entry) return false;
  std::lock_guard<std::mutex> l(entry->mu);
  entry->statics[field] = std::move(value);
  return true;
}

}  // namespace engine
