// Reading the fleet table: one table of the record's number fields with the range each takes, and
// the few fields of other shapes (the name, the driven wheels, the wheel mounts, the torque curve,
// the gears) read beside it; then the checks that tie fields together.
#include "platform/vehicle/vehicle_fleet.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <set>

#include "platform/core/scene.h"

namespace ll {

namespace {

// What a number field may hold.
enum class Range { Any, NonNegative, Positive, Share, Lock };

// Pairs a JSON key with a pointer to the float member it fills, so one loop can read fields of
// different names through `t.*f.member`.
struct NumberField {
  const char* key;
  float VehicleTuning::*member;
  Range range;
};

// ReadFleetRow walks this list both to build the set of accepted and required keys and to read the
// values. A line added here therefore makes its key allowed, mandatory and read all at once; a
// rule that ties two fields together belongs in CheckTogether.
constexpr NumberField kNumbers[] = {
    {"mass", &VehicleTuning::mass, Range::Positive},
    {"hullBevel", &VehicleTuning::hullBevel, Range::NonNegative},
    {"hullChamfer", &VehicleTuning::hullChamfer, Range::NonNegative},
    {"wheelRadius", &VehicleTuning::wheelRadius, Range::Positive},
    {"wheelWidth", &VehicleTuning::wheelWidth, Range::Positive},
    {"suspensionRestLength", &VehicleTuning::suspensionRestLength, Range::Positive},
    {"suspensionStiffness", &VehicleTuning::suspensionStiffness, Range::Positive},
    {"dampingCompression", &VehicleTuning::dampingCompression, Range::Positive},
    {"dampingRelaxation", &VehicleTuning::dampingRelaxation, Range::Positive},
    {"maxSuspensionTravel", &VehicleTuning::maxSuspensionTravel, Range::Positive},
    {"frictionSlip", &VehicleTuning::frictionSlip, Range::Positive},
    {"rollInfluence", &VehicleTuning::rollInfluence, Range::Share},
    {"idleRpm", &VehicleTuning::idleRpm, Range::Positive},
    {"maxRpm", &VehicleTuning::maxRpm, Range::Positive},
    {"launchRpm", &VehicleTuning::launchRpm, Range::Positive},
    {"engineBrakeForce", &VehicleTuning::engineBrakeForce, Range::NonNegative},
    {"reverseRatio", &VehicleTuning::reverseRatio, Range::Positive},
    {"reverseTorqueShare", &VehicleTuning::reverseTorqueShare, Range::Share},
    {"maxReverseKmh", &VehicleTuning::maxReverseKmh, Range::Positive},
    {"finalDrive", &VehicleTuning::finalDrive, Range::Positive},
    {"shiftUpRpm", &VehicleTuning::shiftUpRpm, Range::Positive},
    {"shiftDownRpm", &VehicleTuning::shiftDownRpm, Range::Positive},
    {"brakeForce", &VehicleTuning::brakeForce, Range::Positive},
    {"handbrakeForce", &VehicleTuning::handbrakeForce, Range::Positive},
    {"rollingResistance", &VehicleTuning::rollingResistance, Range::NonNegative},
    {"dragCoefficient", &VehicleTuning::dragCoefficient, Range::NonNegative},
    {"downforce", &VehicleTuning::downforce, Range::NonNegative},
    {"maxSteerDeg", &VehicleTuning::maxSteerDeg, Range::Lock},
    {"highSpeedSteerScale", &VehicleTuning::highSpeedSteerScale, Range::Share},
    {"steerFadeKmh", &VehicleTuning::steerFadeKmh, Range::Positive},
    {"steerSpeedDeg", &VehicleTuning::steerSpeedDeg, Range::Positive},
    {"fuelCapacity", &VehicleTuning::fuelCapacity, Range::Positive},
    {"fuelConsumption", &VehicleTuning::fuelConsumption, Range::NonNegative},
    {"idleFuelShare", &VehicleTuning::idleFuelShare, Range::Share},
    {"startFuel", &VehicleTuning::startFuel, Range::NonNegative},
};

// The wheels' keys in the package's wheel order.
constexpr const char* kWheelKeys[kWheelCount] = {"frontLeft", "frontRight", "rearLeft", "rearRight"};

// ReadDrive compares whole strings, so "Front" does not match "front". Its error message spells
// the choices out by hand and has to change along with this list.
constexpr struct {
  const char* key;
  DriveWheels wheels;
} kDriveNames[] = {{"front", DriveWheels::Front}, {"rear", DriveWheels::Rear}, {"all", DriveWheels::All}};

// The fields that are not plain numbers, read by the functions below.
constexpr const char* kOtherKeys[] = {
    "name",        "halfExtents", "centerOfMassOffset", "wheelMounts",     "drive",
    "torqueCurve", "gearRatios",  "keyTurnRadius",      "keySteerSeconds", "keyCentreSeconds"};

// Puts the field's name in quotes for the messages; the readers below return such a message on
// failure and an empty string on success.
std::string Quoted(const std::string& key) { return "\"" + key + "\""; }

// A number in `range`, or what is wrong with it.
std::string ReadNumber(const Json& value, const std::string& key, Range range, float& into) {
  if (!value.is_number()) return Quoted(key) + ": expected a number";
  const float v = value.get<float>();
  // A JSON number can be larger than a float holds: 1e39 becomes infinite in the conversion and is
  // refused here, before the range tests, which an infinite value could pass.
  if (!std::isfinite(v)) return Quoted(key) + ": the number is out of reach";
  switch (range) {
    case Range::Any: break;
    case Range::NonNegative:
      if (v < 0) return Quoted(key) + ": expected 0 or more";
      break;
    case Range::Positive:
      if (!(v > 0)) return Quoted(key) + ": expected a number above 0";
      break;
    // Both ends belong to a share, so 0 and 1 pass; the lock below leaves both of its ends out, so
    // 89.9 passes and 90 does not.
    case Range::Share:
      if (v < 0 || v > 1) return Quoted(key) + ": expected 0 to 1";
      break;
    case Range::Lock:
      if (!(v > 0 && v < 90)) return Quoted(key) + ": expected an angle above 0 and below 90";
      break;
  }
  // Written only after every test has passed, so a refused number leaves the field as it was.
  into = v;
  return "";
}

// Reads the three parts in turn through ReadNumber, all under the same range. With Positive, [1,
// -2, 3] stores x = 1 and then stops with an error naming "halfExtents[1]", so after a failure
// `into` may be partly filled.
std::string ReadVec3(const Json& value, const std::string& key, Range range, Vec3& into) {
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
  // The type is tested first because get<std::string>() throws on a value that is not a string.
  // The comma in the return stores the enum and then yields the empty string that means success.
  if (value.is_string())
    for (const auto& d : kDriveNames)
      if (value.get<std::string>() == d.key) return into = d.wheels, "";
  return "\"drive\": expected \"front\", \"rear\" or \"all\"";
}

std::string ReadMounts(const Json& value, std::array<Vec3, kWheelCount>& into) {
  if (!value.is_object()) return "\"wheelMounts\": expected an object of the four wheels";
  // Strange keys are looked for before missing ones, so a mistyped "frontleft" is reported under
  // the name the author of the data wrote and not as a missing "frontLeft".
  for (auto& [key, mount] : value.items())
    if (std::find(std::begin(kWheelKeys), std::end(kWheelKeys), key) == std::end(kWheelKeys))
      return "\"wheelMounts\": unknown wheel " + Quoted(key);
  // Goes by kWheelKeys and not by the order in the file: "rearLeft" lands at index 2 wherever it
  // stands in the object.
  for (int w = 0; w < kWheelCount; ++w) {
    const std::string key = std::string("wheelMounts.") + kWheelKeys[w];
    if (!value.contains(kWheelKeys[w])) return Quoted(key) + ": every wheel has a mount";
    std::string error = ReadVec3(value[kWheelKeys[w]], key, Range::Any, into[size_t(w)]);
    if (!error.empty()) return error;
  }
  return "";
}

// A curve: at least one point {X, Y}, in rising X, each number in its range.
struct CurveKeys {
  const char* curve;  // "torqueCurve"
  const char* x;      // "rpm"
  const char* y;      // "torque"
  // Tested for each point on its own; the rise in X from point to point is a separate check in
  // ReadCurve.
  Range xRange, yRange;
};

// The member pointers say which float of Point takes the X and which the Y, so TorquePoint and
// SpeedPoint share this one reader.
template <class Point>
std::string ReadCurve(const Json& value, const CurveKeys& keys, float Point::*xOf, float Point::*yOf,
                      std::vector<Point>& into) {
  const std::string shape = std::string("{\"") + keys.x + "\", \"" + keys.y + "\"}";
  if (!value.is_array() || value.empty()) return Quoted(keys.curve) + ": expected a list of " + shape + " points";
  // Sized up front so that each number can be read straight into its place; points held from
  // before are dropped.
  into.assign(value.size(), {});
  for (size_t i = 0; i < value.size(); ++i) {
    const std::string at = std::string(keys.curve) + "[" + std::to_string(i) + "]";
    const Json& point = value[i];
    // Exactly two members with both keys present leaves no room for an extra key.
    if (!point.is_object() || point.size() != 2 || !point.contains(keys.x) || !point.contains(keys.y))
      return Quoted(at) + ": expected " + shape;
    // Both numbers are read before the loop looks at either result, X first, so when both are
    // wrong the message is about X.
    for (std::string error : {ReadNumber(point[keys.x], at + "." + keys.x, keys.xRange, into[i].*xOf),
                              ReadNumber(point[keys.y], at + "." + keys.y, keys.yRange, into[i].*yOf)})
      if (!error.empty()) return error;
    // The rise is strict: X values of 1000 and 1000 are refused, since one X would then have two Y
    // values. The first point has nothing before it to compare with.
    if (i > 0 && !(into[i].*xOf > into[i - 1].*xOf))
      return Quoted(at + "." + keys.x) + ": the curve's " + keys.x + " rises point by point";
  }
  return "";
}

std::string ReadTorqueCurve(const Json& value, std::vector<TorquePoint>& into) {
  return ReadCurve(value, {"torqueCurve", "rpm", "torque", Range::NonNegative, Range::NonNegative}, &TorquePoint::rpm,
                   &TorquePoint::torque, into);
}

// The keys' steering curves over speed: a radius or a time above 0 at each speed.
std::string ReadSpeedCurve(const Json& value, const char* key, const char* what, std::vector<SpeedPoint>& into) {
  return ReadCurve(value, {key, "kmh", what, Range::NonNegative, Range::Positive}, &SpeedPoint::kmh, &SpeedPoint::value,
                   into);
}

// First gear is stored at index 0, which is why Gearbox::Ratio looks up `gear - 1`. An empty list
// is refused, so a row that loads has at least a first gear.
std::string ReadGears(const Json& value, std::vector<float>& into) {
  if (!value.is_array() || value.empty()) return "\"gearRatios\": expected a list of ratios, first gear first";
  into.assign(value.size(), 0);
  for (size_t i = 0; i < value.size(); ++i) {
    std::string error = ReadNumber(value[i], "gearRatios[" + std::to_string(i) + "]", Range::Positive, into[i]);
    if (!error.empty()) return error;
  }
  return "";
}

// What the fields say together, once each is known to be well formed.
std::string CheckTogether(const VehicleTuning& t) {
  if (!(t.idleRpm < t.maxRpm)) return "\"idleRpm\": the engine idles below its \"maxRpm\"";
  // The lower end is included and the upper is not: with an idle of 800 and a maximum of 6000, a
  // launch at 800 passes and one at 6000 fails.
  if (!(t.launchRpm >= t.idleRpm && t.launchRpm < t.maxRpm))
    return "\"launchRpm\": from the \"idleRpm\" up to below the \"maxRpm\"";
  // Equal speeds are refused too, so there is a band between the two in which Gearbox::Shift
  // leaves the gear alone.
  if (!(t.shiftDownRpm < t.shiftUpRpm)) return "\"shiftDownRpm\": the gearbox shifts down below its \"shiftUpRpm\"";
  // A start with exactly a full tank passes.
  if (t.startFuel > t.fuelCapacity) return "\"startFuel\": more than the \"fuelCapacity\" holds";
  if (!(t.hullBevel < t.halfExtents.x)) return "\"hullBevel\": less than half the body's width";
  // Bevel and chamfer are added along the length: with a half length of 2, a bevel of 0.5 and a
  // chamfer of 1.5 make 2 and fail, though each alone would fit.
  if (!(t.hullBevel + t.hullChamfer < t.halfExtents.z))
    return "\"hullChamfer\": with the \"hullBevel\", less than half the body's length";
  if (!(t.hullChamfer < t.halfExtents.y)) return "\"hullChamfer\": less than half the body's height";
  return "";
}

// One row of the table into `t`, or what is wrong with it ("" when nothing is).
std::string ReadFleetRow(const Json& row, VehicleTuning& t) {
  // Joins both key lists into one set, used first to refuse extra keys and then to demand missing
  // ones. A misspelt "mas" is thus reported as unknown before "mass" is found missing.
  std::set<std::string> known(std::begin(kOtherKeys), std::end(kOtherKeys));
  for (const NumberField& f : kNumbers) known.insert(f.key);
  for (auto& [key, value] : row.items())
    if (!known.count(key)) return "unknown key " + Quoted(key);
  // Past this loop every key is known to be present, which the row[...] lookups below rely on. The
  // set is sorted, so of several missing keys the alphabetically first is named.
  for (const std::string& key : known)
    if (!row.contains(key)) return "every vehicle gives its " + Quoted(key);

  for (const NumberField& f : kNumbers)
    if (std::string error = ReadNumber(row[f.key], f.key, f.range, t.*f.member); !error.empty()) return error;
  // All the readers in the braces run, in the order written, before the loop checks the first
  // result. The earliest error is the one returned, and later fields of `t` may already be filled
  // by then.
  for (std::string error :
       {ReadName(row["name"], t.name), ReadVec3(row["halfExtents"], "halfExtents", Range::Positive, t.halfExtents),
        ReadVec3(row["centerOfMassOffset"], "centerOfMassOffset", Range::Any, t.centerOfMassOffset),
        ReadMounts(row["wheelMounts"], t.wheelMounts), ReadDrive(row["drive"], t.drive),
        ReadTorqueCurve(row["torqueCurve"], t.torqueCurve), ReadGears(row["gearRatios"], t.gearRatios),
        ReadSpeedCurve(row["keyTurnRadius"], "keyTurnRadius", "radius", t.keyTurnRadius),
        ReadSpeedCurve(row["keySteerSeconds"], "keySteerSeconds", "seconds", t.keySteerSeconds),
        ReadSpeedCurve(row["keyCentreSeconds"], "keyCentreSeconds", "seconds", t.keyCentreSeconds)})
    if (!error.empty()) return error;
  // Comes last because its comparisons need every field read and in range.
  return CheckTogether(t);
}

}  // namespace

const std::vector<VehicleTuning>& Fleet(const Scene& scene) { return scene.Table<VehicleTuning>(kFleetTable); }

const VehicleTuning* FleetVehicle(const Scene& scene, int slot) {
  const std::vector<VehicleTuning>& fleet = Fleet(scene);
  // Slots count from 1: in a fleet of three, slot 3 gives fleet[2], while 0, 4 and negative slots
  // give null. The pointer leads into the scene's own table, not to a copy.
  return slot >= 1 && slot <= int(fleet.size()) ? &fleet[size_t(slot - 1)] : nullptr;
}

// Hands ReadFleetRow to the registry as the reader of this table's rows.
void RegisterFleetTable(Registry& registry) { registry.AddTable<VehicleTuning>(kFleetTable, ReadFleetRow); }

}  // namespace ll
