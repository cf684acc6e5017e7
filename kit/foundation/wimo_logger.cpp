/*
 * Funnels the plain log calls and the header's LogFormat into Write, which joins tag and message
 * and passes one line to the engine's application log. FormatText fills the numbered placeholders
 * for LogFormat. GetLogConfig finds or builds the mask on first use and keeps it in the shared
 * logConfig until Reset drops it.
 */
#include "kit/foundation/wimo_logger.h"

#include <typeinfo>

#include "engine/core/file_util.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/resources.h"

namespace WimoWORKS::Logging {

void WimoLogger::Write(engine::LogType type, const std::string& message, const std::string& tag) {
  engine::Application::Log(type, tag.empty() ? message : tag + ": " + message);
}

void WimoLogger::Log(const std::string& message, const std::string& tag, const engine::Object*) {
  Write(engine::LogType::Log, message, tag);
}

void WimoLogger::LogWarning(const std::string& message, const std::string& tag,
                            const engine::Object*) {
  Write(engine::LogType::Warning, message, tag);
}

void WimoLogger::LogError(const std::string& message, const std::string& tag,
                          const engine::Object*) {
  Write(engine::LogType::Error, message, tag);
}

void WimoLogger::LogException(const std::exception& exception, const engine::Object*) {
  Write(engine::LogType::Exception, exception.what(), "");
}

std::string WimoLogger::FormatText(const std::string& format,
                                   const std::vector<std::string>& args) {
  std::string out;
  out.reserve(format.size());
  for (size_t i = 0; i < format.size(); ++i) {
    char c = format[i];
    // Doubled braces are tested before placeholders, so "{{0}}" comes out as "{0}" even when
    // argument 0 exists; the extra ++i skips the twin.
    if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
      out += c;
      ++i;
      continue;
    }
    if (c == '{') {
      size_t close = format.find('}', i);
      if (close != std::string::npos && close > i + 1) {
        size_t index = 0;
        bool digits = true;
        for (size_t k = i + 1; k < close; ++k) {
          if (format[k] < '0' || format[k] > '9') {
            digits = false;
            break;
          }
          index = index * 10 + static_cast<size_t>(format[k] - '0');
        }
        // With args "a" and "b", "{1}" appends "b", while "{2}" and "{x}" fall through and are
        // copied character by character. Inserted text is not scanned again, so braces inside an
        // argument survive.
        if (digits && index < args.size()) {
          out += args[index];
          i = close;
          continue;
        }
      }
    }
    out += c;
  }
  return out;
}

LogConfig* WimoLogger::GetLogConfig() {
  if (logConfig) return logConfig.get();
  engine::ComponentRegistry& registry = engine::ComponentRegistry::Instance();
  // The lookup keeps a later call, after Reset, from registering the type twice.
  if (!registry.FindAssetByType(typeid(LogConfig))) LogConfig::RegisterType(registry);
  logConfig = engine::Resources::Load<LogConfig>(LogConfig::ASSET_NAME);
  if (!logConfig) {
    // Absent is normal (a build may ship none); a file that is there but unusable is worth a word.
    const std::string path = std::string("resources/") + LogConfig::ASSET_NAME + ".asset";
    if (engine::files::Exists(engine::files::Join(engine::Resources::assetRoot(), path))) {
      std::string why;
      // Loaded again only for the error text; the result is dropped.
      engine::Resources::LoadAsset<LogConfig>(path, &why);
      LogWarning("WimoLogger: the packaged \"" + std::string(LogConfig::ASSET_NAME) +
                 "\" cannot be used (" + why + "); every log type stays enabled");
    }
    // Stored like a loaded asset, so the warning above is not repeated on every call.
    logConfig = std::make_shared<LogConfig>();
  }
  return logConfig.get();
}

void WimoLogger::Reset() {
  // Raw pointers from GetLogConfig are borrowed from this shared_ptr, so fetch a new one after a
  // reset.
  logConfig.reset();
}

}  // namespace WimoWORKS::Logging
