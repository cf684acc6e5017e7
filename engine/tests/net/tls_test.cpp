// HTTPS against a local server whose certificate nobody vouches for.

#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <thread>

#include "engine/net/web_request.h"
#include "engine/testing/test_world.h"

namespace {

// Writes a self-signed certificate for 127.0.0.1 and its key as PEM files.
bool WriteSelfSigned(const std::string& cert_path, const std::string& key_path) {
  EVP_PKEY* key = EVP_EC_gen("P-256");
  X509* cert = X509_new();
  if (!key || !cert) return false;
  X509_set_version(cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
  X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
  X509_set_pubkey(cert, key);
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  X509_set_issuer_name(cert, name);
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
  X509_EXTENSION* san = X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, "IP:127.0.0.1");
  X509_add_ext(cert, san, -1);
  X509_EXTENSION_free(san);
  bool ok = X509_sign(cert, key, EVP_sha256()) > 0;
  FILE* c = std::fopen(cert_path.c_str(), "w");
  FILE* k = std::fopen(key_path.c_str(), "w");
  ok = ok && c && k && PEM_write_X509(c, cert) &&
       PEM_write_PrivateKey(k, key, nullptr, nullptr, 0, nullptr, nullptr);
  if (c) std::fclose(c);
  if (k) std::fclose(k);
  X509_free(cert);
  EVP_PKEY_free(key);
  return ok;
}

TEST(WebRequestTls, UntrustedCertificateIsRefused) {
  engine::testing::TempDir dir;
  ASSERT_TRUE(WriteSelfSigned(dir.File("cert.pem"), dir.File("key.pem")));
  httplib::SSLServer server(dir.File("cert.pem").c_str(), dir.File("key.pem").c_str());
  ASSERT_TRUE(server.is_valid());
  int requests = 0;
  server.Get("/secret", [&](const httplib::Request&, httplib::Response& res) {
    ++requests;
    res.set_content("secret", "text/plain");
  });
  int port = server.bind_to_any_port("127.0.0.1");
  ASSERT_GT(port, 0);
  std::thread serving([&] { server.listen_after_bind(); });

  auto req = engine::WebRequest::Get("https://127.0.0.1:" + std::to_string(port) + "/secret");
  req.Send();
  bool done = req.Wait(10);
  server.stop();
  serving.join();

  ASSERT_TRUE(done);
  EXPECT_EQ(req.result(), engine::WebRequestResult::ConnectionError);
  EXPECT_NE(req.error().find("certificate"), std::string::npos) << req.error();
  EXPECT_EQ(req.text(), "");
  EXPECT_EQ(requests, 0);
}

}  // namespace
