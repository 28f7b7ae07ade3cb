// Feeds arbitrary bytes to the host's preference store as its file. Whatever it reads must store
// into a new file and read back from it to the same containers.
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>
#include <variant>

#include "host/console.h"
#include "host/prefs.h"
#include "scratch_folder.h"

namespace {

using namespace host;
namespace fs = std::filesystem;

const fs::path& Folder() {
  static const ScratchFolder folder("lumivane-fuzz-prefs");
  return folder.path();
}

// The containers that the store holds after reading `text`: one for each plug-in id that the
// text names and the store kept.
std::map<Int32, HostContainer> ContainersRead(const std::string& text) {
  std::map<Int32, HostContainer> read;
  const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (!root.is_object() || !root.contains("plugins") || !root["plugins"].is_object()) return read;
  for (const auto& [idText, values] : root["plugins"].items()) {
    Int32 id = 0;
    const char* end = idText.data() + idText.size();
    if (std::from_chars(idText.data(), end, id).ptr != end) continue;
    if (const HostContainer* stored = GetPluginPreferences(id)) read.emplace(id, *stored);
  }
  return read;
}

// The same float: the same bits, or NaN on both sides.
bool SameFloat(Float a, Float b) {
  return (std::isnan(a) && std::isnan(b)) ||
         std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

bool SameValue(const HostContainer::Value& a, const HostContainer::Value& b) {
  if (a.index() != b.index()) return false;
  if (const auto* x = std::get_if<Float>(&a)) return SameFloat(*x, std::get<Float>(b));
  if (const auto* x = std::get_if<Vector>(&a)) {
    const Vector& y = std::get<Vector>(b);
    return SameFloat(x->x, y.x) && SameFloat(x->y, y.y) && SameFloat(x->z, y.z);
  }
  return a == b;
}

bool SameContainer(const HostContainer& a, const HostContainer& b) {
  if (a.GetId() != b.GetId() || a.Entries().size() != b.Entries().size()) return false;
  auto y = b.Entries().begin();
  for (const auto& [key, value] : a.Entries()) {
    if (key != y->first || !SameValue(value, y->second)) return false;
    ++y;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Every run starts in an empty folder, so that no file put aside by an earlier run takes a
  // name that this run's would get.
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(Folder())) fs::remove_all(entry.path(), ignored);
  const std::string text(reinterpret_cast<const char*>(data), size);
  const fs::path input = Folder() / "prefs.json";
  {
    std::ofstream out(input, std::ios::binary | std::ios::trunc);
    out << text;
  }
  ClearConsole();
  ForgetPreferences();
  const bool read = SetPreferencesFile(input);
  const std::map<Int32, HostContainer> containers = ContainersRead(text);
  // A file that is not read gives no preferences at all.
  if (!read && !containers.empty()) std::abort();

  const fs::path stored = Folder() / "stored.json";
  if (!SetPreferencesFile(stored)) std::abort();
  for (const auto& [id, container] : containers) {
    if (!StorePluginPreferences(id, container, PrefsStoreMode::kReplace)) std::abort();
  }
  ForgetPreferences();
  if (!SetPreferencesFile(stored)) std::abort();
  for (const auto& [id, container] : containers) {
    const HostContainer* back = GetPluginPreferences(id);
    if (back == nullptr || !SameContainer(*back, container)) std::abort();
  }
  ForgetPreferences();
  return 0;
}
