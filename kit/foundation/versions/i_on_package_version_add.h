#pragma once
// A version-record provider: hands its package's records to the console.

namespace WimoWORKS {

class IOnPackageVersionAdd {
 public:
  virtual ~IOnPackageVersionAdd() = default;
  virtual void OnPackageVersionAdd() = 0;
};

}  // namespace WimoWORKS
