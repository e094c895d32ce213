// Rules the whole tree keeps: nothing starts a shell (no system(), popen() or "sh -c"), and the
// store never builds SQL out of data: every statement is fixed text and every value is bound
// through a parameter. The first is read from the sources; the second both from the sources and
// from the statements SQLite actually runs while the store writes hostile keys.
#include <sqlite3.h>

#include <iterator>
#include <regex>
#include <set>

#include "tests/reliability/reliability_support.h"

namespace ll::reliability {
namespace {

struct SourceFile {
  std::string path;  // relative to the source tree
  std::string code;  // the text with comments blanked out (string literals kept)
};

// Comments become spaces, so that prose such as "the file system (" is not read as code.
std::string WithoutComments(const std::string& text) {
  std::string out = text;
  enum { Code, Line, Block, String, Char } state = Code;
  for (size_t i = 0; i < out.size(); ++i) {
    char c = out[i], next = i + 1 < out.size() ? out[i + 1] : '\0';
    switch (state) {
      case Code:
        if (c == '/' && next == '/') state = Line, out[i] = ' ';
        else if (c == '/' && next == '*') state = Block, out[i] = ' ', out[++i] = ' ';
        else if (c == '"') state = String;
        else if (c == '\'') state = Char;
        break;
      case Line:
        if (c == '\n') state = Code;
        else out[i] = ' ';
        break;
      case Block:
        if (c == '*' && next == '/') state = Code, out[i] = ' ', out[++i] = ' ';
        else if (c != '\n') out[i] = ' ';
        break;
      case String:
      case Char:
        if (c == '\\') ++i;
        else if ((state == String && c == '"') || (state == Char && c == '\'')) state = Code;
        break;
    }
  }
  return out;
}

// Every C++ file of the game, engine, app, tests, benchmarks and fuzz targets.
std::vector<SourceFile> Sources() {
  std::vector<SourceFile> files;
  const fs::path root = LL_SOURCE_DIR;
  for (const char* dir : {"app", "platform", "game", "tests", "bench", "fuzz"}) {
    if (!fs::exists(root / dir)) continue;
    for (const auto& e : fs::recursive_directory_iterator(root / dir)) {
      const std::string ext = e.path().extension().string();
      if (ext != ".cpp" && ext != ".h" && ext != ".cc" && ext != ".hpp") continue;
      std::ifstream in(e.path());
      files.push_back({fs::relative(e.path(), root).string(),
                       WithoutComments(std::string(std::istreambuf_iterator<char>(in), {}))});
    }
  }
  return files;
}

int LineOf(const std::string& text, size_t offset) {
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(offset), '\n'));
}

// "file:line: match" for every match of `pattern` over all sources.
std::vector<std::string> Find(const std::vector<SourceFile>& files, const std::regex& pattern) {
  std::vector<std::string> hits;
  for (const auto& f : files)
    for (auto it = std::sregex_iterator(f.code.begin(), f.code.end(), pattern); it != std::sregex_iterator(); ++it)
      hits.push_back(f.path + ":" + std::to_string(LineOf(f.code, static_cast<size_t>(it->position()))) + ": " +
                     it->str());
  return hits;
}

std::string Lines(const std::vector<std::string>& hits) {
  std::string text;
  for (const auto& h : hits) text += "  " + h + "\n";
  return text;
}

TEST(SourceRules, NothingStartsAShell) {
  const auto files = Sources();
  ASSERT_GT(files.size(), 20u) << "the source tree was not found at " << LL_SOURCE_DIR;
  struct Rule {
    const char* what;
    std::regex pattern;
  };
  // The patterns below name system and popen calls; the lines themselves are not calls.
  const Rule rules[] = {
      {"system()", std::regex(R"((^|[^\w.>])(std::|::)?system\s*\()")},  // finds system calls
      {"popen()", std::regex(R"(\bpopen\s*\()")},  // finds popen calls
      {"wordexp()", std::regex(R"(\bwordexp\s*\()")},
      {"a shell by name", std::regex(R"re("(/bin/|/usr/bin/)?(sh|bash|dash|zsh)")re")},
      {"a shell command line", std::regex(R"re("-c")re")},
  };
  std::vector<SourceFile> others;  // this file names what it forbids
  for (const auto& f : files)
    if (f.path != "tests/reliability/source_rules_test.cpp") others.push_back(f);
  for (const Rule& rule : rules) {
    auto hits = Find(others, rule.pattern);
    EXPECT_TRUE(hits.empty()) << rule.what << " in:\n" << Lines(hits);
  }
}

