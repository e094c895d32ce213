// Parsing console scripts. Every command is checked against its row of the verb table before
// anything runs, so a typo on line 40 does not surface after a minute of play.
#include "platform/console/script.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

#include "platform/console/verb_table.h"

namespace ll {

namespace {

// Splits a line into words; returns false on an unterminated quote.
bool Split(const std::string& line, std::vector<std::string>& words) {
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    if (i >= line.size()) break;
    // A comment starts at a '#' that begins the line or stands alone; "#Tag" is a reference.
    if (line[i] == '#' && (words.empty() || i + 1 >= line.size() || line[i + 1] == ' ' || line[i + 1] == '\t')) break;
    std::string w;
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        if (line[i] == '\\' && i + 1 < line.size()) {
          w += line[i + 1];
          i += 2;
          continue;
        }
        if (line[i] == '"') {
          closed = true;
          ++i;
          break;
        }
        w += line[i++];
      }
      if (!closed) return false;
      words.push_back("\"" + w);  // a leading quote marks a quoted word
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') w += line[i++];
      words.push_back(w);
    }
  }
  return true;
}

std::string Unquote(const std::string& w) { return !w.empty() && w[0] == '"' ? w.substr(1) : w; }

}  // namespace

ParsedScript ParseScript(const std::string& text, const VerbTable& verbs) {
  ParsedScript out;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    std::vector<std::string> words;
    if (!Split(line, words)) {
      out.error = "line " + std::to_string(number) + ": unterminated quote";
      return out;
    }
    if (words.empty()) continue;
    ScriptCommand c;
    c.line = number;
    c.verb = Unquote(words[0]);
    for (size_t i = 1; i < words.size(); ++i) c.args.push_back(words[i]);
    // Only `expect text`, `expect log`, `echo` and values keep their quote marker.
    std::string err = verbs.Check(c.verb, [&] {
      std::vector<std::string> plain;
      for (auto& w : c.args) plain.push_back(Unquote(w));
      return plain;
    }());
    if (!err.empty()) {
      out.error = "line " + std::to_string(number) + ": " + err;
      return out;
    }
    for (auto& w : c.args) w = Unquote(w);
    out.commands.push_back(std::move(c));
  }
  return out;
}

}  // namespace ll
