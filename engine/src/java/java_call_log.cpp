/*
 * Keeps a shared, ordered log of Java calls and renders its entries as text. RecordJavaCall
 * appends an entry and returns its index, with which Logged or SetJavaCallException can add the
 * exception later. Readers get copies, and each access to the log takes the mutex.
 */
#include "engine/java/java_call_log.h"

#include <mutex>

#include "java_internal.h"

namespace engine {

namespace {
std::mutex g_mu;
std::vector<JavaCall>& Log() {
  static std::vector<JavaCall> log;
  return log;
}

std::string ArgList(const std::vector<JavaValue>& args) {
  std::string out;
  for (size_t i = 0; i < args.size(); ++i) out += (i ? ", " : "") + args[i].ToString();
  return out;
}
}  // namespace

std::vector<JavaKind> JavaCall::kinds() const {
  std::vector<JavaKind> out;
  for (auto& a : args) out.push_back(a.kind());
  return out;
}

// The form follows the kind: "new C(args)", "C.member(args)", "C.member" or "C.member = value".
// For a field write, the value is the first argument.
std::string JavaCall::ToString() const {
  std::string s;
  switch (kind) {
    case JavaCallKind::Construct:
      s = "new " + class_name + "(" + ArgList(args) + ")";
      break;
    case JavaCallKind::StaticCall:
    case JavaCallKind::Call:
    case JavaCallKind::ProxyCall:
      s = class_name + "." + member + "(" + ArgList(args) + ")";
      break;
    case JavaCallKind::GetStatic:
    case JavaCallKind::GetField:
      s = class_name + "." + member;
      break;
    case JavaCallKind::SetField:
      s = class_name + "." + member + " = " + (args.empty() ? "void" : args[0].ToString());
      break;
  }
  if (!exception.empty()) s += " threw " + exception;
  return s;
}

// The copy is made under the lock, so Lines and ForClass can walk it without holding the mutex.
// They must not take it around this call, as std::mutex is not recursive.
std::vector<JavaCall> JavaCallLog::Entries() {
  std::lock_guard<std::mutex> l(g_mu);
  return Log();
}

std::vector<std::string> JavaCallLog::Lines() {
  std::vector<std::string> out;
  for (auto& c : Entries()) out.push_back(c.ToString());
  return out;
}

std::vector<JavaCall> JavaCallLog::ForClass(const std::string& class_name) {
  std::vector<JavaCall> out;
  for (auto& c : Entries())
    if (c.class_name == class_name) out.push_back(c);
  return out;
}

size_t JavaCallLog::Size() {
  std::lock_guard<std::mutex> l(g_mu);
  return Log().size();
}

void JavaCallLog::Clear() {
  std::lock_guard<std::mutex> l(g_mu);
  Log().clear();
}

void JavaCallLog::Record(JavaCall call) {
  detail::RecordJavaCall(std::move(call));
}

namespace detail {

// The index is the entry's place in the log: 0 for the first call after a Clear.
size_t RecordJavaCall(JavaCall call) {
  std::lock_guard<std::mutex> l(g_mu);
  Log().push_back(std::move(call));
  return Log().size() - 1;
}

void SetJavaCallException(size_t index, const std::string& exception_class) {
  std::lock_guard<std::mutex> l(g_mu);
  // A Clear in between may have dropped the entry.
  if (index < Log().size()) Log()[index].exception = exception_class;
}

// Hands the result back as it came, so it can wrap a return expression.
JavaResult Logged(size_t index, JavaResult r) {
  if (r.threw()) SetJavaCallException(index, r.exception().class_name);
  return r;
}

// Lists argument kinds rather than values, so calls that differ only in their values give the same
// text; without arguments it is "member()".
std::string JavaSignature(const std::string& member, const JavaArgs& args) {
  std::string s = member + "(";
  for (size_t i = 0; i < args.size(); ++i)
    s += std::string(i ? ", " : "") + JavaKindName(args[i].kind());
  return s + ")";
}

}  // namespace detail

}  // namespace engine
