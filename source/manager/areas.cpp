/*
 * Loads and draws the user areas of the plug-in's dialogs. Images come from the plug-in's res
 * folder through LoadResourceImage, and both banners scale their bitmap to the area. The comment
 * field word-wraps its text line by line, and the sun swatch fills itself with its colour, which
 * starts as the interface background.
 */
#include "manager/areas.h"

namespace lumivane {
namespace {

const HostFilename kResourceFolder = "res";
const HostFilename kBannerImage = "banner.tif";

// The banner image is drawn from this part of the picture, whatever size the file has.
constexpr Int32 kBannerSourceWidth = 900;
constexpr Int32 kBannerSourceHeight = 90;
constexpr Int32 kBitmapDrawMode = 1;
constexpr Int32 kTextFlags = 0;

}  // namespace

std::optional<String> LoadResourceImage(const HostFilename& image, BaseBitmap* bitmap,
                                        HostFilename& imagePath) {
  // The path is set before the null check, so the caller's imagePath names the image even when
  // there is no bitmap.
  imagePath = (GetPluginFolder() + kResourceFolder) + image;
  if (bitmap == nullptr) return std::nullopt;
  const Int32 result = bitmap->Init(imagePath, -1, 0);
  if (result == kImageResultOk) return std::nullopt;
  return String("Lumivane: Error ") + String::FromInt(result) + String(" in loading bitmap ") +
         imagePath.GetString();
}

Vector InterfaceColor(Int32 colorId) {
  Int32 r = 0, g = 0, b = 0;
  GetColorRGB(colorId, r, g, b);
  // Host components run 0..255; for example, 255,128,0 becomes 1.0, about 0.502, 0.
  return Vector{r / 255.0, g / 255.0, b / 255.0};
}

Banner::Banner() : bitmap(BaseBitmap::Alloc()) {}

bool Banner::OnInit() {
  const std::optional<String> failure = LoadResourceImage(kBannerImage, bitmap.get(), imagePath);
  // A failed load is reported but OnInit still succeeds, so the dialog opens without the picture.
  if (failure) SiblDiagnostic(*failure);
  return true;
}

void Banner::OnDraw(Int32, Int32, Int32, Int32, const HostContainer&) {
  if (!bitmap) return;
  DrawBitmap(bitmap.get(), 0, 0, GetWidth(), GetHeight(), 0, 0, kBannerSourceWidth,
             kBannerSourceHeight, kBitmapDrawMode);
}

AboutBanner::AboutBanner() : bitmap(BaseBitmap::Alloc()) {}

void AboutBanner::OnDraw(Int32, Int32, Int32, Int32, const HostContainer&) {
  if (!bitmap) return;
  // The whole bitmap is the source here, so a picture of any size is scaled to the area.
  DrawBitmap(bitmap.get(), 0, 0, GetWidth(), GetHeight(), 0, 0, bitmap->GetBw(), bitmap->GetBh(),
             kBitmapDrawMode);
}

bool CommentField::OnInit() {
  text = String();
  return true;
}

void CommentField::OnDraw(Int32, Int32, Int32, Int32, const HostContainer&) {
  const Int32 width = GetWidth();
  const Int32 height = GetHeight();
  if (text.IsEmpty()) {
    DrawSetPen(kColorBackground);
    DrawRectangle(0, 0, width, height);
    return;
  }
  const Int32 lineHeight = DrawGetFontHeight();
  DrawSetPen(kColorBackground);
  DrawRectangle(0, 0, width, height);
  DrawSetTextCol(kColorText, kColorBackground);
  if (height <= 0) return;

  // Each line grows one character at a time until it no longer fits; it then breaks after the
  // last space it holds, or before the character that overflowed when it holds none.
  const Int32 length = text.GetLength();
  Int32 start = 0;
  Int32 y = 0;
  while (start < length) {
    for (Int32 count = 1;; ++count) {
      const String piece = text.SubStr(start, count);
      if (DrawGetTextWidth(piece) > width) {
        Int32 space = -1;
        // For example, if the piece "ab cd" is the first to overflow, its last space is at 2, so
        // "ab " is drawn and the next line starts at "cd". With no space, the count-1 characters
        // that fit are drawn.
        const Int32 taken = piece.FindLast(" ", &space) ? space + 1 : count - 1;
        DrawText(piece.Left(taken), 0, y, kTextFlags);
        start += taken;
        break;
      }
      if (start + count >= length) {
        DrawText(piece, 0, y, kTextFlags);
        start = length;
        break;
      }
    }
    y += lineHeight;
    // A line that would start at or below the area's bottom is not drawn.
    if (y >= height) break;
  }
}

bool SunColorField::OnInit() {
  color = InterfaceColor(kColorBackground);
  return true;
}

void SunColorField::OnDraw(Int32, Int32, Int32, Int32, const HostContainer&) {
  DrawSetPen(color);
  DrawRectangle(0, 0, GetWidth(), GetHeight());
}

}  // namespace lumivane
