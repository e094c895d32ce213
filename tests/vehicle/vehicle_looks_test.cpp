// The vehicles as drawn against their hulls: what a traffic car or a wall meets is the hull, so a
// body drawn beyond it would seem to sink into whatever it touches. The wheels are drawn where the
// physics puts them, and are left out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "tests/vehicle/vehicle_scene_fixture.h"

namespace ll {
namespace {

constexpr float kDrawnBeyond = 0.07f;  // metres the drawing may stand out of the hull (lamps, grilles, trim)

class VehicleLooksTest : public VehicleSceneTest {};

TEST_F(VehicleLooksTest, EveryVehicleIsDrawnWithinItsHullsFootprint) {
  Load();
  for (int slot = 1; slot <= 6; ++slot) {
    VehicleController& vehicle = Spawn(slot, Vec3(float(slot) * 10, 0.1f, 0));
    const GameObject& root = *vehicle.gameObject();
    const Vec3 half = vehicle.dynamics()->tuning().halfExtents;
    const Mat4 worldToVehicle = glm::inverse(root.LocalToWorld());
    const GameObject* wheels[] = {vehicle.wheelFL.get(), vehicle.wheelFR.get(), vehicle.wheelRL.get(),
                                  vehicle.wheelRR.get()};
    std::function<void(const GameObject&)> check = [&](const GameObject& o) {
      if (std::find(std::begin(wheels), std::end(wheels), &o) != std::end(wheels)) return;
      if (o.renderer && o.activeInHierarchy()) {
        const MeshRenderer& mesh = *o.renderer;
        const Mat4 toVehicle = worldToVehicle * o.LocalToWorld();
        float outX = 0, outZ = 0;
        for (float dx : {-0.5f, 0.5f})
          for (float dy : {-0.5f, 0.5f})
            for (float dz : {-0.5f, 0.5f}) {
              const Vec3 corner = mesh.offset + mesh.size * Vec3(dx, dy, dz);
              const Vec3 at = Vec3(toVehicle * Vec4(corner, 1));
              outX = std::max(outX, std::fabs(at.x) - half.x);
              outZ = std::max(outZ, std::fabs(at.z) - half.z);
            }
        EXPECT_LE(outX, kDrawnBeyond) << vehicle.dynamics()->tuning().name << ": " << o.Path() << " beside the hull by "
                                      << outX;
        EXPECT_LE(outZ, kDrawnBeyond) << vehicle.dynamics()->tuning().name << ": " << o.Path()
                                      << " before or behind the hull by " << outZ;
      }
      for (const GameObject* child : o.children()) check(*child);
    };
    check(root);
  }
}

}  // namespace
}  // namespace ll
