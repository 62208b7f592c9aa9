/*
 * Turns declared patch references into links between the rows of a list, and follows those links
 * both ways. References are matched by ID without regard to case; ResolveReferences then stores in
 * each match the position of its row. TransitiveDependencies and Dependents follow only those
 * positions, so they need a resolved list whose rows have not been moved since. The first walks
 * forward from one row. The second floods backward from its target, then finds one declaration to
 * show for each row that the flood reached.
 */
#include "app/dependencies.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "base/text/text.h"
#include "core/manifest/version.h"

namespace velqor::app {
namespace {

// The two bounds are filled separately, so a reference may take its minimum from one declaration
// and its maximum from another. A bound that is already set stays, even where the other one is
// stricter.
void fillBounds(Dependency& reference, const Dependency& other) {
  if (reference.MinVersion.empty()) reference.MinVersion = other.MinVersion;
  if (reference.MaxVersion.empty()) reference.MaxVersion = other.MaxVersion;
}

DependencyState presenceOf(const PatchView& row) {
  if (!row.Installed) return DependencyState::Missing;
  return row.Enabled ? DependencyState::Enabled : DependencyState::Disabled;
}

// The minimum is included and the maximum is not: with bounds 1.2 and 2.0, version 1.2 passes and
// 2.0 fails. A version that cannot be compared with a bound counts as outside it.
bool withinBounds(const Dependency& reference, std::string_view version) {
  if (!reference.MinVersion.empty()) {
    const auto order = manifest::Compare(version, reference.MinVersion);
    if (!order || *order < 0) return false;
  }
  if (reference.MaxVersion.empty()) return true;
  const auto order = manifest::Compare(version, reference.MaxVersion);
  return order && *order < 0;
}

// Bounds count only for an enabled row; a missing or disabled one is reported as that, whatever
// its version. An unknown version is caught before the comparison, so that it is not called
// incompatible.
DependencyState stateOf(const Dependency& reference, const PatchView& row) {
  const DependencyState presence = presenceOf(row);
  const bool bounded = !reference.MinVersion.empty() || !reference.MaxVersion.empty();
  if (presence != DependencyState::Enabled || !bounded) return presence;
  if (!IsKnownVersion(row.Version)) return DependencyState::Unknown;
  return withinBounds(reference, row.Version) ? DependencyState::Enabled : DependencyState::Incompatible;
}

// Shows `visit` every reference that `root` reaches through other rows, with the row that holds it, depth first and
// until it answers false. Each row is entered once, so the number of paths does not matter.
template <class Visit>
void walkIndirect(const PatchList& rows, const PatchView& root, Visit visit) {
  // A row on the current path, with those of its references that are still to be shown. The path
  // is kept here rather than in recursive calls, so a long chain does not use up the call stack.
  struct Level {
    const PatchView* Holder;
    std::span<const Dependency> Rest;
  };
  std::vector<bool> entered(rows.size());
  for (std::vector<Level> levels = {{&root, root.Dependencies}}; !levels.empty();) {
    auto& [holder, rest] = levels.back();
    if (rest.empty()) {
      levels.pop_back();
      continue;
    }
    const Dependency& reference = rest.front();
    // Advanced before anything is pushed, for push_back may move the levels and leave `holder` and
    // `rest` dangling. `reference` lies in the rows and is not affected.
    rest = rest.subspan(1);
    // The root's own references are direct, so they are followed but not shown. Others are shown
    // before the check for entered rows, so a second holder's reference to the same row is still
    // seen.
    if (holder != &root && !visit(*holder, reference)) return;
    if (!reference.Row || entered[*reference.Row]) continue;
    entered[*reference.Row] = true;
    const PatchView& next = rows[*reference.Row];
    // A circle may lead back to the root, whose references are already being followed. It is told
    // by its address, so `root` must be an element of `rows`, not a copy.
    if (&next != &root) levels.push_back({&next, next.Dependencies});
  }
}

// `Via` names the last row before the one referred to, not the first step: where A needs B, B
// needs C and C needs D, A's reference to D is via C.
Dependency declaredBy(const PatchView& holder, Dependency reference) {
  reference.Indirect = true;
  reference.Via = holder.Name;
  return reference;
}

// All that `row` itself says about the row at `target`, as one reference.
std::optional<Dependency> directReference(const PatchView& row, size_t target) {
  std::optional<Dependency> merged;
  for (const Dependency& reference : row.Dependencies) {
    if (reference.Row != target) continue;
    // The first match is copied, and later ones fill its empty bounds. It is required, or loads
    // after, as soon as one of them says so.
    if (!merged) merged = reference;
    fillBounds(*merged, reference);
    merged->Required |= reference.Required;
    merged->After |= reference.After;
  }
  return merged;
}

std::optional<Dependency> indirectReference(const PatchList& rows, const PatchView& row, size_t target) {
  std::optional<Dependency> first;
  walkIndirect(rows, row, [&](const PatchView& holder, const Dependency& reference) {
    if (reference.Row == target) first = declaredBy(holder, reference);
    return !first;
  });
  return first;
}

// Marks the rows from which dependencies lead to the row at `target`, so that no other is walked.
std::vector<bool> rowsReaching(const PatchList& rows, size_t target) {
  std::vector<std::vector<size_t>> referrers(rows.size());
  for (size_t position = 0; position < rows.size(); ++position) {
    for (const Dependency& reference : rows[position].Dependencies) {
      if (reference.Row) referrers[*reference.Row].push_back(position);
    }
  }
  std::vector<bool> reaches(rows.size());
  for (std::vector<size_t> pending = {target}; !pending.empty();) {
    const size_t position = pending.back();
    pending.pop_back();
    for (const size_t referrer : referrers[position]) {
      // Each row is queued only when it is first marked, which ends the search in a circle. The
      // target itself is marked only if a circle leads back to it.
      if (!reaches[referrer]) pending.push_back(referrer);
      reaches[referrer] = true;
    }
  }
  return reaches;
}

struct Declaration {
  const PatchView* Holder = nullptr;
  const Dependency* Reference = nullptr;
};

// Where a walk from each row would first meet the row at `target`. A walk keeps to the first dependency that leads
// there, so rows on one trail share the answer. Only a trail that runs in a circle has none, and must be walked.
std::vector<Declaration> trailEnds(const PatchList& rows, size_t target, const std::vector<bool>& reaches) {
  const auto leadsThere = [&](const Dependency& next) {
    return next.Row == target || (next.Row && reaches[*next.Row]);
  };
  std::vector<Declaration> ends(rows.size());
  // Rows whose trail has not been followed yet. Clearing the flag in passing stops the loop at a
  // circle as well as at a row that already has its answer, so each row is passed once.
  std::vector<bool> ahead = reaches;
  std::vector<size_t> trail;
  for (size_t start = 0; start < rows.size(); ++start) {
    size_t at = start;
    for (trail.clear(); ahead[at];) {
      ahead[at] = false;
      trail.push_back(at);
      // A marked row has at least one dependency that leads to the target, so the search finds one
      // and can be dereferenced.
      const Dependency& next = *std::ranges::find_if(rows[at].Dependencies, leadsThere);
      if (next.Row == target) {
        ends[at] = {&rows[at], &next};
      } else {
        at = *next.Row;
      }
    }
    // With A, B and C in a chain to the target, starting at A gives all three C's declaration.
    // Where the trail closed on itself, `ends[at]` is still empty, and so the whole trail stays
    // without a holder.
    for (const size_t passed : trail) ends[passed] = ends[at];
  }
  return ends;
}

void pointAt(Dependency& reference, const PatchList& rows, size_t position, DependencyState state) {
  reference.Name = rows[position].Name;
  reference.State = state;
  reference.Row = position;
}

}  // namespace

std::vector<Dependency> DependencyRefs(std::span<const manifest::Dependency> declared) {
  std::vector<Dependency> references;
  references.reserve(declared.size());
  for (const manifest::Dependency& dependency : declared) {
    references.push_back({.ID = manifest::CanonicalPatchID(dependency.ID),
                          .MinVersion = dependency.MinVersion,
                          .MaxVersion = dependency.MaxVersion,
                          .Required = dependency.Required,
                          .After = dependency.After});
  }
  return references;
}

// Conflicts carry no bounds, so their state tells only whether the other patch is missing,
// disabled or enabled.
std::vector<Dependency> ConflictRefs(std::span<const std::string> ids) {
  std::vector<Dependency> references;
  references.reserve(ids.size());
  for (const std::string& id : ids) references.push_back({.ID = manifest::CanonicalPatchID(id), .Required = true});
  return references;
}

void MergeRefs(std::vector<Dependency>& base, std::span<const Dependency> extra) {
  std::unordered_map<std::string, size_t> positions;
  for (size_t position = 0; position < base.size(); ++position) positions[text::Lower(base[position].ID)] = position;
  for (const Dependency& reference : extra) {
    // `base.size()` is the place that push_back fills next. A patch named twice in `extra` is thus
    // added once, and its second reference only fills bounds. `extra` must not view `base`, which
    // may move as it grows.
    const auto [known, added] = positions.try_emplace(text::Lower(reference.ID), base.size());
    if (added) base.push_back(reference);
    fillBounds(base[known->second], reference);
  }
}

void ResolveReferences(PatchList& rows) {
  std::unordered_map<std::string, size_t> positions(rows.size());
  for (size_t position = 0; position < rows.size(); ++position) positions[text::Lower(rows[position].ID)] = position;

  const auto resolve = [&](Dependency& reference) {
    if (const auto found = positions.find(text::Lower(reference.ID)); found != positions.end()) {
      return pointAt(reference, rows, found->second, stateOf(reference, rows[found->second]));
    }
    reference.Name = reference.ID;
    reference.State = DependencyState::Missing;
  };
  for (PatchView& row : rows) {
    std::ranges::for_each(row.Dependencies, resolve);
    std::ranges::for_each(row.Conflicts, resolve);
  }
}

std::vector<Dependency> TransitiveDependencies(const PatchList& rows, const PatchView& row) {
  const PatchView* root = FindRow(rows, row.ID);
  if (!root) return {};
  std::unordered_set<std::string> seen;
  // Starting with the direct IDs keeps them out of the indirect list. IDs are compared rather than
  // rows, so that a patch with no row is listed once too.
  for (const Dependency& direct : root->Dependencies) seen.insert(text::Lower(direct.ID));

  std::vector<Dependency> indirect;
  walkIndirect(rows, *root, [&](const PatchView& holder, const Dependency& reference) {
    if (seen.insert(text::Lower(reference.ID)).second) indirect.push_back(declaredBy(holder, reference));
    return true;
  });
  return indirect;
}

std::vector<Dependency> Dependents(const PatchList& rows, const PatchView& row) {
  const PatchView* listed = FindRow(rows, row.ID);
  if (!listed) return {};
  const auto target = static_cast<size_t>(listed - rows.data());
  const std::vector<bool> reaches = rowsReaching(rows, target);
  const std::vector<Declaration> ends = trailEnds(rows, target, reaches);

  std::vector<Dependency> dependents;
  for (size_t position = 0; position < rows.size(); ++position) {
    if (!reaches[position] || position == target) continue;
    const PatchView& other = rows[position];
    const auto [holder, declared] = ends[position];
    auto reference = directReference(other, target);
    // A row without a direct reference takes the shared answer of its trail, and is walked by
    // itself only if that trail ran in a circle. As the row is marked, one of the three finds a
    // reference.
    if (!reference) reference = holder ? declaredBy(*holder, *declared) : indirectReference(rows, other, target);
    reference->ID = other.ID;
    // The entry now stands for the dependent, but its bounds still speak of the target's version.
    // So its state is mere presence, not checked against them.
    pointAt(*reference, rows, position, presenceOf(other));
    dependents.push_back(*std::move(reference));
  }
  std::ranges::stable_partition(dependents, [](const Dependency& dependent) { return !dependent.Indirect; });
  return dependents;
}

}  // namespace velqor::app
