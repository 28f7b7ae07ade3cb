// Small text operations for INI-style lines: trimming, key and value of a "key=value" line.
#pragma once

#include "host/string.h"

namespace lumivane {

using host::Int32;
using host::String;

/// Stateless; each operation takes its text by value and gives back a new text. White space
/// is exactly space, line feed, tab and carriage return.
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
