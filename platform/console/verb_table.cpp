// Looking verbs up in the console's table and checking a command's words against its row.
#include "platform/console/verb_table.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ll {

// Both read the whole word: a word holding a NUL byte (or nothing before one) is no number.
bool IsNumber(const std::string& s) {
  if (s.empty()) return false;
  char* end = nullptr;
  std::strtod(s.c_str(), &end);
  return end != s.c_str() && end == s.c_str() + s.size();
}

bool IsInt(const std::string& s) {
  if (s.empty()) return false;
  char* end = nullptr;
  long long v = std::strtoll(s.c_str(), &end, 10);
  return end != s.c_str() && end == s.c_str() + s.size() && v >= -2147483648LL && v <= 2147483647LL;
}

bool InRange(const std::string& s, double lo, double hi) {
  if (!IsNumber(s)) return false;
  double v = std::strtod(s.c_str(), nullptr);
  return std::isfinite(v) && v >= lo && v <= hi;
}

bool OneOf(const std::string& s, std::initializer_list<const char*> words) {
  return std::any_of(words.begin(), words.end(), [&](const char* w) { return s == w; });
}

const std::vector<VerbRow>& VerbTable() {
  static const std::vector<VerbRow> rows = [] {
    std::vector<VerbRow> all = Console::Verbs::Commands();
    for (auto* part : {&Console::Verbs::Keys, &Console::Verbs::Expectations, &Console::Verbs::WorldExpectations}) {
      std::vector<VerbRow> more = part();
      all.insert(all.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    }
    return all;
  }();
  return rows;
}

namespace {

bool IsFamily(const std::string& verb) {
  for (const VerbRow& row : VerbTable())
    if (row.verb == verb && !row.words.empty()) return true;
  return false;
}

// "usage: ads ready|result|init-delay|duration ...": a family's second words.
std::string FamilyUsage(const std::string& verb) {
  std::string words;
  for (const VerbRow& row : VerbTable())
    if (row.verb == verb)
      for (const std::string& w : row.words) words += (words.empty() ? "" : "|") + w;
  return "usage: " + verb + " " + words + " ...";
}

std::string Usage(const VerbRow& row) {
  std::string text = "usage: ";
  for (size_t i = 0; i < row.forms.size(); ++i) text += (i ? " | " : "") + row.forms[i];
  return row.note.empty() ? text : text + ", " + row.note;
}

}  // namespace

const VerbRow* FindVerb(const std::string& verb, const VerbArgs& args) {
  const VerbRow* anyWord = nullptr;
  for (const VerbRow& row : VerbTable()) {
    if (row.verb != verb) continue;
    if (row.words.empty()) {
      anyWord = anyWord ? anyWord : &row;
      continue;
    }
    if (!args.empty() && std::find(row.words.begin(), row.words.end(), args[0]) != row.words.end()) return &row;
  }
  return anyWord;
}

std::string CheckCommand(const std::string& verb, const VerbArgs& args) {
  const VerbRow* row = FindVerb(verb, args);
  if (!row) {
    if (!IsFamily(verb)) return "unknown command \"" + verb + "\"";
    if (verb == "expect" && !args.empty()) return "unknown expectation \"" + args[0] + "\"";
    return FamilyUsage(verb);
  }
  if (row->fits(args)) return "";
  const std::string wrong = row->whatIsWrong ? row->whatIsWrong(args) : "";
  return wrong.empty() ? Usage(*row) : wrong;
}

}  // namespace ll
