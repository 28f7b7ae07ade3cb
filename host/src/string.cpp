/*
 * Keeps text as a string of Unicode code points (`chars_`, searched with `std::u32string` calls)
 * and converts it to and from UTF-8. Decoding goes through `DecodeUtf8Char` one sequence at a
 * time; a byte it rejects becomes U+FFFD or its Windows-1252 character, as the caller chooses.
 * Searching, cutting, inserting and deleting count positions in code points as `Int32`, and an
 * out-of-range position yields no match, an empty result or no change rather than an error. Number
 * parsing first finds the decimal span with `NumberSpan` and then hands only that span to
 * `std::from_chars`, so text after the number is ignored.
 */
#include "host/string.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace host {
namespace {

// Windows-1252 characters of the bytes 0x80-0x9F; the undefined five map to themselves.
constexpr char32_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Only called for a byte `DecodeUtf8Char` rejected, which is always 0x80 or above. Outside
// 0x80-0x9F, Windows-1252 and Latin-1 agree, so the byte itself is the code point: 0xE9 gives
// U+00E9.
char32_t InvalidChar(unsigned char byte, String::InvalidByte invalid) {
  if (invalid == String::InvalidByte::kReplace) return 0xFFFD;
  if (byte >= 0x80 && byte < 0xA0) return kCp1252High[byte - 0x80];
  return byte;
}

// Only these four characters count as blanks, so a number preceded by a form feed reads as no
// number.
bool IsParseBlank(char32_t c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Where the decimal number at the start of `text` lies, after blanks: from its sign ("+" left
// out, as from_chars takes none) to its last digit. Empty when there are no digits. An exponent
// counts only with digits of its own.
template <typename Char>
std::basic_string_view<Char> NumberSpan(std::basic_string_view<Char> text, bool allowFraction) {
  // Traced on " -1.5e3x": the blank is skipped, the span starts at '-', and the scan runs through
  // "1.5" and then "e3", stopping at 'x'.
  size_t i = 0;
  while (i < text.size() && IsParseBlank(text[i])) ++i;
  size_t start = i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '+') start = i + 1;
    ++i;
  }
  const auto isDigit = [&](size_t at) {
    return at < text.size() && text[at] >= '0' && text[at] <= '9';
  };
  bool digits = false;
  while (isDigit(i)) ++i, digits = true;
  // A point may start the number, as in ".5", because `digits` is also set by the digits after it.
  if (allowFraction && i < text.size() && text[i] == '.') {
    ++i;
    while (isDigit(i)) ++i, digits = true;
  }
  // A lone sign or point, as in "-" or ".", has no digits and gives an empty span.
  if (!digits) return {};
  if (allowFraction && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = i + 1;
    if (j < text.size() && (text[j] == '-' || text[j] == '+')) ++j;
    // Without a digit after the exponent sign, `i` stays before the 'e', so "2e+" spans "2" while
    // "2e+3" spans all four characters.
    if (isDigit(j)) {
      while (isDigit(j)) ++j;
      i = j;
    }
  }
  return text.substr(start, i - start);
}

// A number span of characters as the ASCII bytes it is made of.
std::string Ascii(std::u32string_view span) {
  // Narrowing each character to `char` loses nothing, since a span only holds digits, signs, '.',
  // 'e' and 'E'.
  return std::string(span.begin(), span.end());
}

}  // namespace

// Returns how many bytes the sequence at the front of `s` uses and writes its code point to `out`.
// Returns 0 without writing for empty input or any ill-formed sequence. For "\xE2\x82\xAC", `c`
// grows as 0x2, then 0x82, then 0x20AC, and 3 is returned.
size_t DecodeUtf8Char(std::string_view s, char32_t* out) {
  if (s.empty()) return 0;
  const auto b0 = static_cast<unsigned char>(s[0]);
  if (b0 < 0x80) {
    *out = b0;
    return 1;
  }
  size_t len;
  char32_t c;
  char32_t min;
  // The high bits of the lead byte give the length, the payload bits it carries, and the smallest
  // code point that length may encode.
  if ((b0 & 0xE0) == 0xC0) {
    len = 2, c = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3, c = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4, c = b0 & 0x07, min = 0x10000;
  } else {
    // A continuation byte (0x80-0xBF) or a lead byte of 0xF8 or above cannot start a sequence.
    return 0;
  }
  if (s.size() < len) return 0;
  for (size_t i = 1; i < len; ++i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if ((b & 0xC0) != 0x80) return 0;
    c = (c << 6) | (b & 0x3F);
  }
  // Rejects overlong forms (C0 80 decodes to 0, below `min` 0x80), values beyond U+10FFFF, and the
  // UTF-16 surrogate range.
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  *out = c;
  return len;
}

String String::FromUtf8(std::string_view bytes, InvalidByte invalid) {
  String text;
  text.AppendUtf8(bytes, invalid);
  return text;
}

