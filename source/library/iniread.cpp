#include "library/iniread.h"

namespace lumivane {
namespace {

bool IsWhite(char32_t c) {
  return c == U' ' || c == U'\n' || c == U'\t' || c == U'\r';
}

}  // namespace

String IniReader::TrimLeft(String text) {
  Int32 start = 0;
  while (start < text.GetLength() && IsWhite(text[start])) ++start;
  return start == 0 ? text : text.From(start);
}

String IniReader::TrimRight(String text) {
  Int32 end = text.GetLength();
  while (end > 0 && IsWhite(text[end - 1])) --end;
  return end == text.GetLength() ? text : text.Left(end);
}

String IniReader::Trim(String text) {
  return TrimRight(TrimLeft(std::move(text)));
}

String IniReader::GetKey(String line) {
  Int32 equals;
  if (!line.FindFirst("=", &equals, 0)) return String();
  return TrimRight(line.Left(equals));
}

String IniReader::GetValue(String line) {
  Int32 equals;
  if (!line.FindFirst("=", &equals, 0)) return String();
  return StripQuotes(Trim(line.From(equals + 1)));
}

String IniReader::StripQuotes(String text) {
  Int32 start = 0;
  Int32 end = text.GetLength();
  while (start < end && text[start] == U'"') ++start;
  while (end > start && text[end - 1] == U'"') --end;
  if (start == 0 && end == text.GetLength()) return text;
  return text.SubStr(start, end - start);
}

}  // namespace lumivane
