/*
 * Builds the Java twin of an offset through the Java bridge, turning a Java exception at any step
 * into a NativeBridgeError.
 */
#include "kit/ads/networks/wimo_ads/ad_offset_extensions.h"

#include <cstdint>

#include "engine/java/java_bridge.h"
#include "kit/ads/networks/wimo_ads/native_bridge_error.h"

namespace WimoWORKS::Ads::Extensions {

engine::JavaObject AdOffsetExtensions::ToJavaObject(const AdOffset& _offset) {
  engine::JavaResult made = engine::JavaObject::New(JAVA_CLASS_AD_OFFSET);
  if (made.threw()) throw NativeBridgeError(JAVA_CLASS_AD_OFFSET, made.exception());
  engine::JavaObject o = made.AsObject();
  for (auto [field, value] : {std::pair{"x", _offset.x}, std::pair{"y", _offset.y}}) {
    // The cast makes the value a Java int, matching the field's type.
    engine::JavaResult set = o.Set(field, static_cast<int32_t>(value));
    if (set.threw()) throw NativeBridgeError(JAVA_CLASS_AD_OFFSET, set.exception());
  }
  return o;
}

}  // namespace WimoWORKS::Ads::Extensions
