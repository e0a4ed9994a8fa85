#pragma once
// The show's paintings. Each character picture is painted twice where it carries a figure:
// once bare, as the character picture itself shows it, and once with the figure, from which
// the sections take their part.
#include "assets/gen/showart_canvas.h"

namespace tarnex::gen::art {

struct Painting {
  Canvas bare;  // the character picture as it shows alone
  Canvas with;  // the same with the figure that its sections carry
};
// The knight on a hill at sunset, right hand low at the lower right; with the sword standing
// up from that hand to the picture's top edge.
Painting paintPirel();
// The hooded sorcerer on a cliff at night, staff raised at the upper right; with the bolt that
// leaves the staff's crystal and climbs leftward to the picture's top edge.
Painting paintOskir();
// The little dragon flying over the clouds by moonlight.
Canvas paintGrell();
// The program's icon: a sword crossed with a bolt on a round night-sky badge. Alpha 0 marks
// the pixels outside the badge.
Canvas paintIcon(std::vector<double>* alpha);

// Colour ramps and shading shared by the paintings.
struct Stop {
  double at;
  C colour;
};
C ramp(const std::vector<Stop>& stops, double t);
// A stroke of varying radius along a quadratic curve from p0 through control p1 to p2.
Sdf curveStroke(double x0, double y0, double x1, double y1, double x2, double y2, double r0, double r2,
                int segments);

}  // namespace tarnex::gen::art
