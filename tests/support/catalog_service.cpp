/*
 * Turns calls on the catalog service into lists of words for a Python process, which does the
 * serving and signing. The constructor starts it, learns its addresses and certificate, and for
 * the built-in origin also redirects this program's HTTPS traffic. After that each method sends a
 * command name followed by its arguments in a fixed order, and the publishing methods return the
 * first word of the reply. Structured values travel as JSON text, described by the JSONMembers
 * functions.
 */
#include "support/catalog_service.h"

#include <windows.h>
// Needs windows.h first.
#include <wincrypt.h>

#include <stdexcept>

#include "base/buildinfo/buildinfo.h"
#include "base/json/json.h"
#include "support/matchers.h"
#include "support/python_bridge.h"

namespace velqor::support {

// The return type is deduced, so this has to be defined before the code that encodes a module.
constexpr auto JSONMembers(json::For<ModuleDependency>) {
  return std::tuple{
      json::Always("id", &ModuleDependency::ID), json::OmitEmpty("min_version", &ModuleDependency::MinVersion),
      json::OmitEmpty("max_version", &ModuleDependency::MaxVersion),
      json::Always("required", &ModuleDependency::Required), json::OmitEmpty("after", &ModuleDependency::After)};
}

constexpr auto JSONMembers(json::For<Module>) {
  return std::tuple{json::Always("id", &Module::ID),
                    json::Always("version", &Module::Version),
                    json::Always("name", &Module::Name),
                    json::OmitEmpty("description", &Module::Description),
                    json::OmitEmpty("min_loader_version", &Module::MinLoaderVersion),
                    json::OmitEmpty("dependencies", &Module::Dependencies),
                    json::OmitEmpty("conflicts", &Module::Conflicts)};
}

namespace {

// The authority is the same for every instance: Windows keeps the roots that it has once loaded.
void trust(std::string_view certificate) {
  // This is the root store of the machine, not of the user. CERT_STORE_ADD_USE_EXISTING makes
  // adding a certificate that is already there succeed, so a later service can pass the same
  // authority again.
  const HCERTSTORE store = CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_LOCAL_MACHINE, L"ROOT");
  const bool added =
      CertAddEncodedCertificateToStore(store, X509_ASN_ENCODING, reinterpret_cast<const BYTE*>(certificate.data()),
                                       certificate.size(), CERT_STORE_ADD_USE_EXISTING, nullptr);
  // The result is already saved, so the store is closed on failure too, before the exception
  // leaves.
  CertCloseStore(store, 0);
  if (!added) throw std::runtime_error("cannot trust the test authority");
}

// The enum's value is the index, so the names must stand in the order of Transport. Plain HTTP (0)
// and BuiltInOrigin (4) both give an empty name; the constructor tells them apart by the origin it
// sends as the next word.
std::string_view nameOf(Transport transport) {
  constexpr std::string_view Names[] = {"", "trusted", "untrusted", "wrong-host", ""};
  return Names[static_cast<int>(transport)];
}

// Indexed like the table above: Fault::Tamper is 5 and gives "tamper". A fault added in the middle
// of the enum needs its name at the same place here.
std::string_view nameOf(Fault fault) {
  constexpr std::string_view Names[] = {"stall-headers", "stall-body", "truncate",   "oversend", "no-length",
                                        "tamper",        "wrong-key",  "wrong-game", "gzip",     "gzip-bomb"};
  return Names[static_cast<int>(fault)];
}

// Adds what the package of a patch or a loader is made of.
std::vector<std::string_view> withContents(std::vector<std::string_view> words, const auto& offer) {
  // Two words always come first, then a path and its bytes for each file. A patch with one file
  // adds "packed", "", the path and the bytes. An archive that is present but empty still counts
  // as "given". The words are views into `offer`, which must outlive the call that sends them.
  words.push_back(offer.Archive ? "given" : "packed");
  words.push_back(offer.Archive ? std::string_view(*offer.Archive) : "");
  for (const auto& [path, bytes] : offer.Files) words.insert(words.end(), {path, bytes});
  return words;
}

}  // namespace

constexpr auto JSONMembers(json::For<Request>) {
  return std::tuple{json::Always("method", &Request::Method), json::Always("target", &Request::Target),
                    json::Always("headers", &Request::Headers), json::Always("client_port", &Request::ClientPort)};
}

