// Looking verbs up in the console's table and checking a command's words against its row.
#include "platform/console/verb_table.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/console/console_verbs.h"
#include "platform/core/registry.h"

namespace ll {

// Both read the whole word: a word holding a NUL byte (or nothing before one) is no number.
bool IsNumber(const std::string& s) {
  if (s.empty()) return false;
  char* end = nullptr;
  // strtod reads "1e39" as an ordinary double, so the float bound below is what refuses it.
  const double v = std::strtod(s.c_str(), &end);
  return end != s.c_str() && end == s.c_str() + s.size() && std::isfinite(v) &&
         std::fabs(v) <= double(std::numeric_limits<float>::max());
}

bool IsInt(const std::string& s) {
  if (s.empty()) return false;
  char* end = nullptr;
  // strtoll clamps digits too long for a long long to that type's limits, which still lie outside
  // the 32-bit bounds tested next. "2.5" stops at the dot and fails the whole-word test.
  long long v = std::strtoll(s.c_str(), &end, 10);
  return end != s.c_str() && end == s.c_str() + s.size() && v >= -2147483648LL && v <= 2147483647LL;
}

bool InRange(const std::string& s, double lo, double hi) {
  if (!IsNumber(s)) return false;
  // The end pointer is not needed here because IsNumber has already accepted the whole word.
  double v = std::strtod(s.c_str(), nullptr);
  return v >= lo && v <= hi;
}

bool IntInRange(const std::string& s, long long lo, long long hi) {
  if (!IsInt(s)) return false;
  const long long v = std::strtoll(s.c_str(), nullptr, 10);
  return v >= lo && v <= hi;
}

bool OneOf(const std::string& s, std::initializer_list<const char*> words) {
  return std::any_of(words.begin(), words.end(), [&](const char* w) { return s == w; });
}

VerbTable::VerbTable(const Registry& registry) {
  // Find searches in this order, so a console row wins over a package row for the same verb and
  // second word.
  for (auto* part : {&CommandVerbs, &KeyVerbs, &ExpectationVerbs, &WorldExpectationVerbs}) Append(part());
  for (const Registry::VerbRows& package : registry.verbRows()) Append(package());
}

void VerbTable::Append(std::vector<VerbRow> rows) {
  rows_.insert(rows_.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
}

bool VerbTable::IsFamily(const std::string& verb) const {
  for (const VerbRow& row : rows_)
    if (row.verb == verb && !row.words.empty()) return true;
  return false;
}

// "usage: ads ready|result|init-delay|duration ...": a family's second words.
std::string VerbTable::FamilyUsage(const std::string& verb) const {
  std::string words;
  for (const VerbRow& row : rows_)
    if (row.verb == verb)
      for (const std::string& w : row.words) words += (words.empty() ? "" : "|") + w;
  return "usage: " + verb + " " + words + " ...";
}

namespace {

std::string Usage(const VerbRow& row) {
  std::string text = "usage: ";
  for (size_t i = 0; i < row.forms.size(); ++i) text += (i ? " | " : "") + row.forms[i];
  return row.note.empty() ? text : text + ", " + row.note;
}

}  // namespace

// A row that lists args[0] is returned at once, even when a row without words stands earlier in
// the table. The first wordless row is only remembered as the fallback, and it is the only kind a
// bare verb can select.
const VerbRow* VerbTable::Find(const std::string& verb, const VerbArgs& args) const {
  const VerbRow* anyWord = nullptr;
  for (const VerbRow& row : rows_) {
    if (row.verb != verb) continue;
    if (row.words.empty()) {
      anyWord = anyWord ? anyWord : &row;
      continue;
    }
    if (!args.empty() && std::find(row.words.begin(), row.words.end(), args[0]) != row.words.end()) return &row;
  }
  return anyWord;
}

std::string VerbTable::Check(const std::string& verb, const VerbArgs& args) const {
  const VerbRow* row = Find(verb, args);
  // Null means either that no row has this verb or that the verb is a family whose rows do not
  // list the second word. IsFamily tells the two apart.
  if (!row) {
    if (!IsFamily(verb)) return "unknown command \"" + verb + "\"";
    // A bare `expect` has no word to quote and gets the family's usage text.
    if (verb == "expect" && !args.empty()) return "unknown expectation \"" + args[0] + "\"";
    return FamilyUsage(verb);
  }
  if (row->fits(args)) return "";
  // whatIsWrong may be unset, and calling an empty std::function throws, so it is tested first.
  const std::string wrong = row->whatIsWrong ? row->whatIsWrong(args) : "";
  return wrong.empty() ? Usage(*row) : wrong;
}

}  // namespace ll
