/*
 * Gives the host's String the line rules of namespace ini: each operation views its own copy of
 * the text as 32-bit characters, lets the ini template pick the part, and copies that part into a
 * new String before the copy goes out of scope.
 */
#include "library/iniread.h"

#include <string>

namespace lumivane {
namespace {

using Chars = std::u32string_view;

// `text` cut down to `part`, a view into it; the text itself when nothing was cut.
String Cut(const String& text, Chars part) {
  // The ini functions only shrink a view from its ends, so an unchanged length means nothing was
  // cut and the text is returned as it is.
  if (part.size() == static_cast<size_t>(text.GetLength())) return text;
  return String(std::u32string(part));
}

}  // namespace

String IniReader::TrimLeft(String text) {
  const Chars part = ini::TrimLeft(Chars(text.Chars()));
  return Cut(text, part);
}

String IniReader::TrimRight(String text) {
  const Chars part = ini::TrimRight(Chars(text.Chars()));
  return Cut(text, part);
}

String IniReader::Trim(String text) {
  const Chars part = ini::Trim(Chars(text.Chars()));
  return Cut(text, part);
}

String IniReader::GetKey(String line) {
  return String(std::u32string(ini::Split(Chars(line.Chars())).key));
}

String IniReader::GetValue(String line) {
  return String(std::u32string(ini::Split(Chars(line.Chars())).value));
}

String IniReader::StripQuotes(String text) {
  const Chars part = ini::StripQuotes(Chars(text.Chars()));
  return Cut(text, part);
}

}  // namespace lumivane
