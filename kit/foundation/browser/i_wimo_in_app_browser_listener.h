#pragma once
// The callbacks of the in-app browser library. The library calls them on its
// own thread.

#include <string>

namespace WimoWORKS::IABrowser {

class IWimoInAppBrowserListener {
 public:
  virtual ~IWimoInAppBrowserListener() = default;
  virtual void OnBrowserJSCallback(const std::string& callback) = 0;
  virtual void OnBrowserFinishedLoading(const std::string& url) = 0;
  virtual void OnBrowserStartedLoading(const std::string& url) = 0;
  virtual void OnBrowserHttpResponse(const std::string& url, const std::string& status_code) = 0;
  virtual void OnBrowserFinishedLoadingWithError(const std::string& url,
                                                 const std::string& error) = 0;
  virtual void OnBrowserClosed() = 0;
};

}  // namespace WimoWORKS::IABrowser
