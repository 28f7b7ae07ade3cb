// Feeds arbitrary bytes to the host's preference store as its file. What it reads must be JSON,
// and what it reads as JSON must be exactly what is; whatever it reads must store into a new file
// and read back from it to the same containers.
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
#include <optional>
#include <string>
#include <system_error>
#include <variant>

#include "host/console.h"
#include "host/prefs.h"
#include "prefs_json.h"
#include "scratch_folder.h"

namespace {

using namespace host;
namespace fs = std::filesystem;

const fs::path& Folder() {
  static const ScratchFolder folder("lumivane-fuzz-prefs");
  return folder.path();
}

// Follows nlohmann's parser and keeps where it found the text broken, and why.
class Acceptor final : public nlohmann::json_sax<nlohmann::json> {
 public:
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t position, const std::string& token,
                   const nlohmann::detail::exception& error) override {
    end = position;
    this->token = token;
    id = error.id;
    return false;
  }

  std::size_t end = 0;  // where the token the parser stopped at ends
  std::string token;
  int id = 0;
};

// `text` as nlohmann reads it whole once each number that it cannot hold, and only such a number,
// is a plain 0 followed by spaces; none when the text is no JSON. JSON sets no bound on a number:
// such a number is as valid as any.
std::optional<std::string> AsJson(std::string text) {
  constexpr int kNumberOverflow = 406;
  for (;;) {
    Acceptor acceptor;
    if (nlohmann::json::sax_parse(text, &acceptor)) return text;
    if (acceptor.id != kNumberOverflow) return std::nullopt;
    const std::size_t length = acceptor.token.size();
    text.replace(acceptor.end - length, length, "0" + std::string(length - 1, ' '));
  }
}

// The containers that the store holds after reading `json`: one for each plug-in id that the
// text names and the store kept.
std::map<Int32, HostContainer> ContainersRead(const std::string& json) {
  std::map<Int32, HostContainer> read;
  const nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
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
  // The reader takes every JSON text, but for one nested too deep, and no other.
  const std::optional<std::string> json = AsJson(text);
  nlohmann::json root;
  std::string why;
  const bool isJson = internal::ReadPrefsJson(text, root, why);
  if (isJson != json.has_value() && (isJson || why == "it is no JSON")) std::abort();
  const fs::path input = Folder() / "prefs.json";
  {
    std::ofstream out(input, std::ios::binary | std::ios::trunc);
    out << text;
  }
  ClearConsole();
  ForgetPreferences();
  const bool read = SetPreferencesFile(input);
  if (read && !json) std::abort();
  const std::map<Int32, HostContainer> containers = ContainersRead(json.value_or(""));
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
