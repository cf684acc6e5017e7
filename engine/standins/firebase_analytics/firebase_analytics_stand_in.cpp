/*
 * Records each SDK call with the collection switch and check status held at that moment, and plays
 * back a dependency answer chosen beforehand. The public overrides go through Record, which
 * appends the entry and can log it. A delayed answer travels through AnswerLater, one posted task
 * after another, and updates the status just before the caller's callback runs.
 */
#include "engine/standins/firebase_analytics/firebase_analytics_stand_in.h"

#include <sstream>
#include <stdexcept>

#include "engine/core/application.h"
#include "engine/core/tasks.h"

namespace engine::standins {

namespace {

const char* CollectionName(FirebaseAnalyticsStandIn::Collection c) {
  switch (c) {
    case FirebaseAnalyticsStandIn::Collection::On:
      return "on";
    case FirebaseAnalyticsStandIn::Collection::Off:
      return "off";
    default:
      return "unset";
  }
}

// Answers on the main thread once `frames` more frames have run.
void AnswerLater(std::weak_ptr<FirebaseAnalyticsStandIn> self, int frames,
                 std::function<void()> answer) {
  // With frames 3 the posted tasks see 3, 2 and 1, and the last one answers. Holding only a weak
  // pointer lets a destroyed object drop its answer.
  MainThread::Post([self, frames, answer = std::move(answer)]() mutable {
    if (self.expired()) return;
    if (frames > 1)
      AnswerLater(self, frames - 1, std::move(answer));
    else
      answer();
  });
}

}  // namespace

std::string FirebaseAnalyticsStandIn::Call::ToString() const {
  std::ostringstream s;
  s << op << " " << name;
  if (op == "LogEvent") {
    s << "(";
    for (size_t i = 0; i < parameters.size(); ++i) {
      if (i) s << ", ";
      s << parameters[i].name << "=";
      // The value is a variant, so each alternative is streamed by its own type.
      std::visit([&](const auto& v) { s << v; }, parameters[i].value);
    }
    s << ")";
  }
  s << " [collection=" << CollectionName(collection)
    << " check=" << (check.empty() ? "pending" : check) << "]";
  return s.str();
}

std::vector<FirebaseAnalyticsStandIn::Call> FirebaseAnalyticsStandIn::Events() const {
  std::vector<Call> out;
  for (const Call& c : calls_)
    if (c.op == "LogEvent") out.push_back(c);
  return out;
}

void FirebaseAnalyticsStandIn::Record(std::string op, std::string name,
                                      std::vector<Parameter> parameters) {
  calls_.push_back(
      Call{std::move(op), std::move(name), std::move(parameters), collection_, check_});
  if (log_calls) Application::Log(LogType::Log, "[Firebase] " + calls_.back().ToString());
}

void FirebaseAnalyticsStandIn::CheckAndFixDependenciesAsync(
    std::function<void(DependencyStatus)> done) {
  Record("CheckAndFixDependenciesAsync", "");
  if (check_never_answers || !done) return;
  // Copied now, so changing check_result while the answer is pending has no effect on it.
  DependencyStatus result = check_result;
  if (check_frames <= 0) {
    // Set before the callback, so calls made inside it are recorded with the answered status.
    check_ = sdk::firebase::DependencyStatusName(result);
    done(result);
    return;
  }
  // The raw this is usable because AnswerLater tests the weak pointer before running this. The
  // object must be owned by a shared_ptr, or weak_from_this is empty and no answer comes.
  AnswerLater(weak_from_this(), check_frames, [this, result, done = std::move(done)] {
    check_ = sdk::firebase::DependencyStatusName(result);
    done(result);
  });
}

const sdk::firebase::App* FirebaseAnalyticsStandIn::DefaultInstance() {
  Record("DefaultInstance", app_.name);
  return &app_;
}

void FirebaseAnalyticsStandIn::SetAnalyticsCollectionEnabled(bool enabled) {
  // Switched before recording, so this call's own entry shows the new setting.
  collection_ = enabled ? Collection::On : Collection::Off;
  Record("SetAnalyticsCollectionEnabled", enabled ? "true" : "false");
}

void FirebaseAnalyticsStandIn::LogEvent(const std::string& name,
                                        const std::vector<Parameter>& parameters) {
  // Recorded before the throw, so a failed event still appears in Events().
  Record("LogEvent", name, parameters);
  if (throw_on_log) throw std::runtime_error("Firebase stand-in: LogEvent failed for " + name);
}

std::shared_ptr<FirebaseAnalyticsStandIn> FirebaseAnalyticsStandIn::Install() {
  auto sdk = std::make_shared<FirebaseAnalyticsStandIn>();
  sdk::firebase::FirebaseAnalytics::Install(sdk);
  return sdk;
}

}  // namespace engine::standins
