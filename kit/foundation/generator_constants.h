#pragma once
// Build constants stamped into the kit. This header is the one place they are
// written; a build that targets another app edits only this file. The commit
// id comes from the configure step (a generated source of this module).

namespace WimoWORKS {

// The values of this build.
class GeneratorConstants {
 public:
  static constexpr const char* PRODUCTION_APP_ID = "1442";
  static constexpr const char* APP_ID = "682";
  static constexpr const char* SHARED_DATA_NAME = "";
  static constexpr const char* GENERATOR_NAME = "production";
  static constexpr const char* BRANCH_NAME = "master";
  static const char* const COMMIT_ID;
  static constexpr const char* BUNDLE_ID = "com.wimo.demo";
  static constexpr const char* ANDROID_SDK_VERSION = "35";
};

// The values before a build fills them in.
class GeneratorConstantsDefault {
 public:
  static constexpr const char* PRODUCTION_APP_ID = "0";
  static constexpr const char* APP_ID = "0";
  static constexpr const char* SHARED_DATA_NAME = "group.com.wimoworks.shared";
  static constexpr const char* GENERATOR_NAME = "generator-name-placeholder";
  static constexpr const char* BRANCH_NAME = "branch-name-placeholder";
  static constexpr const char* COMMIT_ID = "commit-id-placeholder";
  static constexpr const char* BUNDLE_ID = "bundle-id-placeholder";
  static constexpr const char* ANDROID_SDK_VERSION = "35";
};

// Same values as GeneratorConstants, for readers that go through the proxy.
class GeneratorConstantsProxy {
 public:
  static constexpr const char* PRODUCTION_APP_ID = GeneratorConstants::PRODUCTION_APP_ID;
  static constexpr const char* APP_ID = GeneratorConstants::APP_ID;
  static constexpr const char* SHARED_DATA_NAME = GeneratorConstants::SHARED_DATA_NAME;
  static constexpr const char* GENERATOR_NAME = GeneratorConstants::GENERATOR_NAME;
  static constexpr const char* BRANCH_NAME = GeneratorConstants::BRANCH_NAME;
  static const char* const COMMIT_ID;
  static constexpr const char* BUNDLE_ID = GeneratorConstants::BUNDLE_ID;
  static constexpr const char* ANDROID_SDK_VERSION = GeneratorConstants::ANDROID_SDK_VERSION;
};

}  // namespace WimoWORKS
