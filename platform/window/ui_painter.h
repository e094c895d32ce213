// The scene's interface drawn with Dear ImGui: panels, buttons, sliders, texts and images at their
// anchored places, the immediate-mode labels, the mirror and map pictures, the on-screen controls
// and the ad overlay; and the pointer's clicks and drags turned into button presses and slider
// changes. Input the interface takes does not reach the game.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/object_ref.h"
#include "platform/ui/ui_layout.h"
#include "platform/window/interface_pieces.h"
#include "platform/window/on_screen_controls.h"
#include "platform/window/sdl_input.h"

struct ImFont;

namespace ll {

class Engine;
class GlRenderer;

// Where the two camera pictures are shown, in reference pixels.
inline constexpr Vec2 kMirrorOffset{0, 130}, kMirrorSize{420, 131};  // top centre, below the banner
// The minimap: the left edge, below the pause button and above the left thumb's controls.
inline constexpr Vec2 kMinimapOffset{110, -95}, kMinimapSize{190, 190};
inline constexpr float kPictureFrame = 4;  // the dark frame around each picture

class InterfacePainter {
 public:
  // Loads the interface font into ImGui's atlas (before its first frame).
  void LoadFont();

  struct Result {
    bool pointerTaken = false;  // over an element, dragging one, or on a control
    bool adCovers = false;      // a full-screen ad holds all input
  };
  // Draws one frame of the interface into ImGui's background list and acts on the pointer.
  Result Draw(Engine& engine, GlRenderer& renderer, const SdlInput& input, Vec2 windowSize);
  // What the on-screen controls hold this frame.
  const OnScreenOutput& onScreen() const { return onScreen_; }
  // Called when a button is pressed through the interface (the click sound).
  std::function<void()> onClick;
  // The elements whose text the last frame drew, where.
  struct DrawnText {
    ObjectRef object;
    UiRect rect;
    std::string text;
  };
  const std::vector<DrawnText>& drawnTexts() const { return drawnTexts_; }
  // Where the last frame drew something nothing shows through (the camera pictures, opaque
  // panels and buttons that are not small).
  const std::vector<UiRect>& opaque() const { return opaque_; }
  // The last frame's interface, in pieces (the ad overlay apart: it is in the interface library's
  // own foreground list).
  const InterfacePieces& pieces() const { return pieces_; }

 private:
  // Draws one element; true when it shows a camera's picture (redrawn without its drawing changing).
  bool DrawElement(const struct PaintContext& p, Engine& engine, GlRenderer& renderer, const PlacedElement& element,
                   bool hot);
  // The box nothing shows through of an opaque fill at `rect` with corners of that rounding.
  void CoverWith(const UiRect& rect, float rounding);
  void DrawPictures(const struct PaintContext& p, GlRenderer& renderer, const std::vector<PlacedElement>& placed);
  // The elements a sheet leaves showing, then the immediate-mode labels.
  void DrawElements(const struct PaintContext& p, Engine& engine, GlRenderer& renderer,
                    const std::vector<PlacedElement>& placed, const PlacedElement* hit);
  // Presses the button or moves the slider the pointer acts on.
  void ActOnPointer(Engine& engine, const SdlInput& input, const std::vector<PlacedElement>& placed,
                    const PlacedElement* hit);

  ImFont* font_ = nullptr;
  ObjectRef pressed_;  // the button or slider the pointer went down on
  OnScreenControls controls_;
  OnScreenOutput onScreen_;
  std::vector<DrawnText> drawnTexts_;
  std::vector<UiRect> opaque_;
  InterfacePieces pieces_;
};

}  // namespace ll