// Every statement handed to SQLite is a literal, a `const char*` initialised with one, or a
// `const char* sql` parameter of a helper; nothing formats SQL text.
TEST(SourceRules, SqlIsFixedTextOnly) {
  const auto files = Sources();
  auto formatting = Find(files, std::regex(R"(\bsqlite3_(v?mprintf|snprintf|str_appendf)\b)"));
  EXPECT_TRUE(formatting.empty()) << "SQL text formatted in:\n" << Lines(formatting);

  const std::regex call(R"(\bsqlite3_(prepare(_v2|_v3|16\w*)?|exec)\s*\(\s*[^,]+,\s*([^,]+),)");
  int calls = 0;
  for (const auto& f : files) {
    if (f.path.rfind("tests/", 0) == 0) continue;  // tests may query the file any way they like
    for (auto it = std::sregex_iterator(f.code.begin(), f.code.end(), call); it != std::sregex_iterator(); ++it) {
      ++calls;
      std::string arg = (*it)[3].str();
      arg.erase(0, arg.find_first_not_of(" \n\t"));
      arg.erase(arg.find_last_not_of(" \n\t") + 1);
      bool literal = !arg.empty() && arg.front() == '"';
      // A named constant of fixed text, in this file or in a header of the store (the schema).
      auto definesIt = [&](const std::string& code) {
        return std::regex_search(code, std::regex("const char\\* " + arg + " =\\s*\""));
      };
      bool constant = std::regex_match(arg, std::regex(R"([A-Za-z_]\w*)")) &&
                      std::any_of(files.begin(), files.end(), [&](const auto& g) { return definesIt(g.code); });
      bool parameter = arg == "sql" && f.code.find("const char* sql") != std::string::npos;
      EXPECT_TRUE(literal || constant || parameter)
          << f.path << ":" << LineOf(f.code, static_cast<size_t>(it->position())) << ": SQL from \"" << arg << "\"";
    }
  }
  EXPECT_GT(calls, 0) << "no SQLite call was found: the pattern no longer matches the store";
}

// Every statement SQLite prepares on any connection of this process, as the text it was given.
std::vector<std::string>& Statements() {
  static std::vector<std::string> statements;
  return statements;
}

int Traced(unsigned, void*, void* stmt, void*) {
  if (const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(stmt))) Statements().push_back(sql);
  return 0;
}

int WatchConnection(sqlite3* db, const char**, const sqlite3_api_routines*) {
  sqlite3_trace_v2(db, SQLITE_TRACE_STMT, Traced, nullptr);
  return SQLITE_OK;
}

TEST(SourceRules, KeysAndValuesNeverBecomeSqlText) {
  ASSERT_EQ(sqlite3_auto_extension(reinterpret_cast<void (*)()>(WatchConnection)), SQLITE_OK);
  Statements().clear();
  TempDir dir;
  const std::string path = dir / "progress.db";
  const std::vector<std::string> keys = {"Cash'); DROP TABLE entries; --", "x\" OR 1=1 --", "carsel", "%s%n"};
  {
    Log log;
    log.SetEcho(false);
    auto store = KeyValueStore::Open(path, log);
    ASSERT_TRUE(store->persistent());
    for (size_t i = 0; i < keys.size(); ++i) {
      store->SetInt(keys[i], 918273645 + static_cast<int>(i));
      store->SetFloat(keys[i] + ".f", 0.123456f);
    }
  }
  Log log;
  log.SetEcho(false);
  auto store = KeyValueStore::Open(path, log);  // and read back through the load statements
  sqlite3_reset_auto_extension();
  for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(store->GetInt(keys[i]), 918273645 + static_cast<int>(i));
  ASSERT_FALSE(Statements().empty()) << "no statement was traced";
  for (const std::string& sql : Statements()) {
    EXPECT_EQ(sql.find("918273"), std::string::npos) << "a value in SQL text: " << sql;
    EXPECT_EQ(sql.find("0.123"), std::string::npos) << "a value in SQL text: " << sql;
    for (const std::string& key : keys) EXPECT_EQ(sql.find(key), std::string::npos) << "a key in SQL text: " << sql;
  }
}

}  // namespace
}  // namespace ll::reliability
