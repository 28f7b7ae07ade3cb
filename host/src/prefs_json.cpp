#include "prefs_json.h"

#include <cmath>
#include <cstdlib>
#include <deque>
#include <iterator>
#include <utility>
#include <vector>

namespace host::internal {
namespace {

using Json = nlohmann::json;

// What a number of the file stood for when the parser gets another one in its place.
struct StandIn {
  /// The infinity of a number past the range of a float; 0 for any other.
  double infinity = 0.0;
  /// How many digits an integer had that reaches the parser cut short; 0 for any other.
  size_t digits = 0;
};

// Whether `text` is an integer as JSON writes it: digits after an optional minus sign.
bool IsIntegerText(std::string_view text) {
  if (text.starts_with('-')) text.remove_prefix(1);
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The bytes of a file as the parser gets them. JSON sets no bound on a number, but the parser
// calls the file broken at a number past the range of a float: an integer of some 310 digits, or
// one with a fraction or exponent such as 1e400. Each number that could be one reaches the parser
// as its own start, a number the parser holds: an integer of more than kIntegerDigitsKept digits
// as its sign and first digits (it is no Int32 anyway), a number past the range as its sign and
// first digit. The rest of it reads as spaces, which end a number whatever it was: what follows
// is read as the file has it, and a text that is no JSON stays no JSON. The numbers are counted
// as the parser comes to them, so that what each one stood for reaches the reader with that very
// number, however far past it the parser has looked.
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
    using reference = char;

    Iterator() = default;
    explicit Iterator(FileBytes* bytes) : bytes_(bytes) {}
    reference operator*() const { return bytes_->Current(); }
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

  /// What the next number that the parser hands over stood for in the file. The reader asks once
  /// for each number the parser hands over, in the file's order.
  StandIn NextNumber() {
    const size_t number = numbersHandedOver_++;
    if (standIns_.empty() || standIns_.front().first != number) return {};
    const StandIn standIn = standIns_.front().second;
    standIns_.pop_front();
    return standIn;
  }

 private:
  // A number's place in the text, as the parser reads it.
  struct NumberText {
    size_t digitsFrom = 0;  // its integer digits, past the sign
    size_t digitsTo = 0;
    size_t end = 0;  // past its fraction and exponent
  };

  char Current() const { return at_ >= spacesFrom_ && at_ < spacesTo_ ? ' ' : text_[at_]; }

  void Next() {
    // A string's bytes are no number, and the parser tells where a string ends the same way.
    // Spaces stand only for a number's digits, signs, point and exponent mark: none of them
    // begins or ends a string.
    const char c = text_[at_];
    if (escaped_) {
      escaped_ = false;
    } else if (inString_ && c == '\\') {
      escaped_ = true;
    } else if (c == '"') {
      inString_ = !inString_;
    }
    ++at_;
    Arrive();
  }

  // At the start of a number, counts it and plans what the parser gets in its place.
  void Arrive() {
    if (inString_ || at_ == text_.size() || !StartsNumber(at_)) return;
    const size_t number = numbersMet_++;
    NumberText parts;
    // A number the parser finds broken stays as it is: the file is no JSON.
    if (!Scan(at_, parts)) return;
    const size_t digits = parts.digitsTo - parts.digitsFrom;
    if (parts.end == parts.digitsTo) {
      if (digits > kIntegerDigitsKept) {
        StandFor(number, parts.digitsFrom + kIntegerDigitsKept, parts.end, {.digits = digits});
      }
      return;
    }
    const double value =
        std::strtod(std::string(text_.substr(at_, parts.end - at_)).c_str(), nullptr);
    if (std::isinf(value)) StandFor(number, parts.digitsFrom + 1, parts.end, {.infinity = value});
  }

  // The parser gets spaces for the text from `from` to `to` of the number counted as `number`.
  void StandFor(size_t number, size_t from, size_t to, StandIn standIn) {
    spacesFrom_ = from;
    spacesTo_ = to;
    standIns_.emplace_back(number, standIn);
  }

  // Reads the number that starts at `at` as JSON writes one: an optional minus sign, its integer
  // digits (a single 0 or no leading 0), an optional fraction and an optional exponent. False
  // when the text there breaks that grammar, as the parser finds it.
  bool Scan(size_t at, NumberText& parts) const {
    parts.digitsFrom = text_[at] == '-' ? at + 1 : at;
    if (parts.digitsFrom == text_.size() || !IsDigit(text_[parts.digitsFrom])) return false;
    // After a leading 0 the parser ends the number, or goes on to its fraction or exponent.
    parts.digitsTo =
        text_[parts.digitsFrom] == '0' ? parts.digitsFrom + 1 : DigitsEnd(parts.digitsFrom);
    size_t end = parts.digitsTo;
    if (end < text_.size() && text_[end] == '.') {
      const size_t fractionTo = DigitsEnd(end + 1);
      if (fractionTo == end + 1) return false;
      end = fractionTo;
    }
    if (end < text_.size() && (text_[end] == 'e' || text_[end] == 'E')) {
      size_t exponentFrom = end + 1;
      if (exponentFrom < text_.size() &&
          (text_[exponentFrom] == '+' || text_[exponentFrom] == '-')) {
        ++exponentFrom;
      }
      const size_t exponentTo = DigitsEnd(exponentFrom);
      if (exponentTo == exponentFrom) return false;
      end = exponentTo;
    }
    parts.end = end;
    return true;
  }

  size_t DigitsEnd(size_t at) const {
    while (at < text_.size() && IsDigit(text_[at])) ++at;
    return at;
  }

  // A number starts where a sign or digit follows no part of another word or number.
  bool StartsNumber(size_t at) const {
    if (text_[at] != '-' && !IsDigit(text_[at])) return false;
    if (at == 0) return true;
    const char before = text_[at - 1];
    return !IsDigit(before) && !(before >= 'a' && before <= 'z') &&
           !(before >= 'A' && before <= 'Z') && before != '.' && before != '+' && before != '-';
  }

  std::string_view text_;
  size_t at_ = 0;
  bool inString_ = false;
  bool escaped_ = false;
  size_t spacesFrom_ = 0;
  size_t spacesTo_ = 0;
  size_t numbersMet_ = 0;
  size_t numbersHandedOver_ = 0;
  /// What the numbers met stood for, by their count, for those not handed over yet.
  std::deque<std::pair<size_t, StandIn>> standIns_;
};

// Builds the file's value from the parser's events as nlohmann's own builder does, with two
// differences: it goes no deeper than kPrefsDepthLimit, so that no copy, comparison or
// destruction of the value can run out of stack, and it keeps every number as the file holds it
// (an integer past 64 bits as an integer, one past the range of a float as an infinity).
class FileReader final : public nlohmann::json_sax<Json> {
 public:
  explicit FileReader(FileBytes& bytes) : bytes_(bytes) {}
  Json& Root() { return root_; }
  /// Why the text is no JSON that can be read; empty while it is.
  const std::string& Why() const { return why_; }

