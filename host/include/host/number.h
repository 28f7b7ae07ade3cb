// The host's number formatter: turns a value into the text that a number gadget shows.
#pragma once

#include "host/string.h"

namespace host {

/// Number formats of number gadgets and of the formatter.
constexpr Int32 kFormatFloat = FourCC("frea");   // plain decimal number
constexpr Int32 kFormatMeter = FourCC("fmet");   // a length, in the host's unit (centimetres)
constexpr Int32 kFormatDegree = FourCC("fdgr");  // an angle given in radians, shown in degrees

/// Decimal places the headless host shows; trailing zeros are dropped.
constexpr Int32 kFormatDecimals = 3;

/// `value` as the host shows it in `format`: at most kFormatDecimals decimal places, a point as
/// the decimal mark, no zeros after the last significant decimal. With `showUnit` a length ends
/// in " cm" and an angle in the degree sign ("51.507°"). `fps` is the frame rate of time
/// formats and is not used by these three. An unknown format is shown as 'frea'.
String FormatNumber(Float value, Int32 format, Int32 fps = 0, bool showUnit = true);

}  // namespace host
