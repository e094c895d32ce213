// Every key of the saved store, in one place: the game names keys only through these constants.
#pragma once

#include <array>

namespace ll::keys {

inline constexpr const char* kCash = "Cash";                   // int: the balance in dollars
inline constexpr const char* kFreeCash = "freecash";           // int: 1 once the free cash was paid
inline constexpr const char* kMission = "mission";             // int: 1..10, the job last taken
inline constexpr const char* kMissPanel = "misspanel";         // int: 0 first job panel next, 1 second
inline constexpr const char* kCarSel = "carsel";               // int: 1..6, the vehicle chosen to drive
inline constexpr const char* kGraphics = "graphics";           // int: 1 low, 2 medium, 3 high
inline constexpr const char* kControls = "controls";           // int: 1 buttons, 2 wheel, 3 tilt
inline constexpr const char* kGyroSensivity = "gyrosensivity";      // float: tilt sensitivity
inline constexpr const char* kFirstSensGyro = "firstsensgyro";      // int: 1 when gyrosensivity is set
inline constexpr const char* kButtonSensivity = "buttonsensivity";  // float: button sensitivity
inline constexpr const char* kFirstSensBut = "firstsensbut";        // int: 1 when buttonsensivity is set
inline constexpr const char* kCam = "cam";                     // int: 1 in-cab view, 2 chase view
inline constexpr const char* kRenderScale = "renderscale";     // int: 1 automatic, 50..100 a fixed percent

// Settings the options and the first drive add beside those above.
inline constexpr const char* kInputController = "inputcontroller";  // int: 1 keyboard, 2 on-screen, 3 pad
inline constexpr const char* kMasterVolume = "mastervolume";   // float: 0..1, all sound
inline constexpr const char* kSirenVolume = "sirenvolume";     // float: 0..1, the siren under the master
inline constexpr const char* kEngineVolume = "enginevolume";   // float: 0..1, the engine note
inline constexpr const char* kEffectsVolume = "effectsvolume"; // float: 0..1, water and clicks
// The remapped keys and pad button, each the number of a key name (InputState::KeyCode), from 1.
inline constexpr const char* kKeyThrottle = "keythrottle";
inline constexpr const char* kKeyBrake = "keybrake";
inline constexpr const char* kKeyLeft = "keyleft";
inline constexpr const char* kKeyRight = "keyright";
inline constexpr const char* kKeyHandbrake = "keyhandbrake";
inline constexpr const char* kPadHandbrake = "padhandbrake";

// "locked2" .. "locked6": 1 when that vehicle slot was bought. Index by slot.
inline constexpr std::array<const char*, 7> kLocked = {nullptr, nullptr, "locked2", "locked3", "locked4", "locked5", "locked6"};
// "Car1Color" .. "Car4Color": paint of vehicles 1..4. Index by vehicle.
inline constexpr std::array<const char*, 5> kCarColor = {nullptr, "Car1Color", "Car2Color", "Car3Color", "Car4Color"};

// The career: each job's best rating, and counts over every delivery.
// "jobStars1" .. "jobStars10": the best rating of that job, 1..5 stars (0: never delivered).
inline constexpr std::array<const char*, 11> kJobStars = {nullptr,     "jobStars1", "jobStars2", "jobStars3",
                                                          "jobStars4", "jobStars5", "jobStars6", "jobStars7",
                                                          "jobStars8", "jobStars9", "jobStars10"};
inline constexpr const char* kJobsDone = "jobsDone";        // int: patients delivered, all told
inline constexpr const char* kJobsRated = "jobsRated";      // int: deliveries that were rated
inline constexpr const char* kJobStarsSum = "jobStarsSum";  // int: the stars of all of them
// "jobsByCar1" .. "jobsByCar6": deliveries made with that vehicle slot. Index by slot.
inline constexpr std::array<const char*, 7> kJobsByCar = {nullptr,      "jobsByCar1", "jobsByCar2", "jobsByCar3",
                                                          "jobsByCar4", "jobsByCar5", "jobsByCar6"};

// The shift of calls: counts over every shift, read by no other part of the game.
inline constexpr const char* kShiftBest = "shiftBest";    // int: the most dollars one shift earned
inline constexpr const char* kShiftsDone = "shiftsDone";  // int: shifts worked to their end
inline constexpr const char* kCallsDone = "callsDone";    // int: call patients delivered, all told
}  // namespace ll::keys
