// HTTPS against a local server: certificates made here at run time, a CA the
// client trusts or not, a certificate for another host and an expired one.

#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "engine/net/web_request.h"
#include "engine/testing/test_world.h"

namespace {

struct CertFields {
  std::string common_name;
  std::string alt_names;  // as in openssl.cnf, e.g. "IP:127.0.0.1"; "" for none
  bool ca = false;
  long not_before = -3600;  // seconds from now
  long not_after = 3600;
};

// A server certificate named 127.0.0.1, valid from `not_before` to `not_after` seconds from now.
CertFields Leaf(const std::string& alt_names, long not_before = -3600, long not_after = 3600) {
  return {"127.0.0.1", alt_names, false, not_before, not_after};
}

// A certificate and its key.
struct Cert {
  std::unique_ptr<X509, decltype(&X509_free)> x509{nullptr, X509_free};
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key{nullptr, EVP_PKEY_free};
  explicit operator bool() const { return x509 && key; }
};

bool AddExtension(X509* cert, X509V3_CTX* ctx, int nid, const std::string& value) {
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, ctx, nid, value.c_str());
  if (!ext) return false;
  bool ok = X509_add_ext(cert, ext, -1) == 1;
  X509_EXTENSION_free(ext);
  return ok;
}

// Signed by `issuer`, or by itself when there is none.
Cert MakeCert(const CertFields& fields, const Cert* issuer) {
  Cert c;
  c.key.reset(EVP_EC_gen("P-256"));
  c.x509.reset(X509_new());
  if (!c) return {};
  X509* x = c.x509.get();
  X509_set_version(x, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(x), issuer ? 2 : 1);  // unique per issuer
  X509_gmtime_adj(X509_getm_notBefore(x), fields.not_before);
  X509_gmtime_adj(X509_getm_notAfter(x), fields.not_after);
  X509_set_pubkey(x, c.key.get());
  X509_NAME* name = X509_get_subject_name(x);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>(fields.common_name.c_str()), -1,
                             -1, 0);
  X509* signer = issuer ? issuer->x509.get() : x;
  EVP_PKEY* signer_key = issuer ? issuer->key.get() : c.key.get();
  X509_set_issuer_name(x, X509_get_subject_name(signer));
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, signer, x, nullptr, nullptr, 0);
  bool ok =
      AddExtension(x, &ctx, NID_basic_constraints,
                   fields.ca ? "critical,CA:TRUE" : "critical,CA:FALSE") &&
      AddExtension(x, &ctx, NID_key_usage,
                   fields.ca ? "critical,keyCertSign,cRLSign" : "critical,digitalSignature") &&
      AddExtension(x, &ctx, NID_subject_key_identifier, "hash") &&
      (fields.alt_names.empty() || AddExtension(x, &ctx, NID_subject_alt_name, fields.alt_names)) &&
      X509_sign(x, signer_key, EVP_sha256()) > 0;
  return ok ? std::move(c) : Cert{};
}

bool WritePem(const Cert& c, const std::string& cert_path, const std::string& key_path) {
  FILE* cf = std::fopen(cert_path.c_str(), "w");
  bool ok = cf && PEM_write_X509(cf, c.x509.get());
  if (cf) std::fclose(cf);
  if (key_path.empty()) return ok;
  FILE* kf = std::fopen(key_path.c_str(), "w");
  ok = ok && kf && PEM_write_PrivateKey(kf, c.key.get(), nullptr, nullptr, 0, nullptr, nullptr);
  if (kf) std::fclose(kf);
  return ok;
}

// An HTTPS server on 127.0.0.1 presenting the given certificate, counting its requests.
class TlsServer {
 public:
  TlsServer(const std::string& cert_path, const std::string& key_path)
      : server_(cert_path.c_str(), key_path.c_str()) {
    server_.set_keep_alive_max_count(1);  // stop() need not wait out an idle connection
    server_.Get("/secret", [this](const httplib::Request&, httplib::Response& res) {
      ++requests_;
      res.set_content("secret", "text/plain");
    });
    if (server_.is_valid()) port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ > 0) serving_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~TlsServer() {
    server_.stop();
    if (serving_.joinable()) serving_.join();
  }
  bool ok() const { return port_ > 0; }
  std::string Url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/secret"; }
  int requests() const { return requests_; }

