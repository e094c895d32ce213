// Reading the fleet table: one table of the record's number fields with the range each takes, and
// the few fields of other shapes (the name, the driven wheels, the wheel mounts, the torque curve,
// the gears) read beside it; then the checks that tie fields together.
#include "platform/vehicle/vehicle_fleet.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <set>
#include <sstream>

#include "platform/core/scene.h"

namespace ll {

namespace {

// What a number field may hold: from `low` to `high`, `low` itself too unless `above`. The bounds
// are those of a road vehicle, well around the fleet's own, so that no row can hand the physics a
// mass of 3e38 or a wheel of 1e-30 m, which sent the vehicle and everything it touched to NaN.
struct Range {
  float low;
  float high;
  bool above;                  // low itself is out
  bool below = false;          // high itself is out
  const char* text = nullptr;  // how the message says it, when not by its numbers
};
constexpr Range Above(float low, float high) { return {low, high, true}; }
constexpr Range From(float low, float high) { return {low, high, false}; }
constexpr Range kShare = From(0, 1);
constexpr Range kLock = {0, 90, true, true, "an angle above 0 and below 90"};
constexpr Range kRpm = Above(0, 20000);
constexpr Range kForce = Above(0, 1e6f);  // newtons
constexpr Range kPlace = From(-20, 20);   // metres off the body's centre
constexpr Range kSize = Above(0, 20);     // metres
constexpr Range kRatio = Above(0, 50);

struct NumberField {
  const char* key;
  float VehicleTuning::*member;
  Range range;
};

constexpr NumberField kNumbers[] = {
    {"mass", &VehicleTuning::mass, Above(0, 100000)},
    {"hullBevel", &VehicleTuning::hullBevel, From(0, 5)},
    {"hullChamfer", &VehicleTuning::hullChamfer, From(0, 5)},
    {"wheelRadius", &VehicleTuning::wheelRadius, From(0.05f, 3)},
    {"wheelWidth", &VehicleTuning::wheelWidth, From(0.02f, 3)},
    {"suspensionRestLength", &VehicleTuning::suspensionRestLength, Above(0, 3)},
    {"suspensionStiffness", &VehicleTuning::suspensionStiffness, Above(0, 1000)},
    {"dampingCompression", &VehicleTuning::dampingCompression, Above(0, 1000)},
    {"dampingRelaxation", &VehicleTuning::dampingRelaxation, Above(0, 1000)},
    {"maxSuspensionTravel", &VehicleTuning::maxSuspensionTravel, Above(0, 3)},
    {"frictionSlip", &VehicleTuning::frictionSlip, Above(0, 100)},
    {"rollInfluence", &VehicleTuning::rollInfluence, kShare},
    {"idleRpm", &VehicleTuning::idleRpm, kRpm},
    {"maxRpm", &VehicleTuning::maxRpm, kRpm},
    {"launchRpm", &VehicleTuning::launchRpm, kRpm},
    {"engineBrakeForce", &VehicleTuning::engineBrakeForce, From(0, 1e6f)},
    {"reverseRatio", &VehicleTuning::reverseRatio, kRatio},
    {"reverseTorqueShare", &VehicleTuning::reverseTorqueShare, kShare},
    {"maxReverseKmh", &VehicleTuning::maxReverseKmh, Above(0, 500)},
    {"finalDrive", &VehicleTuning::finalDrive, kRatio},
    {"shiftUpRpm", &VehicleTuning::shiftUpRpm, kRpm},
    {"shiftDownRpm", &VehicleTuning::shiftDownRpm, kRpm},
    {"brakeForce", &VehicleTuning::brakeForce, kForce},
    {"handbrakeForce", &VehicleTuning::handbrakeForce, kForce},
    {"rollingResistance", &VehicleTuning::rollingResistance, From(0, 1e6f)},
    {"dragCoefficient", &VehicleTuning::dragCoefficient, From(0, 1000)},
    {"downforce", &VehicleTuning::downforce, From(0, 1000)},
    {"maxSteerDeg", &VehicleTuning::maxSteerDeg, kLock},
    {"highSpeedSteerScale", &VehicleTuning::highSpeedSteerScale, kShare},
    {"steerFadeKmh", &VehicleTuning::steerFadeKmh, Above(0, 1000)},
    {"steerSpeedDeg", &VehicleTuning::steerSpeedDeg, Above(0, 3600)},
    {"fuelCapacity", &VehicleTuning::fuelCapacity, Above(0, 10000)},
    {"fuelConsumption", &VehicleTuning::fuelConsumption, From(0, 100)},
    {"idleFuelShare", &VehicleTuning::idleFuelShare, kShare},
    {"startFuel", &VehicleTuning::startFuel, From(0, 10000)},
};

// The wheels' keys in the package's wheel order.
constexpr const char* kWheelKeys[kWheelCount] = {"frontLeft", "frontRight", "rearLeft", "rearRight"};

constexpr struct {
  const char* key;
  DriveWheels wheels;
} kDriveNames[] = {{"front", DriveWheels::Front}, {"rear", DriveWheels::Rear}, {"all", DriveWheels::All}};

// The fields that are not plain numbers, read by the functions below.
constexpr const char* kOtherKeys[] = {
    "name",        "halfExtents", "centerOfMassOffset", "wheelMounts",     "drive",
    "torqueCurve", "gearRatios",  "keyTurnRadius",      "keySteerSeconds", "keyCentreSeconds"};

std::string Quoted(const std::string& key) { return "\"" + key + "\""; }

// "0.05 to 3", "a number above 0, at most 100000".
std::string RangeText(const Range& r) {
  if (r.text) return r.text;
  auto text = [](float v) {
    std::ostringstream o;
    o << v;
    return o.str();
  };
  return r.above ? "a number above " + text(r.low) + ", at most " + text(r.high) : text(r.low) + " to " + text(r.high);
}

// A number in `range`, or what is wrong with it.
std::string ReadNumber(const Json& value, const std::string& key, const Range& range, float& into) {
  if (!value.is_number()) return Quoted(key) + ": expected a number";
  const double v = value.get<double>();
  const bool low = range.above ? v > range.low : v >= range.low;
  const bool high = range.below ? v < range.high : v <= range.high;
  if (!low || !high) return Quoted(key) + ": expected " + RangeText(range);
  into = float(v);
  return "";
}

std::string ReadVec3(const Json& value, const std::string& key, const Range& range, Vec3& into) {
  if (!value.is_array() || value.size() != 3) return Quoted(key) + ": expected [x, y, z]";
  for (int i = 0; i < 3; ++i) {
    std::string error = ReadNumber(value[size_t(i)], key + "[" + std::to_string(i) + "]", range, into[i]);
    if (!error.empty()) return error;
  }
  return "";
}

std::string ReadName(const Json& value, std::string& into) {
  if (!value.is_string() || value.get<std::string>().empty()) return "\"name\": expected a text";
  into = value.get<std::string>();
  return "";
}

std::string ReadDrive(const Json& value, DriveWheels& into) {
  if (value.is_string())
    for (const auto& d : kDriveNames)
      if (value.get<std::string>() == d.key) return into = d.wheels, "";
  return "\"drive\": expected \"front\", \"rear\" or \"all\"";
}

std::string ReadMounts(const Json& value, std::array<Vec3, kWheelCount>& into) {
  if (!value.is_object()) return "\"wheelMounts\": expected an object of the four wheels";
  for (auto& [key, mount] : value.items())
    if (std::find(std::begin(kWheelKeys), std::end(kWheelKeys), key) == std::end(kWheelKeys))
      return "\"wheelMounts\": unknown wheel " + Quoted(key);
  for (int w = 0; w < kWheelCount; ++w) {
    const std::string key = std::string("wheelMounts.") + kWheelKeys[w];
    if (!value.contains(kWheelKeys[w])) return Quoted(key) + ": every wheel has a mount";
    std::string error = ReadVec3(value[kWheelKeys[w]], key, kPlace, into[size_t(w)]);
    if (!error.empty()) return error;
  }
  return "";
}

// A curve: at least one point {X, Y}, in rising X, each number in its range.
struct CurveKeys {
  const char* curve;  // "torqueCurve"
  const char* x;      // "rpm"
  const char* y;      // "torque"
  Range xRange, yRange;
};

template <class Point>
std::string ReadCurve(const Json& value, const CurveKeys& keys, float Point::*xOf, float Point::*yOf,
                      std::vector<Point>& into) {
  const std::string shape = std::string("{\"") + keys.x + "\", \"" + keys.y + "\"}";
  if (!value.is_array() || value.empty()) return Quoted(keys.curve) + ": expected a list of " + shape + " points";
  into.assign(value.size(), {});
  for (size_t i = 0; i < value.size(); ++i) {
    const std::string at = std::string(keys.curve) + "[" + std::to_string(i) + "]";
    const Json& point = value[i];
    if (!point.is_object() || point.size() != 2 || !point.contains(keys.x) || !point.contains(keys.y))
      return Quoted(at) + ": expected " + shape;
    for (std::string error : {ReadNumber(point[keys.x], at + "." + keys.x, keys.xRange, into[i].*xOf),
                              ReadNumber(point[keys.y], at + "." + keys.y, keys.yRange, into[i].*yOf)})
      if (!error.empty()) return error;
    if (i > 0 && !(into[i].*xOf > into[i - 1].*xOf))
      return Quoted(at + "." + keys.x) + ": the curve's " + keys.x + " rises point by point";
  }
  return "";
}

std::string ReadTorqueCurve(const Json& value, std::vector<TorquePoint>& into) {
  return ReadCurve(value, {"torqueCurve", "rpm", "torque", From(0, kRpm.high), From(0, 100000)}, &TorquePoint::rpm,
                   &TorquePoint::torque, into);
}

// The keys' steering curves over speed: a radius or a time above 0 at each speed.
std::string ReadSpeedCurve(const Json& value, const char* key, const char* what, std::vector<SpeedPoint>& into) {
  return ReadCurve(value, {key, "kmh", what, From(0, 500), Above(0, 10000)}, &SpeedPoint::kmh, &SpeedPoint::value,
                   into);
}

std::string ReadGears(const Json& value, std::vector<float>& into) {
  if (!value.is_array() || value.empty()) return "\"gearRatios\": expected a list of ratios, first gear first";
  into.assign(value.size(), 0);
  for (size_t i = 0; i < value.size(); ++i) {
    std::string error = ReadNumber(value[i], "gearRatios[" + std::to_string(i) + "]", kRatio, into[i]);
    if (!error.empty()) return error;
  }
  return "";
}

// What the fields say together, once each is known to be well formed.
std::string CheckTogether(const VehicleTuning& t) {
  if (!(t.idleRpm < t.maxRpm)) return "\"idleRpm\": the engine idles below its \"maxRpm\"";
  if (!(t.launchRpm >= t.idleRpm && t.launchRpm < t.maxRpm))
    return "\"launchRpm\": from the \"idleRpm\" up to below the \"maxRpm\"";
  if (!(t.shiftDownRpm < t.shiftUpRpm)) return "\"shiftDownRpm\": the gearbox shifts down below its \"shiftUpRpm\"";
  if (t.startFuel > t.fuelCapacity) return "\"startFuel\": more than the \"fuelCapacity\" holds";
  if (!(t.hullBevel < t.halfExtents.x)) return "\"hullBevel\": less than half the body's width";
  if (!(t.hullBevel + t.hullChamfer < t.halfExtents.z))
    return "\"hullChamfer\": with the \"hullBevel\", less than half the body's length";
  if (!(t.hullChamfer < t.halfExtents.y)) return "\"hullChamfer\": less than half the body's height";
  return "";
}

// One row of the table into `t`, or what is wrong with it ("" when nothing is).
std::string ReadFleetRow(const Json& row, VehicleTuning& t) {
  std::set<std::string> known(std::begin(kOtherKeys), std::end(kOtherKeys));
  for (const NumberField& f : kNumbers) known.insert(f.key);
  for (auto& [key, value] : row.items())
    if (!known.count(key)) return "unknown key " + Quoted(key);
  for (const std::string& key : known)
    if (!row.contains(key)) return "every vehicle gives its " + Quoted(key);

  for (const NumberField& f : kNumbers)
    if (std::string error = ReadNumber(row[f.key], f.key, f.range, t.*f.member); !error.empty()) return error;
  for (std::string error :
       {ReadName(row["name"], t.name), ReadVec3(row["halfExtents"], "halfExtents", kSize, t.halfExtents),
        ReadVec3(row["centerOfMassOffset"], "centerOfMassOffset", kPlace, t.centerOfMassOffset),
        ReadMounts(row["wheelMounts"], t.wheelMounts), ReadDrive(row["drive"], t.drive),
        ReadTorqueCurve(row["torqueCurve"], t.torqueCurve), ReadGears(row["gearRatios"], t.gearRatios),
        ReadSpeedCurve(row["keyTurnRadius"], "keyTurnRadius", "radius", t.keyTurnRadius),
        ReadSpeedCurve(row["keySteerSeconds"], "keySteerSeconds", "seconds", t.keySteerSeconds),
        ReadSpeedCurve(row["keyCentreSeconds"], "keyCentreSeconds", "seconds", t.keyCentreSeconds)})
    if (!error.empty()) return error;
  return CheckTogether(t);
}

}  // namespace

const std::vector<VehicleTuning>& Fleet(const Scene& scene) { return scene.Table<VehicleTuning>(kFleetTable); }

const VehicleTuning* FleetVehicle(const Scene& scene, int slot) {
  const std::vector<VehicleTuning>& fleet = Fleet(scene);
  return slot >= 1 && slot <= int(fleet.size()) ? &fleet[size_t(slot - 1)] : nullptr;
}

void RegisterFleetTable(Registry& registry) { registry.AddTable<VehicleTuning>(kFleetTable, ReadFleetRow); }

}  // namespace ll
