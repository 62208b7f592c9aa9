/*
 * Creates, reopens and recognises the private folder in which an update is staged. stageSD
 * describes its permissions, and both privateStage and openStage compare the folder's real ones
 * with that model through checkStageDescriptor, so a change to stageSD affects creation and
 * checking together.
 */
#include "update/selfupdate/staging.h"

#include "base/encoding/encoding.h"
#include "base/path/path.h"
#include "platform/crypto/secrets.h"
#include "platform/files/files.h"
#include "update/selfupdate/guards.h"

namespace velqor::selfupdate {
namespace {

constexpr std::string_view StagePrefix = ".zentrik-upgrade-";
constexpr size_t StageRandomSize = 16;
constexpr size_t ACLHeaderSize = 8;

// Owned by the user; full access for the system and the user, handed down to the contents; nothing inherited.
Result<security::Descriptor> stageSD(const security::SID& user) {
  const std::string sid = TRY(user.String());
  return security::Descriptor::Parse(fmt::format("O:{0}D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;{0})", sid));
}

// The view owns no bytes, so the descriptor has to outlive it.
Result<std::string_view> aclBytes(const security::Descriptor& descriptor) {
  const auto list = descriptor.DACL();
  if (!list) return Error("missing DACL");
  if (list->size() < ACLHeaderSize) return Error("invalid ACL size");
  return *list;
}

Status checkStageSecurity(const files::File& stage, const security::SID& user) {
  const auto descriptor = security::Descriptor::Of(stage);
  // A descriptor that cannot be read gets the same message around its error as a wrong one.
  const Status verdict = descriptor ? checkStageDescriptor(*descriptor, user) : descriptor.error();
  TRY(verdict, "invalid launcher staging permissions on {}", stage.Path());
  return {};
}

}  // namespace

Result<files::File> privateStage(std::string_view dir, const security::SID& user) {
  const security::Descriptor descriptor = TRY(stageSD(user));
  const std::string name = std::string(StagePrefix) + encoding::EncodeHex(TRY(crypto::RandomBytes(StageRandomSize)));
  // The folder is created with its descriptor already in force, so there is no moment at which
  // inherited permissions apply.
  files::File stage =
      TRY(security::Mkdir(path::Join(dir, name), descriptor), "create private launcher staging directory");
  if (const Status verdict = checkStageSecurity(stage, user); !verdict) {
    discard(stage);
    return verdict.error();
  }
  return stage;
}

Result<files::File> openStage(std::string_view path, const security::SID& user) {
  files::File stage = TRY(openAccess(path, files::Kind::Directory, files::Access::AddFiles));
  TRY(checkStageSecurity(stage, user));
  return stage;
}

bool isStageName(std::string_view name) {
  if (!name.starts_with(StagePrefix)) return false;
  // The 16 random bytes are written as 32 hex digits; a name with 30 digits decodes to 15 bytes
  // and is refused.
  const auto random = encoding::DecodeHex(name.substr(StagePrefix.size()));
  return random && random->size() == StageRandomSize;
}

Status checkStageDescriptor(const security::Descriptor& descriptor, const security::SID& user) {
  if (!descriptor.IsValid()) return Error("invalid security descriptor");
  if (descriptor.Owner() != user) return Error("staging directory is not owned by the updating user");
  const std::string_view actual = TRY(aclBytes(descriptor));
  const security::Descriptor model = TRY(stageSD(user));
  const std::string_view expected = TRY(aclBytes(model));
  // The lists are compared byte by byte, so an added entry is refused, and so are the same entries
  // in another order. IsProtected is tested separately because that flag is not part of the list.
  if (!descriptor.IsProtected() || actual != expected) return Error("not the private protected staging DACL");
  return {};
}

void discard(files::File& file) {
  // The identity is read while the handle is open, then compared with what the name stands for
  // after closing; an entry that differs in type or ID is left in place.
  const auto held = file.Stat();
  Ignore(file.Close());
  const auto named = files::Lstat(file.Path());
  if (held && named && held->Type == named->Type && held->ID == named->ID) Ignore(files::Remove(file.Path()));
}

}  // namespace velqor::selfupdate
