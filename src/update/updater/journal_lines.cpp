#include "update/updater/journal_lines.h"

#include <algorithm>
#include <cctype>
#include <ranges>

#include "base/json/json.h"

namespace velqor::updater {

// Every line has the members that one of its kinds needs.
struct JournalLine {
  std::string Kind;
  std::string Operation = {};
  std::string Subject = {};
  std::string GameDir = {};
  std::string GameFolder = {};
  std::string Tag = {};
  std::string Path = {};
  std::string Source = {};
  std::string SHA256 = {};
  std::string By = {};
};

constexpr auto JSONMembers(json::For<JournalLine>) {
  return std::tuple{
      json::Always("kind", &JournalLine::Kind),
      json::OmitEmpty("operation", &JournalLine::Operation),
      json::OmitEmpty("subject", &JournalLine::Subject),
      json::OmitEmpty("game_dir", &JournalLine::GameDir),
      json::OmitEmpty("game_folder", &JournalLine::GameFolder),
      json::OmitEmpty("tag", &JournalLine::Tag),
      json::OmitEmpty("path", &JournalLine::Path),
      json::OmitEmpty("source", &JournalLine::Source),
      json::OmitEmpty("sha256", &JournalLine::SHA256),
      json::OmitEmpty("by", &JournalLine::By),
  };
}

namespace {

constexpr size_t TagDigits = 16;
constexpr size_t NumberDigits = 8;

// Line kinds beside those of the undo actions.
constexpr std::string_view BeginKind = "begin";
constexpr std::string_view BackupKind = "backup";
constexpr std::string_view FinishedKind = "finished";
constexpr std::string_view UndoingKind = "undoing";
constexpr std::string_view RevertedKind = "reverted";
// A launcher that does not know this kind passes over the line, and tells the recovery as it did before.
constexpr std::string_view UndoFailedKind = "undo_failed";

// Who wrote "reverted", when it was not a recovery. A launcher that does not know the member reads the line as a
// recovery's, as it did before.
constexpr std::string_view ByOperation = "operation";

constexpr std::pair<UndoAction::Kind, std::string_view> UndoKinds[] = {
    {UndoAction::Kind::Remove, "remove"},
    {UndoAction::Kind::Restore, "restore"},
    {UndoAction::Kind::Rename, "rename"},
    {UndoAction::Kind::RemoveFolder, "remove_folder"},
    {UndoAction::Kind::RestoreRecord, "restore_record"},
};

bool allHex(std::string_view digits) {
  return std::ranges::all_of(digits, [](char c) { return std::isxdigit(c & 0xFF); });
}

std::string written(const JournalLine& line) { return json::Marshal(line) + '\n'; }

// "<volume>-<index>", in hexadecimal digits.
std::string folderText(const std::optional<files::Identity>& folder) {
  return folder ? fmt::format("{:08x}-{:016x}", folder->Volume, folder->Index) : "";
}

// None for a text that is not one, as in the journal of an earlier version.
std::optional<files::Identity> folderOf(std::string_view text) {
  const std::string_view volume = text.substr(0, 8);
  const std::string_view index = text.substr(std::min<size_t>(text.size(), 9));
  if (text.size() != 8 + 1 + 16 || text[8] != '-' || !allHex(volume) || !allHex(index)) return std::nullopt;
  return files::Identity{static_cast<uint32_t>(std::stoul(std::string(volume), nullptr, 16)),
                         std::stoull(std::string(index), nullptr, 16)};
}

std::optional<UndoAction> actionOf(const JournalLine& line) {
  for (const auto& [kind, name] : UndoKinds) {
    if (line.Kind == name) return UndoAction{kind, line.Path, line.Source, line.SHA256, line.Subject};
  }
  return std::nullopt;
}

}  // namespace

bool isJournalTag(std::string_view tag) { return tag.size() == TagDigits && allHex(tag); }

std::string temporaryInfix(std::string_view tag) { return fmt::format(".tmp-{}-", tag); }

std::string journalName(uint32_t number, std::string_view timeStamp, std::string_view tag) {
  return fmt::format("{:0{}}-{}-{}{}", number, NumberDigits, timeStamp, tag, JournalSuffix);
}

std::optional<uint32_t> journalNumber(std::string_view name) {
  if (!name.ends_with(JournalSuffix) || name.size() <= NumberDigits || name[NumberDigits] != '-') return std::nullopt;
  const std::string_view digits = name.substr(0, NumberDigits);
  if (!std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
  return static_cast<uint32_t>(std::stoul(std::string(digits)));
}

std::string beginLine(const JournalHeader& header, std::string_view tag) {
  return written({.Kind = std::string(BeginKind),
                  .Operation = header.Operation,
                  .Subject = header.Subject,
                  .GameDir = header.GameDir,
                  .GameFolder = folderText(header.Folder),
                  .Tag = std::string(tag)});
}

std::string actionLine(const UndoAction& action) {
  const auto kind = std::ranges::find(UndoKinds, action.Type, &std::pair<UndoAction::Kind, std::string_view>::first);
  return written({.Kind = std::string(kind->second),
                  .Subject = action.PatchID,
                  .Path = action.Path,
                  .Source = action.Source,
                  .SHA256 = action.SHA256});
}

std::string backupLine(std::string_view dir) {
  return written({.Kind = std::string(BackupKind), .Path = std::string(dir)});
}

std::string finishedLine() { return written({.Kind = std::string(FinishedKind)}); }

std::string undoingLine() { return written({.Kind = std::string(UndoingKind)}); }

std::string revertedLine() { return written({.Kind = std::string(RevertedKind)}); }

std::string revertedByItselfLine() {
  return written({.Kind = std::string(RevertedKind), .By = std::string(ByOperation)});
}

std::string undoFailedLine() { return written({.Kind = std::string(UndoFailedKind)}); }

// A line that was cut short is passed over: what it stood for was not done, and a recovery may have written on after
// it.
std::optional<JournalAccount> readJournal(std::string_view text) {
  std::optional<JournalAccount> account;
  for (const auto piece : std::views::split(text, '\n')) {
    const auto line = json::Unmarshal<JournalLine>(std::string_view(piece.begin(), piece.end()));
    if (!account) {
      if (!line || line->Kind != BeginKind) break;
      account = JournalAccount{{line->Operation, line->Subject, line->GameDir, folderOf(line->GameFolder)}, line->Tag};
    } else if (!line) {
      continue;
    } else if (const auto action = actionOf(*line)) {
      account->Actions.push_back(*action);
    } else if (line->Kind == BackupKind) {
      account->BackupDir = line->Path;
    } else if (line->Kind == FinishedKind || line->Kind == UndoingKind) {
      account->Finished = line->Kind == FinishedKind;
    } else if (line->Kind == RevertedKind && !account->Reverted) {
      account->Reverted = true;
      account->RevertedByItself = line->By == ByOperation;
    } else if (line->Kind == UndoFailedKind) {
      account->UndoFailed = true;
    }
  }
  return account;
}

}  // namespace velqor::updater
