// Text that counts Unicode characters, not bytes; UTF-8 only at the edges.
#pragma once

#include <string>
#include <string_view>

#include "host/types.h"

namespace host {

class String {
 public:
  /// What to make of a byte that is no part of a valid UTF-8 sequence.
  enum class InvalidByte {
    kReplace,      // U+FFFD
    kWindows1252,  // the byte's Windows-1252 character (older Windows editors)
  };

  String() = default;
  String(const char* utf8) : String(FromUtf8(utf8)) {}  // NOLINT: texts are written inline
  explicit String(std::u32string chars) : chars_(std::move(chars)) {}

  static String FromUtf8(std::string_view bytes, InvalidByte invalid = InvalidByte::kReplace);
  /// Appends the characters of `bytes`, decoded as FromUtf8 does.
  void AppendUtf8(std::string_view bytes, InvalidByte invalid = InvalidByte::kReplace);
  /// Becomes the characters of `bytes`, decoded as FromUtf8 does, in the room it already has.
  void AssignUtf8(std::string_view bytes, InvalidByte invalid = InvalidByte::kReplace) {
    chars_.clear();
    AppendUtf8(bytes, invalid);
  }
  std::string ToUtf8() const;

  Int32 GetLength() const { return static_cast<Int32>(chars_.size()); }
  bool IsEmpty() const { return chars_.empty(); }
  char32_t operator[](Int32 pos) const { return chars_[static_cast<size_t>(pos)]; }
  const std::u32string& Chars() const { return chars_; }

  /// Searches `what` from `start` on. Answers whether it was found; `*pos` holds where, or -1.
  bool FindFirst(const String& what, Int32* pos, Int32 start = 0) const;
  /// Searches `what` backwards, beginning at `start` (-1: the end). `*pos` as for FindFirst.
  bool FindLast(const String& what, Int32* pos, Int32 start = -1) const;
  bool Contains(const String& what) const;

  /// `count` characters from `start`; a count past the end stops at the end.
  String SubStr(Int32 start, Int32 count) const;
  String Left(Int32 count) const { return SubStr(0, count); }
  /// Everything from `start` to the end.
  String From(Int32 start) const { return SubStr(start, GetLength()); }

  String ToLower() const;
  /// Negative, zero or positive, by character code.
  Int32 Compare(const String& other) const;
  void Insert(Int32 pos, const String& text);
  void Delete(Int32 start, Int32 count);

  /// Decimal parses (base 10, no unit, no error report): leading white space and a sign are
  /// taken, the read stops at the first character that does not fit; no digits give 0.
  /// A number that the type cannot hold (beyond the Int32 range, or a Float of more than
  /// about 1.8e308) gives 0 too, so that the answer is always finite. `parsed`, when given,
  /// tells whether any digits were found.
  Int32 ParseInt32(bool* parsed = nullptr) const;
  Float ParseFloat() const;
  /// The same parses of a text given as UTF-8 bytes, for callers that hold no String.
  static Int32 ParseInt32(std::string_view utf8, bool* parsed = nullptr);
  static Float ParseFloat(std::string_view utf8);
  static String FromInt(Int64 value);

  String& operator+=(const String& other) {
    chars_ += other.chars_;
    return *this;
  }
  String& operator+=(char32_t c) {
    chars_ += c;
    return *this;
  }
  friend String operator+(String a, const String& b) { return a += b; }
  friend bool operator==(const String& a, const String& b) { return a.chars_ == b.chars_; }
  friend bool operator<(const String& a, const String& b) { return a.chars_ < b.chars_; }

 private:
  std::u32string chars_;
};

/// The character of the valid UTF-8 sequence at the start of `bytes` into `*c`, and the
/// sequence's length; 0 when `bytes` does not start with one (overlong forms and surrogates
/// are no valid sequences).
size_t DecodeUtf8Char(std::string_view bytes, char32_t* c);

}  // namespace host
