// User areas: drawing regions that a plug-in places into a dialog gadget. The host calls
// OnInit when an area is attached and OnDraw whenever it has to be painted. The headless host
// paints into an in-memory picture the size of the area and keeps a log of the draw calls of
// the last paint, so that a test can read both; the picture can be saved as a PNG file.
#pragma once

#include <memory>
#include <vector>

#include "host/bitmap.h"
#include "host/container.h"

namespace host {

class GeDialog;

/// User-area flags passed when attaching.
constexpr Int32 kUserAreaFlagsNone = 0;
constexpr Int32 kUserAreaFlagsCoreMessage = 4;

/// Interface colours of the host's fixed table.
constexpr Int32 kColorBackground = 1000;
constexpr Int32 kColorText = 1003;

/// The interface colour `colorId` as red, green and blue in 0..255; false (and black) for an
/// id that the table does not hold.
bool GetColorRGB(Int32 colorId, Int32& r, Int32& g, Int32& b);

/// The fixed font metric: every character is this wide, every line this high, in pixels.
constexpr Int32 kFontCharWidth = 7;
constexpr Int32 kFontHeight = 14;

/// One draw call, as the log records it.
struct DrawOp {
  enum class Kind { kPen, kRectangle, kTextColors, kText, kBitmap };
  Kind kind = Kind::kPen;
  /// kPen: the pen's colour as 0..255 components; kTextColors: the foreground's.
  BaseBitmap::Pixel color;
  /// kPen from an interface colour: its id, else 0. kTextColors: foreground and background ids.
  Int32 colorId = 0;
  Int32 backgroundId = 0;
  /// kRectangle: x1, y1, x2, y2. kText: x, y in x1, y1. kBitmap: destination x, y, width,
  /// height in x1, y1, x2, y2 and source x, y, width, height in sx, sy, sw, sh.
  Int32 x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  Int32 sx = 0, sy = 0, sw = 0, sh = 0;
  /// kText: the text and its flags; kBitmap: the draw mode in flags and the bitmap's file.
  String text;
  Int32 flags = 0;
  HostFilename source;
};

class GeUserArea {
 public:
  GeUserArea();
  virtual ~GeUserArea();
  GeUserArea(const GeUserArea&) = delete;
  GeUserArea& operator=(const GeUserArea&) = delete;

  // What the host calls; the defaults do nothing and answer true where an answer is asked.
  virtual bool OnInit() { return true; }
  virtual bool InitValues() { return true; }
  /// The size the area asks for; false keeps the layout's size.
  virtual bool GetMinSize(Int32& width, Int32& height);
  virtual void Sized(Int32 width, Int32 height);
  virtual void Draw(Int32 x1, Int32 y1, Int32 x2, Int32 y2);
  /// Paints the region; the default runs Draw.
  virtual void OnDraw(Int32 x1, Int32 y1, Int32 x2, Int32 y2, const HostContainer& message);
  virtual bool InputEvent(const HostContainer& message);
  virtual bool CoreMessage(Int32 id, const HostContainer& message);
  virtual bool Timer(const HostContainer& message);
  virtual Int32 Message(const HostContainer& message, HostContainer& result);

  // What the area may call.
  Int32 GetWidth() const { return width_; }
  Int32 GetHeight() const { return height_; }
  /// Asks the host to paint the whole area; the headless host paints at once. Nothing
  /// happens while the area is not attached.
  void Redraw();
  void DrawSetPen(Int32 colorId);
  /// A pen of a colour with components 0..1 (values outside are clamped when painting).
  void DrawSetPen(const Vector& color);
  /// Fills the rectangle from (x1, y1) to (x2, y2), both corners included, with the pen.
  void DrawRectangle(Int32 x1, Int32 y1, Int32 x2, Int32 y2);
  void DrawSetTextCol(Int32 foregroundId, Int32 backgroundId);
  Int32 DrawGetTextWidth(const String& text) const;
  Int32 DrawGetFontHeight() const { return kFontHeight; }
  /// Draws `text` with its top left corner at (x, y).
  void DrawText(const String& text, Int32 x, Int32 y, Int32 flags = 0);
  /// Draws the part (x, y, w, h) of `bitmap` scaled into the area's rectangle (wx, wy, ww, wh).
  /// Source pixels outside the bitmap paint nothing.
  void DrawBitmap(const BaseBitmap* bitmap, Int32 wx, Int32 wy, Int32 ww, Int32 wh, Int32 x,
                  Int32 y, Int32 w, Int32 h, Int32 mode);

  // Host side.
  GeDialog* GetDialog() const { return dialog_; }
  Int32 GetId() const { return id_; }
  Int32 GetFlags() const { return flags_; }
  /// Changes the area's size in pixels (the picture starts black again) and tells the area.
  void HostResize(Int32 width, Int32 height);
  /// The draw calls of the last paint, in order.
  const std::vector<DrawOp>& DrawOps() const { return ops_; }
  /// How often the host has painted the area.
  Int32 PaintCount() const { return paints_; }
  /// What the area shows now; null while it has no size.
  const BaseBitmap* Picture() const { return picture_.get(); }
  /// Binds the area to gadget `id` of `dialog` (null: unbinds). Used by GeDialog.
  void HostBind(GeDialog* dialog, Int32 id, Int32 flags);

 private:
  void Paint(Int32 x1, Int32 y1, Int32 x2, Int32 y2, BaseBitmap::Pixel color);

  GeDialog* dialog_ = nullptr;
  Int32 id_ = 0;
  Int32 flags_ = 0;
  Int32 width_ = 0;
  Int32 height_ = 0;
  BaseBitmap::Pixel pen_;
  Int32 textForeground_ = kColorText;
  Int32 textBackground_ = kColorBackground;
  std::unique_ptr<BaseBitmap> picture_;
  std::vector<DrawOp> ops_;
  Int32 paints_ = 0;
};

}  // namespace host