CatalogService::CatalogService(Transport transport) : bridge_(std::make_unique<PythonBridge>()) {
  const bool builtIn = transport == Transport::BuiltInOrigin;
  const auto started = bridge_->Call({"start", nameOf(transport), builtIn ? buildinfo::CatalogOrigin : ""});
  // The reply holds the origin, the proxy's address and the authority's certificate, in that
  // order.
  origin_ = started.at(0);
  proxyURL_ = started.at(1);
  trust(started.at(2));
  if (builtIn) {
    // These members are declared after bridge_ and so are destroyed before it: the environment is
    // put back while the service still runs.
    httpsProxy_.emplace("HTTPS_PROXY", proxyURL_);
    noProxy_.emplace("NO_PROXY", std::nullopt);
  }
}

// Defined here because the header only declares PythonBridge, and deleting it through the
// unique_ptr needs the complete type.
CatalogService::~CatalogService() = default;

std::string CatalogService::CatalogURL(std::string_view game) const {
  // The query is added for "drosk" alone; any other name gives the plain catalog address.
  return fmt::format("{}{}{}", origin_, CatalogPath, game == "drosk" ? "?game=drosk" : "");
}

std::string CatalogService::PublishPatch(const PatchOffer& offer) {
  const std::string filler = std::to_string(offer.FillerSize);
  return bridge_
      ->Call(withContents({"publish_patch", offer.Game, offer.ID, offer.Version, offer.Members, filler}, offer))
      .at(0);
}

std::string CatalogService::PublishLoader(const LoaderOffer& offer) {
  return bridge_->Call(withContents({"publish_loader", offer.Game, offer.Version, offer.Members}, offer)).at(0);
}

std::string CatalogService::PublishRelease(const ReleaseOffer& offer) {
  return bridge_->Call({"publish_release", offer.Version, offer.Channel, offer.File, offer.Members}).at(0);
}

std::string CatalogService::PublishFile(std::string_view path, std::string_view bytes) {
  return bridge_->Call({"publish_file", path, bytes}).at(0);
}

std::string CatalogService::PublishModule(const Module& module, std::string_view game, std::string_view members) {
  // The module is sent in two forms: the file that MakeModule builds, and this JSON of what it
  // declares, which the service cannot be assumed to read out of the file.
  json::Writer declared(json::Layout::Compact);
  json::Encode(declared, module);
  return bridge_->Call({"publish_module", game, MakeModule(module), std::move(declared).Finish(), members}).at(0);
}

void CatalogService::PublishSamples() { bridge_->Call({"publish_samples"}); }

// The game goes before the id here, the reverse of the parameters; the setters for a catalog below
// swap theirs in the same way.
void CatalogService::Withdraw(std::string_view id, std::string_view game) { bridge_->Call({"withdraw", game, id}); }

std::string CatalogService::CatalogJSON(std::string_view game) { return bridge_->Call({"catalog_json", game}).at(0); }

void CatalogService::SetCatalogJSON(std::string_view bytes, std::string_view game) {
  bridge_->Call({"set_catalog_json", game, bytes});
}

void CatalogService::SetCatalogMembers(std::string_view members, std::string_view game) {
  bridge_->Call({"set_catalog_members", game, members});
}

void CatalogService::SetClaims(std::string_view path, std::string_view members) {
  bridge_->Call({"set_claims", path, members});
}

void CatalogService::Misbehave(std::string_view path, Fault fault) {
  bridge_->Call({"misbehave", path, nameOf(fault)});
}

// Shares the "misbehave" command with the named faults and the redirects, with the value after a
// colon: 503 is sent as "status:503".
void CatalogService::AnswerStatus(std::string_view path, int status) {
  bridge_->Call({"misbehave", path, fmt::format("status:{}", status)});
}

void CatalogService::Redirect(std::string_view path, int times) {
  bridge_->Call({"misbehave", path, fmt::format("redirect:{}", times)});
}

void CatalogService::RedirectTo(std::string_view path, std::string_view location) {
  bridge_->Call({"misbehave", path, fmt::format("redirect-to:{}", location)});
}

void CatalogService::RequireProxyLogin(std::string_view login) { bridge_->Call({"require_proxy_login", login}); }

void CatalogService::Behave() { bridge_->Call({"behave"}); }

std::vector<Request> CatalogService::Requests(std::string_view path) {
  std::vector<Request> requests;
  // The whole list arrives as one JSON text. A failure to parse it and a failure to decode it both
  // throw.
  Must(json::Decode(Must(json::Parse(bridge_->Call({"requests", path}).at(0))), requests));
  return requests;
}

void CatalogService::WaitForRequest(std::string_view path, int count) {
  bridge_->Call({"wait_for_request", path, std::to_string(count)});
}

}  // namespace velqor::support
