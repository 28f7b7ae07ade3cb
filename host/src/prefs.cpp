#include "host/prefs.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "host/console.h"
#include "host/faults.h"
#include "safe_io.h"

namespace host {
namespace {

// The file is read into a plain JSON object (ordered_json looks up every new key among all
// earlier ones, which made a large file take minutes) and written from an ordered one, so that
// plug-ins and keys keep their numeric order.
using ReadJson = nlohmann::json;
using WrittenJson = nlohmann::ordered_json;

const char* const kFormatName = "headless-host preferences";
constexpr int kFormatVersion = 1;
/// A preference file larger than this is no preference file.
constexpr size_t kFileLimit = 64u << 20;
/// A preference file nests five deep; one that nests deeper than this is no preference file, and
/// is not built further than this either.
constexpr size_t kDepthLimit = 64;
/// An integer of more digits is read, and shown, as its first ones only: it is no Int32 anyway.
constexpr size_t kIntegerDigitsKept = 40;
const char* const kAsideSuffix = ".unreadable";

using Stores = std::map<Int32, HostContainer>;

struct Storage {
  Stores stores;
  std::filesystem::path file;
  /// Why no store is taken: the file holds something that could not be read and could not be
  /// put aside either, and is never written over. Empty while stores are taken.
  std::string refusal;
};

Storage& State() {
  static Storage storage;
  return storage;
}

std::string FloatToText(Float value) {
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

bool TextToFloat(const std::string& text, Float& value) {
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  return result.ec == std::errc() && result.ptr == end;
}

bool TextToInt32(const std::string& text, Int32& value) {
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

// The value as the file holds it; null for a value the file does not keep.
WrittenJson ValueJson(const HostContainer::Value& value) {
  if (const auto* v = std::get_if<bool>(&value)) return {{"bool", *v}};
  if (const auto* v = std::get_if<Int32>(&value)) return {{"int", *v}};
  if (const auto* v = std::get_if<Float>(&value)) return {{"float", FloatToText(*v)}};
  if (const auto* v = std::get_if<Vector>(&value)) {
    return {{"vector", {FloatToText(v->x), FloatToText(v->y), FloatToText(v->z)}}};
  }
  if (const auto* v = std::get_if<String>(&value)) return {{"string", v->ToUtf8()}};
  if (const auto* v = std::get_if<HostFilename>(&value)) {
    return {{"path", v->GetString().ToUtf8()}};
  }
  return nullptr;
}

std::string FileText(const Stores& stores) {
  // The maps hand out every id once, in order: each member is appended as it is, past
  // ordered_json's search for an earlier one of the same name.
  WrittenJson plugins = WrittenJson::object();
  auto& pluginMembers = plugins.get_ref<WrittenJson::object_t&>();
  for (const auto& [pluginId, container] : stores) {
    WrittenJson values = WrittenJson::object();
    auto& valueMembers = values.get_ref<WrittenJson::object_t&>();
    for (const auto& [key, value] : container.Entries()) {
      WrittenJson stored = ValueJson(value);
      if (!stored.is_null()) valueMembers.emplace_back(std::to_string(key), std::move(stored));
    }
    pluginMembers.emplace_back(std::to_string(pluginId), std::move(values));
  }
  const WrittenJson root = {
      {"format", kFormatName}, {"version", kFormatVersion}, {"plugins", std::move(plugins)}};
  return root.dump(2) + "\n";
}

// Whether `text` is an integer as JSON writes it: digits after an optional minus sign.
bool IsIntegerText(std::string_view text) {
  if (text.starts_with('-')) text.remove_prefix(1);
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The bytes of a file as the parser gets them: each integer of more than kIntegerDigitsKept
// digits ends after its first ones. Any longer integer is no Int32 either, and cut short it can
// no longer be past the range of a float, which would make the parser call the file broken. A
// number with a fraction or exponent that is past that range is valid JSON as well, which other
// readers take as an infinity: it reaches the parser as its first digit alone, and the reader
// puts the infinity in its place.
class FileBytes {
 public:
  explicit FileBytes(std::string_view text) : text_(text) { Arrive(); }

  // An input iterator over the bytes, for nlohmann's parser; a default one is the end.
  class Iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    Iterator() = default;
    explicit Iterator(FileBytes* bytes) : bytes_(bytes) {}
    reference operator*() const { return bytes_->text_[bytes_->at_]; }
    Iterator& operator++() {
      bytes_->Next();
      return *this;
    }
    void operator++(int) { bytes_->Next(); }
    bool operator==(const Iterator& other) const { return AtEnd() == other.AtEnd(); }

   private:
    bool AtEnd() const { return bytes_ == nullptr || bytes_->at_ == bytes_->text_.size(); }
    FileBytes* bytes_ = nullptr;
  };

  Iterator begin() { return Iterator(this); }
  Iterator end() { return Iterator(); }
  /// How many digits the integer read last had when it was cut; 0 when it was not.
  size_t DigitsOfCutInteger() const { return cutDigits_; }
  /// The infinity that the number read last stands for; 0 when it is within range.
  Float Infinity() const { return infinity_; }

 private:
  void Next() {
    const char c = text_[at_];
    // A string's bytes are no number, and the parser tells where a string ends the same way.
    if (escaped_) {
      escaped_ = false;
    } else if (inString_ && c == '\\') {
      escaped_ = true;
    } else if (c == '"') {
      inString_ = !inString_;
    }
    ++at_;
    if (at_ == cutFrom_) at_ = cutTo_;
    Arrive();
  }

  // At the start of a number, plans where its digits are cut.
  void Arrive() {
    if (inString_ || at_ == text_.size() || !StartsNumber(at_)) return;
    const size_t digitsFrom = text_[at_] == '-' ? at_ + 1 : at_;
    const size_t digitsTo = DigitsEnd(digitsFrom);
    const size_t digits = digitsTo - digitsFrom;
    const size_t numberTo = FractionAndExponentEnd(digitsTo);
    cutDigits_ = 0;
    infinity_ = 0.0;
    if (numberTo == digitsTo && digits > kIntegerDigitsKept) {
      cutFrom_ = digitsFrom + kIntegerDigitsKept;
      cutTo_ = digitsTo;
      cutDigits_ = digits;
    }
    // Only a number that JSON allows is cut: what remains of one it does not is still no JSON.
    const bool leadingZero = digits > 1 && text_[digitsFrom] == '0';
    if (numberTo > digitsTo && digits > 0 && !leadingZero) {
      const Float value =
          std::strtod(std::string(text_.substr(at_, numberTo - at_)).c_str(), nullptr);
      if (std::isinf(value)) {
        cutFrom_ = digitsFrom + 1;
        cutTo_ = numberTo;
        infinity_ = value;
      }
    }
  }

  size_t DigitsEnd(size_t at) const {
    while (at < text_.size() && IsDigit(text_[at])) ++at;
    return at;
  }

  // Where a number whose integer digits end at `at` ends, its fraction and exponent included;
  // `at` when what follows is none, or is not as JSON writes them.
  size_t FractionAndExponentEnd(size_t at) const {
    size_t end = at;
    if (end < text_.size() && text_[end] == '.') {
      const size_t digitsTo = DigitsEnd(end + 1);
      if (digitsTo == end + 1) return at;
      end = digitsTo;
    }
    if (end < text_.size() && (text_[end] == 'e' || text_[end] == 'E')) {
      size_t digitsFrom = end + 1;
      if (digitsFrom < text_.size() && (text_[digitsFrom] == '+' || text_[digitsFrom] == '-')) {
        ++digitsFrom;
      }
      const size_t digitsTo = DigitsEnd(digitsFrom);
      if (digitsTo == digitsFrom) return at;
      end = digitsTo;
    }
    return end;
  }

  // A number starts where a sign or digit follows no part of another word.
  bool StartsNumber(size_t at) const {
    if (text_[at] != '-' && !IsDigit(text_[at])) return false;
    if (at == 0) return true;
    const char before = text_[at - 1];
    return !IsDigit(before) && !(before >= 'a' && before <= 'z') &&
           !(before >= 'A' && before <= 'Z') && before != '.' && before != '+' && before != '-';
  }

  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

  std::string_view text_;
  size_t at_ = 0;
  bool inString_ = false;
  bool escaped_ = false;
  size_t cutFrom_ = std::string_view::npos;
  size_t cutTo_ = 0;
  size_t cutDigits_ = 0;
  Float infinity_ = 0.0;
};

// Builds the file's value from the parser's events as nlohmann's own builder does, with two
// differences: it goes no deeper than kDepthLimit, so that no copy, comparison or destruction of
// the value can run out of stack, and it keeps an integer past 64 bits as an integer.
class FileReader final : public nlohmann::json_sax<ReadJson> {
 public:
  explicit FileReader(const FileBytes& bytes) : bytes_(bytes) {}
  ReadJson& Root() { return root_; }
  /// Why the text is no JSON that can be read; empty while it is.
  const std::string& Why() const { return why_; }

  bool null() override { return Put(nullptr); }
  bool boolean(bool value) override { return Put(value); }
  bool number_integer(number_integer_t value) override { return PutNumber(value); }
  bool number_unsigned(number_unsigned_t value) override { return PutNumber(value); }
  bool number_float(number_float_t value, const string_t& text) override {
    if (!IsIntegerText(text)) return Put(value);
    // The parser hands an integer past 64 bits over as a float. It is kept as the text that
    // names it, in a binary value: no JSON text makes one, so it is never taken for a float or
    // a string.
    std::string named = text;
    if (const size_t digits = bytes_.DigitsOfCutInteger(); digits != 0) {
      named += "... (" + std::to_string(digits) + " digits)";
    }
    return Put(ReadJson::binary(ReadJson::binary_t::container_type(named.begin(), named.end())));
  }
  bool string(string_t& value) override { return Put(std::move(value)); }
  bool binary(binary_t& value) override { return Put(std::move(value)); }
  bool start_object(std::size_t) override { return Open(ReadJson::value_t::object); }
  bool key(string_t& name) override {
    member_ = &(*open_.back())[name];
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(ReadJson::value_t::array); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    why_ = "it is no JSON";
    return false;
  }

 private:
  // Puts `value` where the text holds it: the whole text, the next element of the open array or
  // the member of the last key. The answer is where it went.
  ReadJson* Place(ReadJson&& value) {
    if (open_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    if (open_.back()->is_array()) {
      return &open_.back()->get_ref<ReadJson::array_t&>().emplace_back(std::move(value));
    }
    *member_ = std::move(value);
    return member_;
  }
  bool Put(ReadJson&& value) {
    Place(std::move(value));
    return true;
  }
  // An integer, or the first digit of a number past the range of a float.
  template <typename Integer>
  bool PutNumber(Integer value) {
    return bytes_.Infinity() != 0.0 ? Put(bytes_.Infinity()) : Put(value);
  }
  // An array's elements may move as it grows, but only its last one can be open, and the array
  // takes no new element before that one is closed.
  bool Open(ReadJson::value_t type) {
    if (open_.size() == kDepthLimit) {
      why_ = "it is nested deeper than " + std::to_string(kDepthLimit) + " levels";
      return false;
    }
    open_.push_back(Place(ReadJson(type)));
    return true;
  }
  bool Close() {
    open_.pop_back();
    return true;
  }

  const FileBytes& bytes_;
  ReadJson root_;
  std::vector<ReadJson*> open_;
  ReadJson* member_ = nullptr;
  std::string why_;
};

// Whether `object` has the member `name` and it is `expected`; compared where it is.
template <typename T>
bool HasMember(const ReadJson& object, const char* name, const T& expected) {
  const auto member = object.find(name);
  return member != object.end() && *member == expected;
}

// Whether the integer `v` is an Int32. Every integer that JSON holds within 64 bits is read
// without loss, so that a value out of range is never taken wrapped.
bool FitsInt32(const ReadJson& v) {
  if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= INT32_MAX;
  const std::int64_t n = v.get<std::int64_t>();
  return n >= INT32_MIN && n <= INT32_MAX;
}

// Reads one typed value of `container`; false with the reason in `why` when it is none. A value
// that is read as absent says so in `notes`.
bool ReadValue(const ReadJson& stored, HostContainer& container, Int32 key, std::string& why,
               std::vector<std::string>& notes) {
  if (!stored.is_object() || stored.size() != 1) {
    why = "a value is no object with one typed member";
    return false;
  }
  const std::string& type = stored.begin().key();
  const ReadJson& v = stored.begin().value();
  Float number = 0.0;
  if (type == "bool" && v.is_boolean()) {
    container.SetBool(key, v.get<bool>());
  } else if (type == "int" && (v.is_number_integer() || v.is_binary())) {
    if (v.is_number_integer() && FitsInt32(v)) {
      container.SetInt32(key, v.get<Int32>());
    } else {
      const std::string named =
          v.is_binary() ? std::string(v.get_binary().begin(), v.get_binary().end()) : v.dump();
      notes.push_back("key " + std::to_string(key) + " of plug-in " +
                      std::to_string(container.GetId()) + " holds " + named +
                      ", which is no Int32; it reads as absent");
    }
  } else if (type == "float" && v.is_string() && TextToFloat(v.get<std::string>(), number)) {
    container.SetFloat(key, number);
  } else if (type == "vector" && v.is_array() && v.size() == 3) {
    Float xyz[3] = {};
    for (size_t i = 0; i < 3; ++i) {
      if (!v[i].is_string() || !TextToFloat(v[i].get<std::string>(), xyz[i])) {
        why = "key " + std::to_string(key) + ": a vector needs three float texts";
        return false;
      }
    }
    container.SetVector(key, Vector{xyz[0], xyz[1], xyz[2]});
  } else if (type == "string" && v.is_string()) {
    container.SetString(key, String::FromUtf8(v.get<std::string>()));
  } else if (type == "path" && v.is_string()) {
    container.SetFilename(key, HostFilename(String::FromUtf8(v.get<std::string>())));
  } else {
    why = "key " + std::to_string(key) + ": no valid value of type \"" + type + "\"";
    return false;
  }
  return true;
}

// Reads the file's `text` into `stores`; false with the reason in `why` when it is no
// preference file. `notes` gets a line for each value that is read as absent.
bool ParseFile(const std::string& text, Stores& stores, std::string& why,
               std::vector<std::string>& notes) {
  FileBytes bytes(text);
  FileReader reader(bytes);
  if (!ReadJson::sax_parse(bytes.begin(), bytes.end(), &reader)) {
    why = reader.Why().empty() ? "it is no JSON" : reader.Why();
    return false;
  }
  const ReadJson& root = reader.Root();
  if (!root.is_object() || !HasMember(root, "format", kFormatName)) {
    why = "it is no preference file";
    return false;
  }
  if (!HasMember(root, "version", kFormatVersion)) {
    why = "its version is not " + std::to_string(kFormatVersion);
    return false;
  }
  const auto plugins = root.find("plugins");
  if (plugins == root.end() || !plugins->is_object()) {
    why = "it has no plug-in list";
    return false;
  }
  for (const auto& [idText, values] : plugins->items()) {
    Int32 pluginId = 0;
    if (!TextToInt32(idText, pluginId) || !values.is_object()) {
      why = "plug-in \"" + idText + "\" is no plug-in id with its values";
      return false;
    }
    HostContainer container(pluginId);
    for (const auto& [keyText, stored] : values.items()) {
      Int32 key = 0;
      if (!TextToInt32(keyText, key)) {
        why = "\"" + keyText + "\" is no key";
        return false;
      }
      if (!ReadValue(stored, container, key, why, notes)) return false;
    }
    stores[pluginId] = std::move(container);
  }
  return true;
}

// Renames `file` to the first free name beside it; the answer is the new name, or empty with
// the reason in `error`.
std::filesystem::path PutAside(const std::filesystem::path& file, std::string& error) {
  constexpr int kMostAsideNames = 999;
  for (int n = 1; n <= kMostAsideNames; ++n) {
    std::filesystem::path aside = file;
    aside += n == 1 ? std::string(kAsideSuffix) : kAsideSuffix + ("-" + std::to_string(n));
    // RENAME_NOREPLACE keeps an earlier unreadable file from being overwritten.
    if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) {
      return aside;
    }
    if (errno != EEXIST) {
      error = std::strerror(errno);
      return {};
    }
  }
  error = "every name for it is taken";
  return {};
}

String Text(const std::string& utf8) {
  return String::FromUtf8(utf8);
}

// The preference file cannot be read, for the reason `why`. What it holds is never written
// over: a regular file is renamed aside, and the next store starts a new one. Anything else at
// its place (a folder, a device), or a file that cannot be renamed, stays as it is, and every
// store is refused while this file is chosen. The answer is false, for SetPreferencesFile.
bool SetAside(const std::filesystem::path& file, const std::string& why) {
  Storage& state = State();
  const std::string unreadable = file.string() + " cannot be read: " + why;
  std::string error;
  // For a link, the file it points at goes aside; the link stays and leads to the next store.
  const std::filesystem::path target = internal::LinkTarget(file, error);
  std::filesystem::path aside;
  if (target.empty()) {
    // The links went round in a circle: `error` says so.
  } else if (!internal::IsRegularFile(target)) {
    error = "only a regular file is";
  } else {
    aside = PutAside(target, error);
  }
  if (aside.empty()) {
    state.refusal = unreadable + ", and it is not put aside: " + error;
    ShowHostError(
        Text("Preferences: " + state.refusal + "; no preferences are stored in this run"));
  } else {
    ShowHostError(Text("Preferences: " + unreadable + "; it is kept as " + aside.string() +
                       ", starting without preferences"));
  }
  return false;
}

}  // namespace

const HostContainer* GetPluginPreferences(Int32 pluginId) {
  const Stores& stores = State().stores;
  const auto it = stores.find(pluginId);
  return it == stores.end() ? nullptr : &it->second;
}

bool StorePluginPreferences(Int32 pluginId, const HostContainer& data, PrefsStoreMode mode) {
  if (faults::ShouldFail(faults::Fault::kPrefsStore)) return false;
  Storage& state = State();
  if (!state.refusal.empty()) {
    ShowHostError(Text("Preferences: not stored: " + state.refusal));
    return false;
  }
  Stores stores = state.stores;
  HostContainer& stored = stores[pluginId];
  if (mode == PrefsStoreMode::kReplace)
    stored = data;
  else
    stored.MergeFrom(data);
  stored.SetId(pluginId);

  if (!state.file.empty()) {
    const std::string text = FileText(stores);
    if (text.size() > kFileLimit) {
      ShowHostError(Text("Preferences: cannot write " + state.file.string() + ": it would be " +
                         std::to_string(text.size()) + " bytes, more than the " +
                         std::to_string(kFileLimit >> 20) + " MB that can be read back"));
      return false;
    }
    std::string error;
    if (!internal::WriteFileAtomically(state.file, text, error)) {
      ShowHostError(Text("Preferences: cannot write " + state.file.string() + ": " + error));
      return false;
    }
  }
  state.stores = std::move(stores);
  return true;
}

bool SetPreferencesFile(const std::filesystem::path& file) {
  Storage& state = State();
  state = Storage();
  state.file = file;
  struct stat status {};
  const bool present = ::stat(file.c_str(), &status) == 0;
  const int lookError = present ? 0 : errno;
  // No file, or a link to none, is a first run. Any other failure leaves unknown what is there,
  // and nothing may be written over it.
  if (!present && lookError != ENOENT) {
    state.refusal = file.string() + " cannot be read: " + std::strerror(lookError);
    ShowHostError(
        Text("Preferences: " + state.refusal + "; no preferences are stored in this run"));
    return false;
  }
  // What stores of earlier runs left when they were cut short; a store that another running
  // host is writing now stays.
  internal::RemoveStaleTemporaries(file);
  if (!present) return true;
  std::string text;
  std::string error;
  if (!internal::ReadRegularFile(file, text, kFileLimit, error)) return SetAside(file, error);
  Stores stores;
  std::string why;
  std::vector<std::string> notes;
  if (!ParseFile(text, stores, why, notes)) return SetAside(file, why);
  for (const std::string& note : notes) ShowHostError(Text("Preferences: " + note));
  state.stores = std::move(stores);
  return true;
}

const std::filesystem::path& PreferencesFile() {
  return State().file;
}

void ForgetPreferences() {
  State() = Storage();
}

}  // namespace host
