#include "platform/runtime/picture_box.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/base/automation_error.h"
#include "platform/runtime/client_area.h"
#include "platform/runtime/resolve_color.h"
#include "platform/user/user.h"

namespace sf::runtime {

namespace {

// The window for a size in twips; 7 when the window cannot be made (a
// side beyond what USER allows).
HWND NewBoxWindow(HWND parent, float widthTwips, float heightTwips) {
  const int32_t w = TwipsToPixels(widthTwips);
  const int32_t h = TwipsToPixels(heightTwips);
  if (w < 0 || h < 0) throw AutomationError(kErrInvalidPropertyValue);
  const HWND hwnd = CreateWindowEx(parent, 0, 0, w, h);
  if (!hwnd) throw AutomationError(kErrOutOfMemory);
  return hwnd;
}

int32_t CheckedPixels(float twips) {
  const int32_t pixels = TwipsToPixels(twips);
  if (pixels < 0) throw AutomationError(kErrInvalidPropertyValue);
  return pixels;
}

}  // namespace

PictureBox::PictureBox(HWND parent, float widthTwips, float heightTwips)
    : window_(NewBoxWindow(parent, widthTwips, heightTwips)), font_(MakeRef<FontObject>()) {
  const HDC dc = hDC();
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ResolveColor(foreColor_));
  // FillStyle transparent, the picture box's default: a rectangle or an
  // ellipse drawn on hDC is an outline only, not filled with the DC's
  // default white brush.
  SelectObject(dc, GetStockObject(NULL_BRUSH));
  fontCookie_ = font_->AddObserver([this](std::string_view) { SelectFont(); });
  SelectFont();
  Cls();
}

PictureBox::~PictureBox() {
  font_->RemoveObserver(fontCookie_);
  // The font object frees its GDI font when it goes, which it can only do
  // once no DC has it selected.
  if (originalFont_) SelectObject(hDC(), originalFont_);
}

HDC PictureBox::hDC() const { return GetDC(window_.get()); }

int32_t PictureBox::PixelWidth() const { return ClientWidth(window_.get()); }

int32_t PictureBox::PixelHeight() const { return ClientHeight(window_.get()); }

// ---------------------------------------------------------------------------
// Colours and font
// ---------------------------------------------------------------------------

void PictureBox::put_BackColor(OleColor color) {
  ResolveColor(color);  // a colour that does not resolve is refused unstored
  backColor_ = color;
  Cls();
}

void PictureBox::put_ForeColor(OleColor color) {
  const Rgb rgb = ResolveColor(color);
  foreColor_ = color;
  SetTextColor(hDC(), rgb);
}

void PictureBox::SelectFont() {
  const HGDIOBJ previous = SelectObject(hDC(), font_->Realize());
  if (!originalFont_) originalFont_ = previous;
}

void PictureBox::putref_Font(Ref<FontObject> font) {
  if (!font) throw AutomationError(kErrInvalidPropertyValue);
  // The old object is kept until the new font is selected in its place, so
  // that it can free its GDI font when it goes.
  const Ref<FontObject> old = std::exchange(font_, std::move(font));
  old->RemoveObserver(fontCookie_);
  fontCookie_ = font_->AddObserver([this](std::string_view) { SelectFont(); });
  SelectFont();
}

// ---------------------------------------------------------------------------
// Pictures
// ---------------------------------------------------------------------------

void PictureBox::putref_Picture(Ref<Picture> picture) {
  picture_ = std::move(picture);
  Cls();
}

// A snapshot of the image.
Ref<Picture> PictureBox::get_Image() const {
  if (!GetWindowImage(window_.get())) return LoadPicture();
  OwnedBitmap copy(CopyWindowImage(window_.get()));
  if (!copy) throw AutomationError(kErrOutOfMemory);
  Ref<Picture> snapshot = CreatePictureFromBitmap(copy.get(), true);
  copy.release();
  return snapshot;
}

void PictureBox::FillImage(const Rect& area) {
  if (area.IsEmpty()) return;
  const OwnedBrush brush(CreateSolidBrush(ResolveColor(backColor_)));
  FillRect(hDC(), &area, brush.get());
}

void PictureBox::DrawPicture() {
  if (!picture_) return;
  const HDC dc = hDC();
  if (const HICON icon = picture_->Icon()) {
    DrawIcon(dc, 0, 0, icon);
    return;
  }
  const HBITMAP bitmap = picture_->Bitmap();
  if (!bitmap) return;  // an empty picture or a metafile: nothing to draw
  const MemoryCanvas source(bitmap);
  if (!source.ok()) return;
  // A monochrome picture shows black and white, whatever ForeColor is.
  const COLORREF text = SetTextColor(dc, Rgb{0x000000});
  const COLORREF back = SetBkColor(dc, Rgb{0xFFFFFF});
  BitBlt(dc, 0, 0, picture_->PixelWidth(), picture_->PixelHeight(), source.dc(), 0, 0, SRCCOPY);
  SetBkColor(dc, back);
  SetTextColor(dc, text);
}

void PictureBox::Cls() {
  FillImage(Rect{0, 0, PixelWidth(), PixelHeight()});
  DrawPicture();
  currentX_ = 0;
  currentY_ = 0;
}

// ---------------------------------------------------------------------------
// Size and scale
// ---------------------------------------------------------------------------

void PictureBox::Resize(int32_t width, int32_t height) {
  const int32_t oldWidth = PixelWidth();
  const int32_t oldHeight = PixelHeight();
  if (!MoveWindow(window_.get(), 0, 0, width, height, 0)) throw AutomationError(kErrInvalidPropertyValue);
  // USER leaves the uncovered part white; a persistent box shows BackColor
  // there.
  FillImage(Rect{oldWidth, 0, width, height});
  FillImage(Rect{0, oldHeight, std::min(oldWidth, width), height});
}

void PictureBox::put_Width(float twips) { Resize(CheckedPixels(twips), PixelHeight()); }

void PictureBox::put_Height(float twips) { Resize(PixelWidth(), CheckedPixels(twips)); }

float PictureBox::ScaleX(float value, int fromMode, int toMode) const { return sf::ScaleX(value, fromMode, toMode); }

float PictureBox::ScaleY(float value, int fromMode, int toMode) const { return sf::ScaleY(value, fromMode, toMode); }

}  // namespace sf::runtime
