#include "support/modules.h"

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "support/locations.h"

namespace velqor::support {
namespace {

// Writes over the placeholders of a file from tools/standins.
class Form {
 public:
  explicit Form(const std::string& blank) : blank_(blank), filled_(blank) {}

  void Bytes(std::string_view placeholder, std::string value) {
    value.resize(std::max(value.size(), placeholder.size()));
    const size_t start = blank_.find(placeholder);
    if (start == std::string::npos ||
        blank_.find_first_not_of('\0', start + placeholder.size()) < start + value.size()) {
      throw std::length_error(fmt::format("the template has no room for \"{}\"", value.c_str()));
    }
    filled_.replace(start, value.size(), value);
  }

  void Text(std::string_view name, const std::string& text) { Bytes(fmt::format("<{}>", name), text + '\0'); }

  void Number(std::string_view name, uint32_t number) {
    Bytes(fmt::format("<{}>", name), {reinterpret_cast<const char*>(&number), sizeof number});
  }

  std::string Finish() && { return std::move(filled_); }

 private:
  const std::string& blank_;
  std::string filled_;
};

std::string toUTF16(std::string_view ascii) {
  std::string units;
  for (const char c : ascii) units += {c, '\0'};
  return units;
}

}  // namespace

std::string FixturePath(std::string_view name) {
  return fmt::format("{0}{1}fixtures{1}{2}", BuildDir, char{std::filesystem::path::preferred_separator}, name);
}

std::string Fixture(std::string_view name) {
  const std::string path = FixturePath(name);
  const std::ifstream file(std::filesystem::path(std::u8string(path.begin(), path.end())), std::ios::binary);
  std::ostringstream bytes;
  if (!(bytes << file.rdbuf())) throw std::runtime_error("cannot read " + path);
  return std::move(bytes).str();
}

std::string MakeModule(const Module& module) {
  static const std::string blank = Fixture("module_template.dll");
  Form form(blank);
  form.Number("AB", module.ABI);
  form.Text("id", module.ID);
  form.Text("name", module.Name);
  form.Text("version", module.Version);
  form.Number("PR", module.Priority);
  form.Text("description", module.Description);
  form.Text("loader", module.MinLoaderVersion);

  form.Number("NC", module.Conflicts.size());
  for (size_t n = 0; n < module.Conflicts.size(); ++n) form.Text(fmt::format("conflict{}", n), module.Conflicts[n]);

  form.Number("ND", module.Dependencies.size());
  for (size_t n = 0; n < module.Dependencies.size(); ++n) {
    const ModuleDependency& dependency = module.Dependencies[n];
    form.Text(fmt::format("dependency{}", n), dependency.ID);
    form.Text(fmt::format("min{}", n), dependency.MinVersion);
    form.Text(fmt::format("max{}", n), dependency.MaxVersion);
    form.Number(fmt::format("F{}", n), dependency.Required + 2 * dependency.After);
  }
  return std::move(form).Finish();
}

std::string MakeLoader(std::string_view version) {
  static const std::string blank = Fixture("loader_template.dll");
  Form form(blank);
  form.Bytes(toUTF16(fmt::format("{:.<32}", "<version>")), toUTF16(version));
  return std::move(form).Finish();
}

}  // namespace velqor::support