 private:
  httplib::SSLServer server_;
  int port_ = -1;
  std::atomic<int> requests_{0};
  std::thread serving_;
};

class WebRequestTls : public ::testing::Test {
 protected:
  void SetUp() override {
    ca_ = MakeCert({"Wimo Test CA", "", true, -3600, 3600}, nullptr);
    ASSERT_TRUE(ca_);
    ASSERT_TRUE(WritePem(ca_, dir_.File("ca.pem"), ""));
  }
  // Writes a server certificate issued by the test CA (or self-signed) and its key.
  void Issue(const CertFields& fields, bool by_ca = true) {
    Cert c = MakeCert(fields, by_ca ? &ca_ : nullptr);
    ASSERT_TRUE(c);
    ASSERT_TRUE(WritePem(c, dir_.File("server.pem"), dir_.File("server.key")));
  }
  // GETs the server's page, trusting the test CA when asked.
  engine::WebRequest Fetch(const TlsServer& server, bool trust_ca) {
    auto req = engine::WebRequest::Get(server.Url());
    if (trust_ca) req.SetTrustedCertificates(dir_.File("ca.pem"));
    req.Send();
    EXPECT_TRUE(req.Wait(10));
    return req;
  }
  std::string ServerCert() const { return dir_.File("server.pem"); }
  std::string ServerKey() const { return dir_.File("server.key"); }

  engine::testing::TempDir dir_;
  Cert ca_;
};

TEST_F(WebRequestTls, AServerCertificateFromATrustedCaIsAccepted) {
  Issue(Leaf("IP:127.0.0.1"));
  TlsServer server(ServerCert(), ServerKey());
  ASSERT_TRUE(server.ok());
  auto req = Fetch(server, true);
  EXPECT_EQ(req.result(), engine::WebRequestResult::Success) << req.error();
  EXPECT_EQ(req.responseCode(), 200);
  EXPECT_EQ(req.text(), "secret");
  EXPECT_EQ(server.requests(), 1);
}

struct RefusedCase {
  const char* name;
  CertFields fields;
  bool by_ca;
  bool trust_ca;
  const char* error;  // a fragment of the client's reason
};

class WebRequestTlsRefused : public WebRequestTls,
                             public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(WebRequestTlsRefused, TheRequestFailsBeforeAnythingIsSent) {
  const RefusedCase& c = GetParam();
  Issue(c.fields, c.by_ca);
  TlsServer server(ServerCert(), ServerKey());
  ASSERT_TRUE(server.ok());
  auto req = Fetch(server, c.trust_ca);
  EXPECT_EQ(req.result(), engine::WebRequestResult::ConnectionError);
  EXPECT_EQ(req.responseCode(), 0);
  EXPECT_NE(req.error().find(c.error), std::string::npos) << req.error();
  EXPECT_EQ(req.text(), "");
  EXPECT_EQ(server.requests(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WebRequestTlsRefused,
    ::testing::Values(
        // Nobody vouches for it: the system's roots do not hold our CA.
        RefusedCase{"UntrustedSelfSigned", Leaf("IP:127.0.0.1"), false, false, "certificate"},
        RefusedCase{"CaNotTrusted", Leaf("IP:127.0.0.1"), true, false, "certificate"},
        // Trusting one CA does not accept a certificate signed by no one.
        RefusedCase{"SelfSignedWhileTheCaIsTrusted", Leaf("IP:127.0.0.1"), false, true,
                    "certificate"},
        // Valid chain, but made out to another host (its common name too).
        RefusedCase{"WrongHostName", Leaf("DNS:config.example.com"), true, true,
                    "target host name"},
        RefusedCase{"Expired", Leaf("IP:127.0.0.1", -7200, -3600), true, true, "expired"},
        RefusedCase{"NotYetValid", Leaf("IP:127.0.0.1", 3600, 7200), true, true, "not yet valid"}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

}  // namespace
