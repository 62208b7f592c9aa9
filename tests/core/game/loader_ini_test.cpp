/*
 * Checks the lenient INI reader, the ranking of the settings that can name the patch folder, the
 * expansion of variables and the list of loader DLL names. All of it works on strings in memory,
 * without touching a disk.
 */
#include "core/game/loader_ini.h"

#include <gtest/gtest.h>

namespace velqor::game {
namespace {

using Case = std::pair<std::string, std::string>;

TEST(LoaderINI, ReadsWhatMakesSense) {
  // Lines that make no sense are skipped: "[]" and "[open" leave the section at Main, whereas "[
  // ]" returns to the unnamed one. Of repeated keys the last counts, and a value begins after the
  // first "=", so it may contain "=" and ";".
  const LoaderINI ini(
      "\uFEFFtop = 1\r\n; a = comment\n# b = comment\n[ Main ] ignored\nKey = old\nKEY = ' x = y ; z '\n"
      "[]\n[open\nquote = '\nmixed = \"a'\n= no key\n[ ]\nback = \"2\"");
  EXPECT_EQ(ini.Get("", "TOP"), "1");
  EXPECT_EQ(ini.Get("", "; a"), "");
  EXPECT_EQ(ini.Get("", "# b"), "");
  EXPECT_EQ(ini.Get("MAIN", "key"), "x = y ; z");
  // Quotes are removed only as a matching pair.
  EXPECT_EQ(ini.Get("main", "quote"), "'");
  EXPECT_EQ(ini.Get("main", "mixed"), "\"a'");
  EXPECT_EQ(ini.Get("main", ""), "");
  EXPECT_EQ(ini.Get("", "back"), "2");
}

TEST(LoaderINI, TakesTheMostSpecificPatchFolder) {
  std::string content = "patch_dir = no\n[launcher]\ndir = no\n[velqor]\ndir = no\n[dravqor]\npatch_dir = ''\n";
  // An empty setting counts as none, and the keys set in the other sections do not apply.
  EXPECT_EQ(LoaderINI(content).PatchDir(SpecFor(" Drosk ")), "");

  // Each pair outranks all before it, so the newest line must win every time the growing text is
  // parsed.
  const Case ascending[]{{" ", "patchesdir"},       {"launcher", "dravqor_dir"}, {"Patcher", "path"},
                         {"patcher", "PatchDir"},   {"droskdravqor", "path"},    {"dravqor", "dir"},
                         {"dravqor", "patches_dir"}};
  for (const auto& [section, key] : ascending) {
    // The final dot protects the blank section name from being trimmed off the value.
    content += fmt::format("[{0}]\n{1} = {1}:{0}.\n", section, key);
    EXPECT_EQ(LoaderINI(content).PatchDir(SpecFor("drosk")), key + ":" + section + ".");
  }
}

TEST(LoaderINI, ExpandsVariablesLikeAShell) {
  const auto lookUp = [](std::string_view name) { return fmt::format("<{}>", name); };
  // A bare name ends at the first character that cannot belong to it, but a digit or a sign such
  // as "$" or "-" is a whole name: "$12" is variable 1 followed by a 2. Empty or unclosed braces
  // lose only their markers.
  const Case cases[]{{R"($A_1\${B C}d)", R"(<A_1>\<B C>d)"},
                     {"$12$$$-x", "<1>2<$><->x"},
                     {"a$ b$", "a$ b$"},
                     {"a${}b${c", "abc"},
                     {"%A%", "%A%"}};
  for (const auto& [value, expanded] : cases) EXPECT_EQ(ExpandVariables(value, lookUp), expanded);
}

TEST(LoaderDLL, IsOneOfTheProxyNames) {
  EXPECT_TRUE(SupportedLoaderDLL(R"(C:\Game\DInput.DLL)"));
  EXPECT_FALSE(SupportedLoaderDLL("dinput8.dll"));
}

}  // namespace
}  // namespace velqor::game
