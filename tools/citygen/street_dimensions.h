// The streets' dimensions, which the description's checks and the scene files share.
#pragma once

namespace citygen {

// Street dimensions, in metres.
constexpr double kRoadHalfWidth = 5;  // two lanes of 5 m; traffic keeps right
constexpr double kLaneCentre = 2.5;   // a lane's centre off the road's centre line
constexpr double kSidewalkWidth = 3;
constexpr double kCorner = kRoadHalfWidth + kSidewalkWidth;  // a junction's half width, to the block
constexpr double kPieceLength = 25;                          // roads and outer sidewalks are laid in pieces this long
constexpr double kPaintY = 0.03;                             // painted lines, just above the asphalt
constexpr double kStopLineBack = 7.5;                        // a stop line's distance before the junction's centre

}  // namespace citygen