  bool null() override { return Put(nullptr); }
  bool boolean(bool value) override { return Put(value); }
  bool number_integer(number_integer_t value) override { return PutNumber(value); }
  bool number_unsigned(number_unsigned_t value) override { return PutNumber(value); }
  bool number_float(number_float_t value, const string_t& text) override {
    return PutNumber(value, &text);
  }
  bool string(string_t& value) override { return Put(std::move(value)); }
  bool binary(binary_t& value) override { return Put(std::move(value)); }
  bool start_object(std::size_t) override { return Open(Json::value_t::object); }
  bool key(string_t& name) override {
    member_ = &(*open_.back())[name];
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(Json::value_t::array); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    why_ = "it is no JSON";
    return false;
  }

 private:
  // Puts `value` where the text holds it: the whole text, the next element of the open array or
  // the member of the last key. The answer is where it went.
  Json* Place(Json&& value) {
    if (open_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    if (open_.back()->is_array()) {
      return &open_.back()->get_ref<Json::array_t&>().emplace_back(std::move(value));
    }
    *member_ = std::move(value);
    return member_;
  }
  bool Put(Json&& value) {
    Place(std::move(value));
    return true;
  }
  // A number as the parser hands it over, with the text of a float: the parser hands an integer
  // past 64 bits over as one.
  bool PutNumber(Json&& value, const string_t* floatText = nullptr) {
    const StandIn standIn = bytes_.NextNumber();
    if (standIn.infinity != 0.0) return Put(standIn.infinity);
    if (floatText == nullptr || !IsIntegerText(*floatText)) return Put(std::move(value));
    std::string named = *floatText;
    if (standIn.digits != 0) named += "... (" + std::to_string(standIn.digits) + " digits)";
    return Put(Json::binary(Json::binary_t::container_type(named.begin(), named.end())));
  }
  // An array's elements may move as it grows, but only its last one can be open, and the array
  // takes no new element before that one is closed.
  bool Open(Json::value_t type) {
    if (open_.size() == kPrefsDepthLimit) {
      why_ = "it is nested deeper than " + std::to_string(kPrefsDepthLimit) + " levels";
      return false;
    }
    open_.push_back(Place(Json(type)));
    return true;
  }
  bool Close() {
    open_.pop_back();
    return true;
  }

  FileBytes& bytes_;
  Json root_;
  std::vector<Json*> open_;
  Json* member_ = nullptr;
  std::string why_;
};

}  // namespace

bool ReadPrefsJson(std::string_view text, nlohmann::json& root, std::string& why) {
  FileBytes bytes(text);
  FileReader reader(bytes);
  if (!Json::sax_parse(bytes.begin(), bytes.end(), &reader)) {
    why = reader.Why().empty() ? "it is no JSON" : reader.Why();
    return false;
  }
  root = std::move(reader.Root());
  return true;
}

}  // namespace host::internal