void String::AppendUtf8(std::string_view bytes, InvalidByte invalid) {
  // The byte count is an upper bound on the code points added, so `chars_` grows at most once.
  chars_.reserve(chars_.size() + bytes.size());
  while (!bytes.empty()) {
    // Runs of ASCII, most of every text, go in as they are.
    size_t ascii = 0;
    while (ascii < bytes.size() && static_cast<unsigned char>(bytes[ascii]) < 0x80) ++ascii;
    chars_.append(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(ascii));
    bytes.remove_prefix(ascii);
    if (bytes.empty()) break;
    char32_t c;
    size_t used = DecodeUtf8Char(bytes, &c);
    // A rejected byte uses up only itself, so decoding picks up again at the next byte. "\xE2\x82"
    // + "A" gives two substitutes and then 'A'.
    if (used == 0) {
      c = InvalidChar(static_cast<unsigned char>(bytes[0]), invalid);
      used = 1;
    }
    chars_ += c;
    bytes.remove_prefix(used);
  }
}

// Inverse of `DecodeUtf8Char`: the size of each code point picks 1 to 4 bytes. U+00E9 gives 0xC0|3
// = C3 and 0x80|0x29 = A9.
std::string String::ToUtf8() const {
  std::string out;
  out.reserve(chars_.size());
  for (char32_t c : chars_) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// `start` may equal the length, where only an empty `what` can match. Any other start outside the
// text finds nothing, and `*pos` is -1.
bool String::FindFirst(const String& what, Int32* pos, Int32 start) const {
  size_t found = std::u32string::npos;
  if (start >= 0 && start <= GetLength())
    found = chars_.find(what.chars_, static_cast<size_t>(start));
  *pos = found == std::u32string::npos ? -1 : static_cast<Int32>(found);
  return *pos >= 0;
}

// A negative `start` searches the whole text. Otherwise only matches beginning at or before
// `start` are found.
bool String::FindLast(const String& what, Int32* pos, Int32 start) const {
  size_t found = std::u32string::npos;
  if (start < 0) {
    found = chars_.rfind(what.chars_);
  } else {
    found = chars_.rfind(what.chars_, static_cast<size_t>(start));
  }
  *pos = found == std::u32string::npos ? -1 : static_cast<Int32>(found);
  return *pos >= 0;
}

bool String::Contains(const String& what) const {
  return chars_.find(what.chars_) != std::u32string::npos;
}

// A `count` past the end is cut short by `substr`: "abc" from 1 for 10 gives "bc".
String String::SubStr(Int32 start, Int32 count) const {
  if (start < 0 || start >= GetLength() || count <= 0) return String();
  return String(chars_.substr(static_cast<size_t>(start), static_cast<size_t>(count)));
}

String String::ToLower() const {
  std::u32string lower = chars_;
  for (char32_t& c : lower) {
    // ASCII and the Latin-1 letters; other scripts have no case that matters to the plug-in.
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) c += 0x20;
  }
  return String(std::move(lower));
}

Int32 String::Compare(const String& other) const {
  // Orders by code point value and folds the result to -1, 0 or 1.
  return chars_.compare(other.chars_) < 0 ? -1 : chars_ == other.chars_ ? 0 : 1;
}

void String::Insert(Int32 pos, const String& text) {
  // A position before the start inserts at the front; one past the end appends.
  pos = std::clamp(pos, 0, GetLength());
  chars_.insert(static_cast<size_t>(pos), text.chars_);
}

void String::Delete(Int32 start, Int32 count) {
  if (start < 0 || start >= GetLength() || count <= 0) return;
  // `erase` cuts a `count` that runs past the end, so the text is deleted to its end.
  chars_.erase(static_cast<size_t>(start), static_cast<size_t>(count));
}

Int32 String::ParseInt32(bool* parsed) const {
  // `NumberSpan` runs again on the span inside the UTF-8 overload and leaves it unchanged, and
  // that overload also sets `parsed`.
  return ParseInt32(Ascii(NumberSpan<char32_t>(chars_, false)), parsed);
}

Float String::ParseFloat() const {
  return ParseFloat(Ascii(NumberSpan<char32_t>(chars_, true)));
}

Int32 String::ParseInt32(std::string_view utf8, bool* parsed) {
  const std::string_view digits = NumberSpan(utf8, false);
  // `parsed` reports only whether digits were found. "3000000000" sets it true yet returns 0,
  // because the value exceeds the `Int32` range.
  if (parsed != nullptr) *parsed = !digits.empty();
  if (digits.empty()) return 0;
  long long value = 0;
  // Reading into `long long` lets values just past the `Int32` limits be caught by the range test
  // below instead of by `from_chars`.
  const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (result.ec == std::errc::result_out_of_range || value < std::numeric_limits<Int32>::min() ||
      value > std::numeric_limits<Int32>::max()) {
    return 0;
  }
  return static_cast<Int32>(value);
}

Float String::ParseFloat(std::string_view utf8) {
  const std::string_view number = NumberSpan(utf8, true);
  if (number.empty()) return 0.0;
  Float value = 0.0;
  const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
  // A number too large to hold reads as 0, as a text of no number does, so that what is read
  // is always finite; a number too small to hold is 0 anyway.
  if (result.ec == std::errc::result_out_of_range) return 0.0;
  return value;
}

String String::FromInt(Int64 value) {
  // Decimal with a leading '-' for negatives: -42 gives "-42".
  return String(std::to_string(value).c_str());
}

}  // namespace host
