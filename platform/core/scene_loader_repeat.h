// "repeat" entries: one object stamped out per row of a table, the row's values filled into its
// texts, its interface offset stepped on in a grid.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/core/math.h"
#include "platform/core/registry.h"
#include "platform/core/scene_loader_place.h"

namespace ll::scene_load {

class RepeatStamper {
 public:
  // The rows of a table as written, for the repeats of every file of the scene.
  void AddTable(const std::string& name, const Json& rows) { tables_[name] = rows; }
  bool HasTable(const std::string& name) const { return tables_.count(name) != 0; }

  // {"repeat": {"table", "rows": [first, last], "offsetStep": [x, y], "columns": n}, "object"}:
  // a copy of "object" for each row (rows counted from 1, all by default), handed to `build`, in
  // which every "{key}" of a text stands for the row's value of that key (a text that is only
  // "{key}" takes the value itself, a number stays a number). The copies' interface offsets step
  // on in a grid of n columns (1 by default): across by x, then down by y. A repeat inside the
  // object is filled by its own rows, which see the keys of every row around them as well (its
  // own row wins a key both have); only its "repeat" is filled from the row around it.
  // `at` names the repeat's place.
  void Stamp(const Json& node, const Place& at, const std::function<void(const Json&)>& build);

 private:
  struct Range {
    const Json* rows;
    int first, last;
    bool stepped;  // "offsetStep" given
    Vec2 step;
    int columns;
  };
  Range ReadRange(const Json& node, const Place& at) const;
  static void StepOffset(Json& copy, const Range& range, int row, const Place& here);

  // The copy of `j` for one row. Every copy's bytes count towards the scene's bound, so that a
  // long value filled into many places (7.9 GB from 240 KB once) stops the load instead.
  Json Substitute(const Json& j, const Json& row, const Place& at, const std::string& field = "");
  Json SubstituteText(const std::string& s, const Json& row, const Place& at, const std::string& field);
  void Count(size_t bytes, const Place& at, const std::string& field);
  static Json RowValue(const std::string& key, const Json& row, const Place& at);
  static std::string FillText(const std::string& s, const Json& row, const Place& at);

  std::map<std::string, Json> tables_;  // each table's rows as written
  size_t copied_ = 0;                   // bytes the repeats' copies hold so far
  Json scope_ = Json::object();         // the keys of the rows of the repeats being built
};

}  // namespace ll::scene_load
