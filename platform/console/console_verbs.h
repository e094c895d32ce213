// The console's own rows of the verb table, by part; the packages add theirs through the
// registry (Registry::AddVerbs).
#pragma once

#include <vector>

namespace ll {

struct VerbRow;  // verb_table.h, which gathers these rows

std::vector<VerbRow> CommandVerbs();           // console_commands.cpp: scenes, frames, presses, the store, ads
std::vector<VerbRow> KeyVerbs();               // key_commands.cpp: key down, key up, hold
std::vector<VerbRow> ExpectationVerbs();       // console_expectations.cpp: the store, objects, the log, ads
std::vector<VerbRow> WorldExpectationVerbs();  // world_expectations.cpp: what is drawn, bodies, poses

}  // namespace ll
