/*
 * Turns ids, versions, channels and the clock into file names. Text passes through keepOnly, which
 * leaves a small ASCII set, and the punctuation that survives is the caller's choice. A package's
 * name joins its cleaned id and version with the start of its hash, so another build under the
 * same version normally gets another file.
 */
#include "update/updater/file_names.h"

#include "base/calendar/calendar.h"
#include "base/text/text.h"
#include "base/text/utf8.h"
#include "core/manifest/ids.h"

namespace velqor::updater {
namespace {

constexpr size_t MaxSafeFilenameSize = 80;
constexpr size_t ShortHashSize = 8;

// Writes "_" for each character but ASCII letters, digits and `punctuation`.
std::string keepOnly(std::string_view text, std::string_view punctuation) {
  std::string kept;
  while (!text.empty()) {
    const char first = text.front();
    // A character of several bytes is taken whole and leaves a single "_", so "é" gives "_" and
    // not "__".
    text::TakeCharacter(text);
    kept += text::IsAlphanumeric(first) || punctuation.contains(first) ? first : '_';
  }
  return kept;
}

std::string packageFilename(std::string_view name, std::string_view version, std::string_view sha256) {
  return fmt::format("{}-{}-{}.zip", safeFilename(name), safeFilename(version), sha256.substr(0, ShortHashSize));
}

}  // namespace

std::string safeFilename(std::string_view text) {
  constexpr std::string_view punctuation = ".-_";
  const std::string kept = keepOnly(text::Lower(text::Trim(text)), punctuation);
  const std::string_view name = text::Trim(kept, punctuation);
  return std::string(name.empty() ? "patch" : name.substr(0, MaxSafeFilenameSize));
}

std::string archiveFilename(const manifest::Patch& entry) {
  return packageFilename(entry.ID, entry.Version, entry.SHA256);
}

std::string loaderArchiveFilename(const manifest::LoaderUpdate& entry) {
  return packageFilename("loader", entry.Version, entry.SHA256);
}

std::string cacheChannel(std::string_view channel) {
  return text::Lower(text::IsBlank(channel) ? manifest::StableChannel : text::Trim(channel));
}

std::string cacheStem(std::string_view channel) { return "manifest-" + keepOnly(cacheChannel(channel), "-_"); }

std::string timeStampName() {
  const calendar::Civil now = calendar::Now().ToCivil();
  return fmt::format("{:04}{:02}{:02}-{:02}{:02}{:02}", now.Year, now.Month, now.Day, now.Hour, now.Minute, now.Second);
}

}  // namespace velqor::updater
