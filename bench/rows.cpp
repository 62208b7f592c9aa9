/*
 * Measures how the work from a signed catalog to the launcher's rows grows with the number of
 * entries, and whether shared dependencies cost much more than a plain chain. The first goes from
 * document to rows through openSignedCatalog. The second builds its catalogs in memory and also
 * collects the indirect lists of every row.
 */
#include "app/rows.h"

#include "app/dependencies.h"
#include "base/encoding/encoding.h"
#include "bench/benchmarks.h"
#include "bench/samples.h"
#include "core/fsutil/hash.h"
#include "core/manifest/manifest_json.h"
#include "support/matchers.h"
#include "support/signing.h"
#include "update/updater/signed_catalog.h"

namespace velqor::bench {
namespace {

using Catalog = std::shared_ptr<const manifest::Manifest>;

constexpr int Diamonds = 30;
// Each diamond adds its top and two sides, and one last patch closes the final diamond: 3 * 30 + 1
// = 91, numbered 0 to 90.
constexpr int LadderPatches = 3 * Diamonds + 1;

Catalog share(manifest::Manifest catalog) { return std::make_shared<const manifest::Manifest>(std::move(catalog)); }

app::PatchList rowsOf(const Catalog& catalog) {
  static const config::Config config = config::Default();
  app::PatchList rows = app::BuildRows({config, game::Info(), catalog}, {}, {});
  // Dropped entries would make the timing look better than it is.
  if (rows.size() != catalog->Patches.size()) throw std::runtime_error("some entries have no row");
  return rows;
}

std::string signedCatalog(int entries) {
  // The hash and the encoded copy in the claims must both come from these exact bytes.
  const std::string catalog = json::Marshal(SampleCatalog(entries));
  const std::string claims =
      fmt::format(R"({{"aud":"zentrik-patch-catalog","manifest_sha256":"{}","manifest_json_base64url":"{}"}})",
                  fsutil::HashBytes(catalog), encoding::EncodeBase64(catalog, encoding::Base64::RawURL));
  return support::SignJWS(support::Key::Patch, claims);
}

Milliseconds timeFromDocumentToRows(std::string_view document) {
  const Stopwatch stopwatch;
  const Catalog catalog = share(support::Must(updater::openSignedCatalog(document, "https://patches.example")));
  const app::PatchList rows = rowsOf(catalog);
  // Read before the rows and the catalog are destroyed, so freeing them is not counted.
  return stopwatch.Elapsed();
}

// Patch 0 needs 1 and 2, which both need 3; and so on from there.
std::vector<int> ladderNeeds(int number) {
  // Integer division finds where a side's diamond closes: 4 and 5 both give 4 / 3 * 3 + 3 = 6.
  return number % 3 == 0 ? std::vector{number + 1, number + 2} : std::vector{number / 3 * 3 + 3};
}

std::vector<int> chainNeeds(int number) { return {number + 1}; }

Catalog dependentPatches(std::vector<int> (*needs)(int number)) {
  manifest::Manifest catalog{.SchemaVersion = 1};
  for (int number = 0; number < LadderPatches; ++number) catalog.Patches.push_back(SampleEntry(number));
  // Patch 90 gets no dependencies, as there is no patch 91 for it to need.
  for (int number = 0; number + 1 < LadderPatches; ++number) {
    for (const int needed : needs(number)) {
      catalog.Patches[number].Dependencies.push_back({.ID = SampleID(needed), .Required = true});
    }
  }
  return share(std::move(catalog));
}

// A row gets its indirect lists only when it is shown. They are what diamonds could make explode, so all count here.
Milliseconds timeRowsWithIndirectLists(const Catalog& catalog) {
  const Stopwatch stopwatch;
  const app::PatchList rows = rowsOf(catalog);
  for (const app::PatchView& row : rows) {
    // From patch 0 to patch 90 the ladder has 2^30 paths and the chain one, so a walk that forgot
    // which patches it had visited would not finish in reasonable time.
    app::TransitiveDependencies(rows, row);
    app::Dependents(rows, row);
  }
  return stopwatch.Elapsed();
}

}  // namespace

void MeasureCatalog(Report& report) {
  const std::string large = signedCatalog(10'000);
  const std::string small = signedCatalog(1'000);
  const Timings timings =
      Race(21, [&] { return timeFromDocumentToRows(large); }, [&] { return timeFromDocumentToRows(small); });
  // Ten times the entries may take twelve times as long, which leaves little room above linear
  // growth.
  report.AddRatio("catalog of 10,000 entries against 1,000", timings, 12);
}

void MeasureDiamonds(Report& report) {
  const Catalog ladder = dependentPatches(ladderNeeds);
  const Catalog chain = dependentPatches(chainNeeds);
  const Timings timings =
      Race(101, [&] { return timeRowsWithIndirectLists(ladder); }, [&] { return timeRowsWithIndirectLists(chain); });
  // The ladder has 120 direct dependencies and the chain 90, over the same 91 patches.
  report.AddRatio("rows of 30 diamonds against a chain", timings, 5);
}

}  // namespace velqor::bench
