#pragma once
// Internal: the shared state of one WebRequest.

#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "engine/net/web_request.h"

namespace engine::detail {

struct WebRequestState {
  // Set-up, written before Send; read by the network thread after it.
  std::string url;
  std::string method;
  HttpHeaders request_headers;
  std::string body;
  std::string content_type;
  bool multipart = false;
  MultipartFile file;
  double timeout_seconds = 0;
  std::string ca_file;

  std::mutex mu;  // guards sent/finished and pairs with cv
  std::condition_variable cv;
  bool sent = false;

  // Owned by the network thread while the transfer runs.
  CURL* easy = nullptr;
  curl_slist* header_list = nullptr;
  curl_mime* mime = nullptr;
  std::string status_line;
  char error_buffer[CURL_ERROR_SIZE] = {};

  // Results: written once, before `done` is published.
  std::string response_body;
  HttpHeaders response_headers;
  WebRequestResult result = WebRequestResult::InProgress;
  long response_code = 0;
  std::string error;
  std::atomic<bool> done{false};

  // Publishes the results (the calling thread owns them until now).
  void Finish(WebRequestResult r, long code, std::string err);
};

}  // namespace engine::detail
