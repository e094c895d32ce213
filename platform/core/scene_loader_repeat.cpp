// Stamping "repeat" entries from a table's rows, with the bound on what the copies may hold.
#include "platform/core/scene_loader_repeat.h"

#include "platform/core/scene_limits.h"
#include "platform/core/scene_loader_values.h"

namespace ll::scene_load {

// Turns a repeat node into finished copies of its object, one per chosen row, and hands each to a
// callback. Stamp gets the rows from ReadRange, lays the row's keys over scope_, has Substitute
// fill the copy, steps its offset and calls `build`. That callback may come back into Stamp for a
// repeat inside the copy, and scope_ is how the inner rows see the outer ones. Tables must be
// added before a repeat names them. The byte count in copied_ runs on from call to call.
void RepeatStamper::Stamp(const Json& node, const Place& at, const std::function<void(const Json&)>& build) {
  const Range range = ReadRange(node, at);
  const Json around = scope_;
  for (int row = range.first; row <= range.last; ++row) {
    Place here{at.file, at.object + " of row " + std::to_string(row)};
    // Starting over from the surrounding keys keeps a key that only the last row had out of this
    // one.
    scope_ = around;
    for (auto& [key, value] : (*range.rows)[row - 1].items()) scope_[key] = value;
    Json copy = Substitute(node["object"], scope_, here);
    // Steps after filling, since the offset may itself have been a "{key}" that is a number only
    // now.
    if (range.stepped) StepOffset(copy, range, row, here);
    build(copy);
  }
  scope_ = around;
}

RepeatStamper::Range RepeatStamper::ReadRange(const Json& node, const Place& at) const {
  CheckKeys(node, {"repeat", "object"}, at, "");
  const Json& repeat = node["repeat"];
  CheckKeys(repeat, {"table", "rows", "offsetStep", "columns"}, at, "repeat");
  if (!repeat.contains("table")) Fail(at, "repeat.table", "a repeat names its table");
  if (!node.contains("object")) Fail(at, "object", "a repeat gives the object to copy");
  std::string name = Text(repeat["table"], at, "repeat.table");
  auto table = tables_.find(name);
  if (table == tables_.end()) Fail(at, "repeat.table", "no table \"" + name + "\" in this scene's files");
  const Json& rows = table->second;
  // An empty table gives 1..0, so Stamp's loop makes no copies.
  Range range{&rows, 1, int(rows.size()), repeat.contains("offsetStep"), Vec2(0), 1};
  if (repeat.contains("rows")) {
    Vec2 given = Vector<2>(repeat["rows"], at, "repeat.rows");
    range.first = int(given.x), range.last = int(given.y);
    // With 5 rows, [2, 4] passes, while [0, 4], [2, 6] and [4, 2] stop the load.
    if (range.first < 1 || range.last > int(rows.size()) || range.first > range.last)
      Fail(at, "repeat.rows", "expected rows within 1.." + std::to_string(rows.size()));
  }
  if (range.stepped) range.step = Vector<2>(repeat["offsetStep"], at, "repeat.offsetStep");
  if (repeat.contains("columns")) {
    // StepOffset divides by the columns, so 0 must not get through.
    if (!repeat["columns"].is_number_integer() || repeat["columns"].get<int>() < 1)
      Fail(at, "repeat.columns", "expected a whole number of at least 1");
    range.columns = repeat["columns"].get<int>();
  }
  return range;
}

void RepeatStamper::StepOffset(Json& copy, const Range& range, int row, const Place& here) {
  if (!copy.contains("ui") || !copy["ui"].contains("offset"))
    Fail(here, "ui.offset", "offsetStep moves the ui offset, which is missing");
  const int index = row - range.first;
  Vec2 offset = Vector<2>(copy["ui"]["offset"], here, "ui.offset") +
                Vec2(float(index % range.columns) * range.step.x, float(index / range.columns) * range.step.y);
  copy["ui"]["offset"] = {offset.x, offset.y};
}

Json RepeatStamper::Substitute(const Json& j, const Json& row, const Place& at, const std::string& field) {
  if (j.is_object() && j.contains("repeat") && j.contains("object")) {
    // A repeat within: its object waits for its own rows.
    Json out = j;
    out["repeat"] = Substitute(j["repeat"], row, at, field.empty() ? "repeat" : field + ".repeat");
    // The object is copied unfilled here, so the length of its JSON text is what counts.
    Count(j["object"].dump().size(), at, field);
    return out;
  }
  if (j.is_object()) {
    Json out = Json::object();
    for (auto& [k, v] : j.items()) {
      // The path keeps the key as written, so a message points at what the scene file says.
      const std::string inner = field.empty() ? k : field + "." + k;
      std::string key = FillText(k, row, at);
      Count(key.size(), at, inner);
      out[std::move(key)] = Substitute(v, row, at, inner);
    }
    return out;
  }
  if (j.is_array()) {
    Json out = Json::array();
    for (size_t i = 0; i < j.size(); ++i)
      out.push_back(Substitute(j[i], row, at, field + "[" + std::to_string(i) + "]"));
    return out;
  }
  if (!j.is_string()) {
    Count(sizeof(double), at, field);
    return j;
  }
  return SubstituteText(j.get_ref<const std::string&>(), row, at, field);
}

Json RepeatStamper::SubstituteText(const std::string& s, const Json& row, const Place& at, const std::string& field) {
  // "{n}" alone takes this way. "{a}{b}" has a second brace and is joined as text by FillText.
  if (s.size() > 2 && s.front() == '{' && s.back() == '}' && s.find('{', 1) == std::string::npos) {
    Json v = RowValue(s.substr(1, s.size() - 2), row, at);
    Count(v.is_string() ? v.get_ref<const std::string&>().size() : v.dump().size(), at, field);
    return v;
  }
  std::string text = FillText(s, row, at);
  Count(text.size(), at, field);
  return text;
}

void RepeatStamper::Count(size_t bytes, const Place& at, const std::string& field) {
  copied_ += bytes;
  if (copied_ > kMaxRepeatBytes)
    Fail(at, field,
         "the repeats' copies come to more than " + std::to_string(kMaxRepeatBytes >> 20) +
             " MiB, the most one scene's repeats may make");
}

Json RepeatStamper::RowValue(const std::string& key, const Json& row, const Place& at) {
  auto v = row.find(key);
  if (v == row.end()) Fail(at, "", "the row has no \"" + key + "\"");
  return *v;
}

std::string RepeatStamper::FillText(const std::string& s, const Json& row, const Place& at) {
  std::string out;
  for (size_t i = 0; i < s.size();) {
    size_t open = s.find('{', i);
    size_t close = open == std::string::npos ? open : s.find('}', open);
    // A brace that is never closed is plain text, copied with the rest.
    if (close == std::string::npos) {
      out += s.substr(i);
      break;
    }
    out += s.substr(i, open - i);
    Json v = RowValue(s.substr(open + 1, close - open - 1), row, at);
    if (v.is_string())
      out += v.get<std::string>();
    else if (v.is_number_integer())
      out += std::to_string(v.get<long long>());
    else
      out += v.dump();
    // Goes on behind the placeholder, so braces inside a filled-in value are not filled again.
    i = close + 1;
  }
  return out;
}

}  // namespace ll::scene_load
