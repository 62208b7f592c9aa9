#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/modules.h"
#include "support/temp_dir.h"

namespace velqor::support {

class PythonBridge;

enum class Transport {
  HTTP,          // http://127.0.0.1:<a free port>
  TLS,           // https://localhost:<a free port>, certified by an authority that the Wine prefix is made to trust
  UntrustedTLS,  // the same, but certified by nobody
  WrongHostTLS,  // the same, but certified for another host

  // buildinfo::CatalogOrigin, for all that uses the built-in catalog address. Its host exists nowhere: while the
  // service lives, HTTPS_PROXY leads this program and its children to it. So make the service before its clients.
  BuiltInOrigin,
};

enum class Fault {
  StallHeaders,  // says nothing until Behave
  StallBody,     // sends half of the body, and the rest after Behave
  Truncate,      // sends half of the body and hangs up
  Oversend,      // states no length, and sends 64 KiB too much
  NoLength,      // sends the body in chunks
  Tamper,        // changes one byte of a file, or the claims of a signed document
  WrongKey,      // signs a document with the other key, under the right key's id
  WrongGame,     // answers with the other game's catalog
  Gzip,          // compresses the body
  GzipBomb,      // sends a small body that expands to 256 MiB
};

// Every `Members` below is a JSON object whose members replace those that the service works out; a null removes one.
struct PatchOffer {
  std::string ID;
  std::string Version = "1.0";
  Tree Files = {};  // by their paths in the game folder; they are packed, and listed in the entry
  std::string Members = "{}";
  std::string Game = "orvik";
  std::optional<std::string> Archive = {};  // served in place of the packed Files
  int64_t FillerSize = 0;                   // adds a file "filler.bin" of that size, which does not compress
};

// The package has MakeLoader(Version) under all five proxy names, the game's version file, and the Files.
struct LoaderOffer {
  std::string Version;
  Tree Files = {};
  std::string Members = "{}";
  std::string Game = "orvik";
  std::optional<std::string> Archive = {};
};

struct ReleaseOffer {
  std::string Version;
  std::string File;  // the bytes, served as they are: see SignLauncher
  std::string Channel = "stable";
  std::string Members = "{}";
};

struct Request {
  std::string Method;
  std::string Target;                          // as it was sent; a proxy gets a whole address, or a host and port
  std::map<std::string, std::string> Headers;  // by their names in lower case
  int ClientPort = 0;                          // the same for all requests of one connection
};

// This test's own instance of the sample catalog service (tools/catalog), signing with the development keys. It starts
// with empty catalogs and no releases, and ends with this object or with this program. Windows only. Failures throw.
class CatalogService {
 public:
  // Where a `path` is asked for, it stands for all paths that begin with it.
  static constexpr std::string_view CatalogPath = "/api/v1/kelda/catalog";
  static constexpr std::string_view ReleasesPath = "/api/v1/kelda/releases";
  static constexpr std::string_view FilesPath = "/files/";  // packages and launchers

  explicit CatalogService(Transport transport = Transport::HTTP);
  ~CatalogService();

  const std::string& Origin() const { return origin_; }
  std::string CatalogURL(std::string_view game = "orvik") const;

  // Every instance is also an HTTP proxy, one that answers for all hosts itself. In a tunnel it is certified as
  // "catalog.velqor.test" and "localhost".
  const std::string& ProxyURL() const { return proxyURL_; }

  // These return the file's address. A patch replaces the entry of its id; earlier files can still be downloaded.
  std::string PublishPatch(const PatchOffer& offer);
  std::string PublishLoader(const LoaderOffer& offer);
  std::string PublishRelease(const ReleaseOffer& offer);
  std::string PublishFile(std::string_view path, std::string_view bytes);  // at any one path, even CatalogPath

  // A patch of just this module in the game's default patch folder. The entry says what the module declares.
  std::string PublishModule(const Module& module, std::string_view game = "orvik", std::string_view members = "{}");

  // What `./dev run` offers for both games: tools/samples.
  void PublishSamples();

  void Withdraw(std::string_view id, std::string_view game = "orvik");

  // The catalog as it is signed now.
  std::string CatalogJSON(std::string_view game = "orvik");

  // Signs these bytes as the game's catalog from now on, whatever they are.
  void SetCatalogJSON(std::string_view bytes, std::string_view game = "orvik");

  // Members for the top level of a catalog, and for the claims of the document at CatalogPath or ReleasesPath.
  void SetCatalogMembers(std::string_view members, std::string_view game = "orvik");
  void SetClaims(std::string_view path, std::string_view members);

  // A path has one fault at a time.
  void Misbehave(std::string_view path, Fault fault);
  void AnswerStatus(std::string_view path, int status);
  void Redirect(std::string_view path, int times);  // to itself, before it answers
  void RedirectTo(std::string_view path, std::string_view location);

  // As a proxy, answers 407 with a Basic challenge to every request that does not carry this "user:password". Empty
  // lets every request through again.
  void RequireProxyLogin(std::string_view login);

  // Ends all faults, and lets stalled answers go on.
  void Behave();

  // What was asked for so far, oldest first.
  std::vector<Request> Requests(std::string_view path = {});

  // Returns once there have been `count` requests for the path.
  void WaitForRequest(std::string_view path, int count = 1);

 private:
  std::unique_ptr<PythonBridge> bridge_;
  std::string origin_;
  std::string proxyURL_;
  std::optional<ScopedEnv> httpsProxy_;
  std::optional<ScopedEnv> noProxy_;
};

}  // namespace velqor::support
