// Painting the interface and routing the pointer through it.
#include "platform/window/ui_painter.h"

#include <imgui.h>

#include <algorithm>
#include <iostream>

#include "platform/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/window/ad_overlay.h"
#include "platform/window/font_lookup.h"
#include "platform/window/gl_api.h"
#include "platform/window/gl_renderer.h"
#include "platform/window/paint_context.h"

namespace ll {

namespace {

// The interface font, rasterised large once and scaled down: touch-sized text stays crisp.
constexpr const char* kFontFamily = "DejaVu Sans";
constexpr const char* kFontPackage = "fonts-dejavu-core";  // the Debian package that brings it
constexpr float kFontPixels = 48;
// Latin text, and the full and empty stars that ratings are drawn with.
constexpr ImWchar kGlyphRanges[] = {0x0020, 0x00FF, 0x2605, 0x2606, 0};
constexpr float kPanelRounding = 10;
constexpr float kHoverLighten = 0.12f;
constexpr float kSelectedFrameWidth = 4;
const Color kSelectedFrame(1.0f, 0.72f, 0.2f, 1);
const Color kSliderTrack(0.05f, 0.05f, 0.08f, 0.8f), kSliderFill(0.95f, 0.6f, 0.15f, 1),
    kFrameColor(0.05f, 0.05f, 0.05f, 1);

// A muted button: its colour drained towards a dim grey and its text faded, so it reads as out
// of reach at a glance while it keeps its place.
const Color kMutedFill(0.22f, 0.22f, 0.24f, 1);
constexpr float kMutedShare = 0.7f;
const Color kMutedText(0.72f, 0.72f, 0.74f, 1);

Color Muted(Color c) {
  return Color(c.r + (kMutedFill.r - c.r) * kMutedShare, c.g + (kMutedFill.g - c.g) * kMutedShare,
               c.b + (kMutedFill.b - c.b) * kMutedShare, c.a);
}

Color Lighten(Color c, float by) {
  return Color(std::min(c.r + by, 1.0f), std::min(c.g + by, 1.0f), std::min(c.b + by, 1.0f), c.a);
}

// A camera's picture at `r`, covering what lies beneath it: drawn without blending (a see-through
// thing in it leaves its alpha below 1), so the screen picture need not be put there. Render
// targets keep their first row at the bottom.
void AddCoveringPicture(ImDrawList* list, unsigned id, const UiRect& r, ImU32 tint = IM_COL32_WHITE) {
  list->AddCallback([](const ImDrawList*, const ImDrawCmd*) { glDisable(GL_BLEND); }, nullptr);
  list->AddImage(ImTextureID(intptr_t(id)), ImVec2(r.x, r.y), ImVec2(r.x + r.width, r.y + r.height), ImVec2(0, 1),
                 ImVec2(1, 0), tint);
  list->AddCallback(ImDrawCallback_ResetRenderState, nullptr);
}

// Opaque boxes smaller than this (in window points each way) are not worth a box of their own in
// the present's cut-outs.
constexpr float kSmallestCover = 100;

float SliderValueAt(const UiElement& u, const UiRect& r, Vec2 pointer) {
  float along = r.width > 0 ? std::clamp((pointer.x - r.x) / r.width, 0.0f, 1.0f) : 0.0f;
  return u.minValue + along * (u.maxValue - u.minValue);
}

}  // namespace

void InterfacePainter::LoadFont() {
  ImGuiIO& io = ImGui::GetIO();
  const std::string file = FindFontFile(kFontFamily, true);
  if (!file.empty() && (font_ = io.Fonts->AddFontFromFileTTF(file.c_str(), kFontPixels, nullptr, kGlyphRanges))) return;
  // Said to whoever started the game, not written in its log: the game plays on, its text in the
  // interface library's own font, scaled.
  std::cerr << "lifeline: the interface font " << kFontFamily << " is not installed (Debian package " << kFontPackage
            << "): the interface uses its built-in font\n";
  font_ = io.Fonts->AddFontDefault();
}

void InterfacePainter::CoverWith(const UiRect& rect, float rounding) {
  // Within the rounded corners' reach on one side or the other, the fill covers all.
  if (rect.width - 2 * rounding < kSmallestCover || rect.height - 2 * rounding < kSmallestCover) return;
  opaque_.push_back({rect.x + rounding, rect.y, rect.width - 2 * rounding, rect.height});
  if (rounding > 0) opaque_.push_back({rect.x, rect.y + rounding, rect.width, rect.height - 2 * rounding});
}

bool InterfacePainter::DrawElement(const PaintContext& p, Engine& engine, GlRenderer& renderer,
                                   const PlacedElement& element, bool hot) {
  const UiElement& ui = *element.object->ui;
  const UiRect& rect = element.rect;
  switch (ui.kind) {
    case UiKind::Panel:
      FillRect(p, rect, ui.color, kPanelRounding * p.scale);
      if (ui.color.a >= 1) CoverWith(rect, kPanelRounding * p.scale);
      break;
    case UiKind::Button: {
      const Color base = ui.muted ? Muted(ui.color) : ui.color;
      const Color fill = hot ? Lighten(base, kHoverLighten) : base;
      FillRect(p, rect, fill, kPanelRounding * p.scale);
      if (fill.a >= 1) CoverWith(rect, kPanelRounding * p.scale);
      // The value in force: a bright frame a player sees at a glance.
      if (ui.selected)
        p.list->AddRect(ImVec2(rect.x, rect.y), ImVec2(rect.x + rect.width, rect.y + rect.height),
                        ToImColor(kSelectedFrame), kPanelRounding * p.scale, 0,
                        std::max(2.0f, kSelectedFrameWidth * p.scale));
      DrawTextCentred(p, rect, ui.text, ui.fontSize, ui.muted ? kMutedText : ui.textColor, &fill);
      break;
    }
    case UiKind::Text:
      if (ui.angle != 0)
        DrawTurnedTextCentred(p, rect, ui.text, ui.fontSize, ui.textColor, ui.angle);
      else
        DrawTextCentred(p, rect, ui.text, ui.fontSize, ui.textColor);
      break;
    case UiKind::Slider: {
      float range = ui.maxValue - ui.minValue;
      float filled = range != 0 ? std::clamp((ui.value - ui.minValue) / range, 0.0f, 1.0f) : 0.0f;
      FillRect(p, rect, kSliderTrack, rect.height / 2);
      FillRect(p, {rect.x, rect.y, rect.width * filled, rect.height}, kSliderFill, rect.height / 2);
      if (!ui.text.empty()) DrawTextCentred(p, rect, ui.text, ui.fontSize, ui.textColor);
      break;
    }
    case UiKind::Image: {
      // A texture of the scene's, else the picture a camera draws under that name (the city map),
      // which covers what lies beneath it unless its tint lets that through.
      Texture* tex = engine.assets().FindTexture(ui.image);
      const unsigned id = tex ? renderer.TextureFor(tex) : renderer.PictureTexture(ui.image);
      const bool picture = !tex && id;
      if (picture && ui.color.a >= 1) {
        AddCoveringPicture(p.list, id, rect, ToImColor(ui.color));
        CoverWith(rect, 0);
      } else if (id) {
        p.list->AddImage(ImTextureID(intptr_t(id)), ImVec2(rect.x, rect.y),
                         ImVec2(rect.x + rect.width, rect.y + rect.height), ImVec2(0, 1), ImVec2(1, 0),
                         ToImColor(ui.color));
      } else {
        FillRect(p, rect, ui.color);
      }
      DrawTextCentred(p, rect, ui.text, ui.fontSize, ui.textColor);
      return picture;
    }
  }
  return false;
}

void InterfacePainter::DrawPictures(const PaintContext& p, GlRenderer& renderer,
                                    const std::vector<PlacedElement>& placed) {
  auto picture = [&](const char* name, uint64_t key, Vec2 anchor, Vec2 offset, Vec2 size) {
    unsigned id = renderer.PictureTexture(name);
    if (!id) return;
    UiRect r = AnchoredRect(p, anchor, offset, size);
    if (UnderASheet(placed, r)) return;  // a sheet covers it
    // A camera redraws it: a piece drawn afresh every frame.
    ImDrawList* list = pieces_.Start(key, true);
    // The frame is a ring around the picture, not a fill beneath it: its pixels are drawn once.
    float frame = kPictureFrame * p.scale, half = frame / 2;
    list->AddRect(ImVec2(r.x - half, r.y - half), ImVec2(r.x + r.width + half, r.y + r.height + half),
                  ToImColor(kFrameColor), 1.5f * frame, 0, frame);
    AddCoveringPicture(list, id, r);
    opaque_.push_back(r);
  };
  picture("mirror", InterfacePieces::kMirrorKey, {0.5f, 0}, kMirrorOffset, kMirrorSize);
  picture("minimap", InterfacePieces::kMinimapKey, {0, 0.5f}, kMinimapOffset, kMinimapSize);
}

void InterfacePainter::DrawElements(const PaintContext& p, Engine& engine, GlRenderer& renderer,
                                    const std::vector<PlacedElement>& placed, const PlacedElement* hit) {
  // What a sheet covers is left out, but for the plain panels that dim what lies behind.
  drawnTexts_.clear();
  const std::vector<bool> covered = CoveredBySheets(placed);
  for (size_t i = 0; i < placed.size(); ++i) {
    const PlacedElement& e = placed[i];
    if (covered[i] && e.object->ui->kind != UiKind::Panel) continue;
    PaintContext piece = p;
    piece.list = pieces_.Start(uint64_t(uintptr_t(e.object)));
    if (DrawElement(piece, engine, renderer, e, hit && hit->object == e.object)) pieces_.SetLive();
    if (e.object->ui->kind != UiKind::Panel && !e.object->ui->text.empty())
      drawnTexts_.push_back({ObjectRef(e.object->shared_from_this()), e.rect, e.object->ui->text});
  }
  // Labels keep the rectangle, size and colour their component gives them; the outline lets the
  // frame-time display read over a bright sky and a dark street alike.
  uint64_t key = InterfacePieces::kFirstLabelKey;
  for (const auto& label : engine.gui().labels()) {
    PaintContext piece = p;
    piece.list = pieces_.Start(key++);
    DrawOutlinedText(piece, ImVec2(label.rect.x, label.rect.y), label.text, float(label.fontSize), label.color);
  }
}

void InterfacePainter::ActOnPointer(Engine& engine, const SdlInput& input, const std::vector<PlacedElement>& placed,
                                    const PlacedElement* hit) {
  // Buttons act on release over the button they went down on, as touch screens do; sliders follow
  // the pointer while it stays down.
  const bool down = input.pointerDown();
  if (input.pointerPressed())
    pressed_ = hit && hit->object->ui->kind != UiKind::Panel ? ObjectRef(hit->object->shared_from_this()) : ObjectRef();
  GameObject* held = pressed_.get();
  if (held && held->ui && held->activeInHierarchy()) {
    auto it = std::find_if(placed.begin(), placed.end(), [&](const PlacedElement& e) { return e.object == held; });
    if (held->ui->kind == UiKind::Slider && down && it != placed.end()) {
      float v = SliderValueAt(*held->ui, it->rect, input.pointer());
      if (v != held->ui->value) engine.SetSlider(*held, v);
    } else if (held->ui->kind == UiKind::Button && input.pointerReleased() && hit && hit->object == held) {
      if (onClick) onClick();
      engine.PressButton(*held);
    }
  }
  if (!down) pressed_ = ObjectRef();
}

InterfacePainter::Result InterfacePainter::Draw(Engine& engine, GlRenderer& renderer, const SdlInput& input,
                                                Vec2 windowSize) {
  Result result;
  PaintContext p;
  p.font = font_ ? font_ : ImGui::GetFont();
  p.scale = UiScale(windowSize);
  p.window = windowSize;
  engine.gui().screenSize = windowSize;
  const Vec2 pointer = input.pointer();

  Scene* scene = engine.scene();
  std::vector<PlacedElement> placed;
  if (scene) placed = LayOutInterface(*scene, windowSize);

  // The stand-in ad screen of a simulated provider; a real network draws its own.
  AdsSimulation* ads = engine.adsSimulation();
  bool adShowing = ads && ads->CurrentShow().has_value();
  const PlacedElement* hit = adShowing ? nullptr : HitTest(placed, pointer);
  pieces_.BeginFrame(ImGui::GetIO().DisplaySize);
  opaque_.clear();
  DrawPictures(p, renderer, placed);
  // The driving controls lie beneath the interface: a panel opened over them (the options) hides
  // them, and a finger on an element is the element's, not the control's.
  bool onControl = false;
  if (adShowing) {
    onScreen_ = OnScreenOutput{};
  } else {
    std::vector<Touch> touches;
    for (const Touch& t : input.touches())
      if (!HitTest(placed, t.position)) touches.push_back(t);
    PaintContext controls = p;
    controls.list = pieces_.Start(InterfacePieces::kControlsKey);
    onControl = controls_.Draw(controls, engine, touches, pointer, onScreen_);
  }
  DrawElements(p, engine, renderer, placed, hit);
  pieces_.Finish(ImGui::GetIO().DisplayFramebufferScale);
  if (!adShowing) ActOnPointer(engine, input, placed, hit);

  AdOverlayInput adInput{pointer, input.pointerReleased()};
  PaintContext front = p;
  front.list = ImGui::GetForegroundDrawList();
  result.adCovers = ads && DrawAdOverlay(front, *ads, adInput);
  result.pointerTaken =
      result.adCovers || hit != nullptr || pressed_.get() != nullptr || onControl || ImGui::GetIO().WantCaptureMouse;
  return result;
}

}  // namespace ll
