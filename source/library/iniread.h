// Small text operations for INI-style lines: trimming, key and value of a "key=value" line.
#pragma once

#include <string_view>

#include "host/string.h"

namespace lumivane {

using host::Int32;
using host::String;

/// The rules of the line helpers, for a line of any character type: the reader cuts the bytes
/// of a description file with them, IniReader the host's texts. Each answers a view into the
/// line it was given. White space is exactly space, line feed, tab and carriage return.
namespace ini {

template <typename Char>
bool IsWhite(Char c) {
  return c == ' ' || c == '\n' || c == '\t' || c == '\r';
}

template <typename Char>
std::basic_string_view<Char> TrimLeft(std::basic_string_view<Char> text) {
  size_t start = 0;
  while (start < text.size() && IsWhite(text[start])) ++start;
  return text.substr(start);
}

template <typename Char>
std::basic_string_view<Char> TrimRight(std::basic_string_view<Char> text) {
  size_t end = text.size();
  while (end > 0 && IsWhite(text[end - 1])) --end;
  return text.substr(0, end);
}

template <typename Char>
std::basic_string_view<Char> Trim(std::basic_string_view<Char> text) {
  return TrimRight(TrimLeft(text));
}

/// The text without its leading and its trailing run of double quotes.
template <typename Char>
std::basic_string_view<Char> StripQuotes(std::basic_string_view<Char> text) {
  size_t start = 0;
  size_t end = text.size();
  while (start < end && text[start] == '"') ++start;
  while (end > start && text[end - 1] == '"') --end;
  return text.substr(start, end - start);
}

/// A line's key and value: the text before the first "=", without its trailing white space,
/// and the text after it, trimmed, then without its outer runs of double quotes. Both are
/// empty when the line holds no "=".
template <typename Char>
struct KeyValue {
  std::basic_string_view<Char> key;
  std::basic_string_view<Char> value;
};

template <typename Char>
KeyValue<Char> Split(std::basic_string_view<Char> line) {
  const size_t equals = line.find(Char('='));
  if (equals == std::basic_string_view<Char>::npos) return {};
  return {TrimRight(line.substr(0, equals)), StripQuotes(Trim(line.substr(equals + 1)))};
}

}  // namespace ini

/// Stateless; each operation takes its text by value and gives back a new text, by the rules
/// of namespace ini.
class IniReader {
 public:
  static String TrimLeft(String text);
  static String TrimRight(String text);
  static String Trim(String text);
  /// The text before the first "=", without its trailing white space; "" without "=".
  static String GetKey(String line);
  /// The text after the first "=", trimmed, then without its outer runs of double quotes.
  static String GetValue(String line);
  /// The text without its leading and its trailing run of double quotes.
  static String StripQuotes(String text);
};

}  // namespace lumivane
