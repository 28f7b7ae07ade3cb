/*
 * Fills and empties the manager's details panel for one set, and turns a set's stored coordinate,
 * date and time texts into display strings. ShowPresetDetails reads g_presets at the given row and
 * writes the text gadgets, the thumbnail, the link and the comment and sun-colour areas.
 * ClearPresetDetails blanks the same places and resets which gadgets are enabled. Date and time
 * texts share one colon-splitting helper, and both drop a leading zero from their first shown
 * field.
 */
#include "host/number.h"
#include "library/paths.h"
#include "manager/dialog.h"
#include "manager/gadget_ids.h"

namespace lumivane {
namespace {

constexpr Float kDegreesToRadians = 0.017453292519943295;

// Times from 12:00:00 on are afternoon times.
constexpr Int32 kLastMorningSecond = 43199;
constexpr Int32 kSecondsPerHour = 3600;
constexpr Int32 kSecondsPerMinute = 60;
constexpr Int32 kHoursPerHalfDay = 12;

constexpr Int32 kLastDay = 31;
constexpr Int32 kMonthCount = 12;
const String kMonthNames[kMonthCount] = {"January",   "February", "March",    "April",
                                         "May",       "June",     "July",     "August",
                                         "September", "October",  "November", "December"};

// A part stays empty when the text has too few colons for it.
struct ThreeParts {
  String first;
  String second;
  String third;
};

// "a:b:c" into its three parts. A text without a second ":" has an empty third part, one
// without any ":" is all first part.
ThreeParts SplitAtColons(const String& text) {
  ThreeParts parts;
  Int32 first = -1;
  if (!text.FindFirst(":", &first)) {
    parts.first = text;
    return parts;
  }
  parts.first = text.Left(first);
  Int32 second = -1;
  // The second colon is searched for after the first: in "2009:06:15" the colons sit at 4 and 7,
  // giving "2009", "06" and "15".
  if (!text.FindFirst(":", &second, first + 1)) {
    parts.second = text.From(first + 1);
    return parts;
  }
  parts.second = text.SubStr(first + 1, second - first - 1);
  parts.third = text.From(second + 1);
  return parts;
}

// A set's link comes from a file that may have been downloaded: only a web address may become
// what a click opens, never a local file or program.
bool IsWebAddress(const String& link) {
  const String lower = link.ToLower();
  for (const char* scheme : {"http://", "https://"}) {
    const String prefix = scheme;
    if (lower.Left(prefix.GetLength()) == prefix) return true;
  }
  return false;
}

void RemoveImage(BitmapButtonCustomGui& button) {
  // The cast picks the SetImage that takes a bitmap over the one that takes a file name, which
  // ShowPresetDetails uses.
  button.SetImage(static_cast<const BaseBitmap*>(nullptr), false, false);
}

// "05" reads "5": a leading zero of a two-digit field is dropped.
String WithoutLeadingZero(const String& field) {
  if (field.GetLength() > 1 && field[0] == U'0') return field.SubStr(1, 1);
  return field;
}

}  // namespace

void SIBLDialog::ClearPresetDetails() {
  // The sIBL-Edit button and folder field are enabled only on Windows.
  Enable(gadget::kEditWithSiblEdit, hostIsWindows);
  Enable(gadget::kEditorFolder, hostIsWindows);
  EnableForRenderer(settings.renderer);
  Enable(gadget::kCollection, !settings.allCollections);
  Enable(gadget::kCollectionOptions, !settings.allCollections);
  // The filter gadgets follow filterOn, so that only the opposite action is offered: with the
  // filter on, only Clear filter is enabled; with it off, Apply filter and its fields are.
  Enable(gadget::kClearFilter, filterOn);
  Enable(gadget::kApplyFilter, !filterOn);
  Enable(gadget::kFilterKeywords, !filterOn);
  Enable(gadget::kFilterMatch, !filterOn);
  Enable(gadget::kFilterField, !filterOn);

  // The areas are painted anew, or they would go on showing the set that was cleared.
  commentField.text = String();
  commentField.Redraw();
  sunColorField.color = InterfaceColor(kColorBackground);
  sunColorField.Redraw();
  if (thumbnailGui != nullptr) RemoveImage(*thumbnailGui);
  if (linkGui != nullptr) linkGui->SetLinkString(String(), String());

  for (Int32 id : {gadget::kPresetName, gadget::kPresetAuthor, gadget::kPresetLocation,
                   gadget::kLatitude, gadget::kLongitude, gadget::kDate, gadget::kTime}) {
    SetString(id, String());
  }
  // The status line is emptied by sending it a status message with empty text.
  HostContainer status(kStatusMessage);
  status.SetString(kStatusMessageText, String());
  SendMessage(gadget::kStatusLine, status);
}

void SIBLDialog::ShowPresetDetails(Int32 index) {
  // The index is not checked here; callers keep it below presetCount.
  const PresetRecord& preset = g_presets[index];
  if (thumbnailGui != nullptr) {
    // Without its own thumbnail the set shows none rather than the one of the set before.
    const HostFilename thumbnail = JoinSetFile(preset.folder, preset.icofile);
    if (!thumbnail.IsEmpty() && GeFExist(thumbnail)) {
      thumbnailGui->SetImage(thumbnail, false);
    } else {
      RemoveImage(*thumbnailGui);
    }
  }
  if (linkGui != nullptr) {
    // A link that is not a web address is still shown as its text, but with an empty target.
    linkGui->SetLinkString(IsWebAddress(preset.link) ? preset.link : String(), preset.link);
  }
  Enable(gadget::kPreview, !preset.previewfile.IsEmpty());
  SetString(gadget::kPresetName, preset.name);
  SetString(gadget::kPresetAuthor, preset.author);
  SetString(gadget::kPresetLocation, preset.location);
  commentField.text = preset.comment;
  commentField.Redraw();
  SetString(gadget::kLatitude, FormatGeoCoordinate(preset.geolat, true));
  SetString(gadget::kLongitude, FormatGeoCoordinate(preset.geolong, false));
  SetString(gadget::kDate, FormatDate(preset.date));
  SetString(gadget::kTime, FormatTime(preset.time));
  SetString(gadget::kLightCount, String::FromInt(preset.lightCount));
  SetString(gadget::kLightsmithCount, String::FromInt(preset.lightsmithCount));
  // A set without a sun shows the interface background, the same as a cleared panel.
  sunColorField.color = preset.hasSun ? preset.suncolor : InterfaceColor(kColorBackground);
  sunColorField.Redraw();
}

String SIBLDialog::FormatGeoCoordinate(const String& text, bool isLatitude) {
  if (text.IsEmpty()) return String();
  Float angle = text.ParseFloat() * kDegreesToRadians;
  String hemisphere = isLatitude ? " N" : " E";
  // A negative angle moves its sign into the hemisphere: "-33.9" as a latitude shows its magnitude
  // followed by " S".
  if (angle < 0) {
    angle = -angle;
    hemisphere = isLatitude ? " S" : " W";
  }
  return FormatNumber(angle, kFormatDegree, 0, true) + hemisphere;
}

String SIBLDialog::FormatDate(const String& text) {
  if (text.IsEmpty()) return String();
  // The text is year:month:day; "2009:06:15" gives "June 15, 2009". A day outside 1 to 31 or a
  // month outside 1 to 12 is left out, and the year is always kept.
  const ThreeParts parts = SplitAtColons(text);
  const String& year = parts.first;
  String month = parts.second;
  String day = parts.third;
  if (!day.IsEmpty()) {
    const Int32 d = day.ParseInt32();
    if (d < 1 || d > kLastDay) {
      day = String();
    } else {
      day = WithoutLeadingZero(day) + String(", ");
    }
  }
  if (!month.IsEmpty()) {
    const Int32 m = month.ParseInt32();
    month = m < 1 || m > kMonthCount ? String() : kMonthNames[m - 1] + String(" ");
  }
  return month + day + year;
}

String SIBLDialog::FormatTime(const String& text) {
  if (text.IsEmpty()) return String();
  const ThreeParts parts = SplitAtColons(text);
  const Int32 h = parts.first.ParseInt32();
  const Int32 m = parts.second.ParseInt32();
  const Int32 s = parts.third.ParseInt32();
  // The sum is taken in 64 bits, so large hour values cannot overflow the multiplication.
  const Int64 seconds =
      static_cast<Int64>(h) * kSecondsPerHour + static_cast<Int64>(m) * kSecondsPerMinute + s;
  String hours = parts.first;
  String suffix = "AM";
  // "14:30:00" is 52200 seconds, past the last morning second, so it shows as "2:30 PM". Seconds
  // are never shown, and minutes keep their stored form.
  if (seconds > kLastMorningSecond) {
    suffix = "PM";
    hours = String::FromInt(static_cast<Int64>(h) - kHoursPerHalfDay);
  }
  return WithoutLeadingZero(hours) + String(":") + parts.second + String(" ") + suffix;
}

}  // namespace lumivane
