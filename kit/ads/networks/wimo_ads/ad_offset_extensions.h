#pragma once
// An AdOffset as the Java object the own ad network's library takes.

#include "engine/java/java_object.h"
#include "kit/ads/ad_offset.h"

namespace WimoWORKS::Ads::Extensions {

class AdOffsetExtensions {
 public:
  static constexpr const char* JAVA_CLASS_AD_OFFSET = "com.wimoworks.ads.models.AdOffset";

  // A new object of JAVA_CLASS_AD_OFFSET with its int fields "x" and "y" set.
  // Throws NativeBridgeError when the class cannot make one.
  static engine::JavaObject ToJavaObject(const AdOffset& _offset);
};

}  // namespace WimoWORKS::Ads::Extensions
