/*
 * Provides the headless user area, where every drawing call both appends a `DrawOp` to `ops_` and
 * paints into the owned bitmap `picture_`, so drawings can be checked as a list of calls or as
 * pixels. `HostResize` makes the bitmap at the area's size, and `HostBind` ties the area to a
 * dialog; `Redraw` paints only while bound. Colour ids resolve through a fixed table. Text is
 * painted as one block per visible character in fixed-width cells.
 */
#include "host/userarea.h"

#include <algorithm>
#include <cmath>

#include "host/dialog.h"

namespace host {
namespace {

struct InterfaceColor {
  Int32 id;
  BaseBitmap::Pixel rgb;
};

// The headless host's interface colours: a dark theme, fixed so that drawings compare.
constexpr InterfaceColor kInterfaceColors[] = {
    {kColorBackground, {61, 61, 61}},
    {kColorText, {214, 214, 214}},
};

// An id missing from the table comes back as black, since `GetColorRGB` zeroes the components.
BaseBitmap::Pixel ColorOf(Int32 colorId) {
  Int32 r = 0, g = 0, b = 0;
  GetColorRGB(colorId, r, g, b);
  return {static_cast<unsigned char>(r), static_cast<unsigned char>(g),
          static_cast<unsigned char>(b)};
}

unsigned char Component(Float value) {
  // Clamps to 0..1 before scaling, so -0.2 gives 0 and 0.5 gives lround(127.5) = 128.
  return static_cast<unsigned char>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
}

// The block glyph that stands in for every visible character: a box inside the cell.
constexpr Int32 kGlyphLeft = 1;
// All bounds are inclusive as `Paint` takes them, so column 0 and the last column of each cell
// stay background.
constexpr Int32 kGlyphRight = kFontCharWidth - 2;
constexpr Int32 kGlyphTop = 3;
constexpr Int32 kGlyphBottom = kFontHeight - 3;

}  // namespace

// Linear search of the table. An unknown id returns false with r, g and b set to 0.
bool GetColorRGB(Int32 colorId, Int32& r, Int32& g, Int32& b) {
  for (const InterfaceColor& color : kInterfaceColors) {
    if (color.id == colorId) {
      r = color.rgb.r;
      g = color.rgb.g;
      b = color.rgb.b;
      return true;
    }
  }
  r = g = b = 0;
  return false;
}

GeUserArea::GeUserArea() = default;

GeUserArea::~GeUserArea() {
  // Unbinds from the dialog that holds this area, if any.
  if (dialog_ != nullptr) dialog_->DetachUserArea(*this);
}

bool GeUserArea::GetMinSize(Int32&, Int32&) {
  // Default hooks for a plug-in's area to override. Only `CoreMessage` reports true by default.
  return false;
}
void GeUserArea::Sized(Int32, Int32) {}
void GeUserArea::Draw(Int32, Int32, Int32, Int32) {}
void GeUserArea::OnDraw(Int32 x1, Int32 y1, Int32 x2, Int32 y2, const HostContainer&) {
  Draw(x1, y1, x2, y2);
}
bool GeUserArea::InputEvent(const HostContainer&) {
  return false;
}
bool GeUserArea::CoreMessage(Int32, const HostContainer&) {
  return true;
}
bool GeUserArea::Timer(const HostContainer&) {
  return false;
}
Int32 GeUserArea::Message(const HostContainer&, HostContainer&) {
  return 0;
}

void GeUserArea::Redraw() {
  if (dialog_ == nullptr) return;
  // Only the latest paint's calls stay in `ops_`. `picture_` is not cleared, so pixels this paint
  // leaves alone keep their earlier colours.
  ops_.clear();
  ++paints_;
  OnDraw(0, 0, width_, height_, HostContainer());
}

void GeUserArea::DrawSetPen(Int32 colorId) {
  // The colour is resolved when the pen is set, and the op records both the id and the RGB.
  pen_ = ColorOf(colorId);
  DrawOp op;
  op.kind = DrawOp::Kind::kPen;
  op.color = pen_;
  op.colorId = colorId;
  ops_.push_back(op);
}

void GeUserArea::DrawSetPen(const Vector& color) {
  pen_ = {Component(color.x), Component(color.y), Component(color.z)};
  DrawOp op;
  op.kind = DrawOp::Kind::kPen;
  op.color = pen_;
  // `colorId` keeps its default here, since this pen has no interface colour.
  ops_.push_back(op);
}

void GeUserArea::DrawRectangle(Int32 x1, Int32 y1, Int32 x2, Int32 y2) {
  DrawOp op;
  op.kind = DrawOp::Kind::kRectangle;
  op.x1 = x1, op.y1 = y1, op.x2 = x2, op.y2 = y2;
  op.color = pen_;
  ops_.push_back(op);
  // Corners are inclusive, and `Paint` clips them to the bitmap.
  Paint(x1, y1, x2, y2, pen_);
}

void GeUserArea::DrawSetTextCol(Int32 foregroundId, Int32 backgroundId) {
  // Only the ids are stored. `DrawText` resolves them each time it draws.
  textForeground_ = foregroundId;
  textBackground_ = backgroundId;
  DrawOp op;
  op.kind = DrawOp::Kind::kTextColors;
  op.color = ColorOf(foregroundId);
  op.colorId = foregroundId;
  op.backgroundId = backgroundId;
  ops_.push_back(op);
}

Int32 GeUserArea::DrawGetTextWidth(const String& text) const {
  // Fixed-width: five characters are 5 * `kFontCharWidth` pixels.
  return text.GetLength() * kFontCharWidth;
}

void GeUserArea::DrawText(const String& text, Int32 x, Int32 y, Int32 flags) {
  DrawOp op;
  op.kind = DrawOp::Kind::kText;
  op.x1 = x, op.y1 = y;
  op.text = text;
  op.flags = flags;
  // `flags` is recorded in the op only; the painting below starts every cell at `x`, `y`.
  ops_.push_back(op);
  const BaseBitmap::Pixel foreground = ColorOf(textForeground_);
  const BaseBitmap::Pixel background = ColorOf(textBackground_);
  for (Int32 i = 0; i < text.GetLength(); ++i) {
    const Int32 left = x + i * kFontCharWidth;
    // Every cell gets the background, spaces included, and non-spaces then get the glyph box.
    Paint(left, y, left + kFontCharWidth - 1, y + kFontHeight - 1, background);
    if (text[i] != U' ') {
      Paint(left + kGlyphLeft, y + kGlyphTop, left + kGlyphRight, y + kGlyphBottom, foreground);
    }
  }
}

void GeUserArea::DrawBitmap(const BaseBitmap* bitmap, Int32 wx, Int32 wy, Int32 ww, Int32 wh,
                            Int32 x, Int32 y, Int32 w, Int32 h, Int32 mode) {
  DrawOp op;
  op.kind = DrawOp::Kind::kBitmap;
  op.x1 = wx, op.y1 = wy, op.x2 = ww, op.y2 = wh;
  op.sx = x, op.sy = y, op.sw = w, op.sh = h;
  op.flags = mode;
  if (bitmap != nullptr) op.source = bitmap->GetSourcePath();
  // The op is recorded even when nothing can be painted, so a null bitmap or empty size still
  // shows in `ops_`.
  ops_.push_back(op);
  if (bitmap == nullptr || picture_ == nullptr || ww <= 0 || wh <= 0 || w <= 0 || h <= 0) return;
  // Nearest source pixel for each destination pixel.
  for (Int32 dy = std::max(0, wy); dy < std::min(height_, wy + wh); ++dy) {
    // The `Int64` product keeps large offsets from overflowing. With `wh` 4 and `h` 2, rows 0 to 3
    // read source rows 0, 0, 1 and 1.
    const Int32 srcY = y + static_cast<Int32>(static_cast<Int64>(dy - wy) * h / wh);
    if (srcY < 0 || srcY >= bitmap->GetBh()) continue;
    for (Int32 dx = std::max(0, wx); dx < std::min(width_, wx + ww); ++dx) {
      const Int32 srcX = x + static_cast<Int32>(static_cast<Int64>(dx - wx) * w / ww);
      if (srcX < 0 || srcX >= bitmap->GetBw()) continue;
      picture_->SetPixel(dx, dy, bitmap->GetPixel(srcX, srcY));
    }
  }
}

void GeUserArea::HostResize(Int32 width, Int32 height) {
  // Negative sizes count as 0. Rebuilding the bitmap drops everything drawn before.
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  picture_.reset();
  // At zero width or height there is no bitmap, so `Paint` and `DrawBitmap` paint nothing.
  if (width_ > 0 && height_ > 0) {
    picture_ = std::make_unique<BaseBitmap>();
    picture_->Init(width_, height_);
  }
  Sized(width_, height_);
}

void GeUserArea::HostBind(GeDialog* dialog, Int32 id, Int32 flags) {
  dialog_ = dialog;
  // Unbinding with a null dialog also zeroes the id and flags.
  id_ = dialog == nullptr ? 0 : id;
  flags_ = dialog == nullptr ? 0 : flags;
}

void GeUserArea::Paint(Int32 x1, Int32 y1, Int32 x2, Int32 y2, BaseBitmap::Pixel color) {
  if (picture_ == nullptr) return;
  // Inclusive rectangle clipped to the bitmap. With `x1 > x2` the loop paints nothing.
  for (Int32 py = std::max(0, y1); py <= std::min(height_ - 1, y2); ++py) {
    for (Int32 px = std::max(0, x1); px <= std::min(width_ - 1, x2); ++px) {
      picture_->SetPixel(px, py, color);
    }
  }
}

}  // namespace host
