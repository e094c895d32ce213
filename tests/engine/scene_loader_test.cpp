// Bad scene data stops the load with one message naming the file, the object and the field, and
// the scene that runs stays; good data wires fields and buttons by path.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "tests/engine/engine_fixture.h"

namespace ll::testing {
namespace {

using Json = nlohmann::json;

// Writes small scene files into the scratch folder, loads them with LoadSceneNow and checks what
// the log, the scene and the probes show afterwards. Two tests walk tables of bad scenes: each
// case replaces scene1.json while scene 0 is loaded, and must add one log line and leave scene 0
// in place. The other three load good data and look at the objects built from references,
// templates and repeated table rows. Small builders put the JSON together, and ProbeJson supplies
// components whose fields can be read back.
struct BadScene {
  const char* what;
  // Raw text and not Json, so that a case can hold a file that does not parse.
  std::string text;                   // scene1.json
  // Each part is searched for separately, so their order in the line is not checked.
  std::vector<std::string> mentions;  // parts of the one error line
  // When this is empty nothing is written and a frag.json from an earlier case stays on disk, so a
  // case that includes it has to bring its own.
  std::string fragment = "";          // frag.json, when the case includes one
};

// A braced list whose entries are all pairs opening with a string becomes a JSON object, so this
// yields one with the single key "objects". The same rule shapes the braces in the cases below:
// one pair of braces too few turns a list of objects into an object.
Json Objects(Json list) { return Json{{"objects", list}}; }
// The fixed name is what the cases look for in the message: 'Go' at the top level, 'Canvas/Go' as
// a child.
Json Button(Json actions) { return {{"name", "Go"}, {"ui", {{"kind", "button"}, {"actions", actions}}}}; }

// The cases lean on what the fixture registers: Probe with its fields and the operations Poke and
// Add, of which Add takes an integer, and the tables "stops" and "lines". That is why "prices" is
// a table nobody reads.
std::vector<BadScene> BadScenes() {
  // Gives the operation cases a target that resolves, so that only the op or its argument is at
  // fault.
  Json board = {{"name", "Board"}, {"components", {ProbeJson("b")}}};
  // The expected messages count components and actions from 0 but table rows from 1: the second of
  // two stops is "row 2", and a repeat asking for rows 1 to 3 of a one-row table is told the range
  // is 1..1.
  return {
      {"unknown component",
       Objects({{{"name", "Board"}, {"components", {{{"type", "Jetpack"}}}}}}).dump(),
       {"scene1.json", "object 'Board'", "components[0].type", "unknown component type \"Jetpack\""}},
      {"unknown field",
       Objects({{{"name", "Board"}, {"components", {{{"type", "Probe"}, {"fields", {{"colour", 1}}}}}}}}).dump(),
       {"scene1.json", "object 'Board'", "Probe.colour", "has no field \"colour\""}},
      {"unknown operation",
       Objects({board, {{"name", "Canvas"}, {"children", {Button({{{"target", "Board"}, {"op", "Fly"}}})}}}}).dump(),
       {"scene1.json", "object 'Canvas/Go'", "ui.actions[0].op", "\"Fly\""}},
      {"operation missing its integer",
       Objects({board, Button({{{"target", "Board"}, {"op", "Add"}}})}).dump(),
       {"object 'Go'", "ui.actions[0].arg", "takes an integer"}},
      {"dangling field reference",
       Objects({{{"name", "Board"}, {"components", {ProbeJson("b", {{"target", "Hospital/Pick"}})}}}}).dump(),
       {"scene1.json", "object 'Board'", "Probe.target", "no object at \"Hospital/Pick\""}},
      {"dangling button target",
       Objects({Button({{{"target", "Nowhere"}, {"op", "Poke"}}})}).dump(),
       {"object 'Go'", "ui.actions[0].target", "no object at \"Nowhere\""}},
      {"text field given a number",
       Objects({{{"name", "Board"}, {"components", {{{"type", "Probe"}, {"fields", {{"label", 5}}}}}}}}).dump(),
       {"object 'Board'", "Probe.label", "a text expected"}},
      {"integer field given text",
       Objects({{{"name", "Board"}, {"components", {ProbeJson("b", {{"count", "three"}})}}}}).dump(),
       {"object 'Board'", "Probe.count", "an integer expected"}},
      {"object field given a number",
       Objects({{{"name", "Board"}, {"components", {ProbeJson("b", {{"target", 4}})}}}}).dump(),
       {"object 'Board'", "Probe.target"}},
      {"position given text",
       Objects({{{"name", "Board"}, {"position", "up"}}}).dump(),
       {"object 'Board'", "field 'position'", "expected 3 numbers"}},
      {"margins beside a size",
       Objects({{{"name", "Sheet"}, {"ui", {{"size", {10, 10}}, {"margins", {1, 2, 3, 4}}}}}}).dump(),
       {"object 'Sheet'", "ui.margins", "no anchor, offset or size"}},
      {"unknown key on an object",
       Objects({{{"name", "Board"}, {"colour", "red"}}}).dump(),
       {"object 'Board'", "field 'colour'", "unknown key"}},
      {"unknown layer",
       Objects({{{"name", "Mark"}, {"mesh", {{"mesh", "arrow"}, {"layer", "sky"}}}}}).dump(),
       {"object 'Mark'", "mesh.layer", "unknown layer \"sky\""}},
      {"camera layers not a list",
       Objects({{{"name", "Cam"}, {"camera", {{"layers", "map"}}}}}).dump(),
       {"object 'Cam'", "camera.layers", "expected a list"}},
      {"malformed JSON", "{\"objects\": [ {\"name\": \"Board\" ", {"scene1.json", "malformed JSON"}},
      {"missing fragment", Json{{"include", {"nope.json"}}}.dump(), {"nope.json", "cannot open the file"}},
      {"fragment outside the data folder",
       Json{{"include", {"../elsewhere.json"}}}.dump(),
       {"../elsewhere.json", "inside the data folder"}},
      {"malformed included fragment",
       Json{{"include", {"frag.json"}}}.dump(),
       {"frag.json", "malformed JSON"},
       "{\"objects\": [}"},
      {"table nobody reads",
       Json{{"tables", {{"prices", Json::array()}}}}.dump(),
       {"scene1.json", "tables.prices", "no table"}},
      {"row its reader refuses",
       Json{{"tables", {{"stops", {{{"place", "School"}}, {{"place", 4}}}}}}}.dump(),
       {"tables.stops", "row 2", "\"place\""}},
      {"repeat of a missing key",
       Json{{"tables", {{"stops", {{{"place", "School"}}}}}},
            {"objects", {{{"repeat", {{"table", "stops"}}}, {"object", {{"name", "Go{colour}"}}}}}}}
           .dump(),
       {"scene1.json", "repeat of row 1", "no \"colour\""}},
      {"repeat within a repeat of a key neither row has",
       Json{{"tables", {{"stops", {{{"place", "School"}}}}, {"lines", {{{"place", "North"}}}}}},
            {"objects",
             {{{"repeat", {{"table", "lines"}}},
               {"object",
                {{"name", "Line"},
                 {"children", {{{"repeat", {{"table", "stops"}}}, {"object", {{"name", "Go{colour}"}}}}}}}}}}}}
           .dump(),
       {"scene1.json", "Line/repeat of row 1", "no \"colour\""}},
      {"repeat beyond the table",
       Json{{"tables", {{"stops", {{{"place", "School"}}}}}},
            {"objects", {{{"repeat", {{"table", "stops"}, {"rows", {1, 3}}}}, {"object", {{"name", "Go"}}}}}}}
           .dump(),
       {"repeat", "repeat.rows", "1..1"}},
      {"fault inside an included fragment",
       Json{{"include", {"frag.json"}}}.dump(),
       {"frag.json", "object 'Deep/Board'", "unknown component type \"Jetpack\""},
       Objects({{{"name", "Deep"}, {"children", {{{"name", "Board"}, {"components", {{{"type", "Jetpack"}}}}}}}}})
           .dump()},
  };
}

// One engine serves all the cases, so each bad load also runs on whatever the one before it left
// behind.
TEST_F(EngineTest, BadSceneDataNamesFileObjectAndFieldAndKeepsTheRunningScene) {
  Write("scene0.json", Objects({{{"name", "Keep"}, {"components", {ProbeJson("keep")}}}}));
  Engine& e = Start(2);
  ASSERT_TRUE(e.LoadSceneNow(0));
  e.Frame(0.02f);
  for (const BadScene& c : BadScenes()) {
    SCOPED_TRACE(c.what);
    Write("scene1.json", c.text);
    if (!c.fragment.empty()) Write("frag.json", c.fragment);
    // Taken after the files are written and right before the load, so the difference counts the
    // load's own messages.
    size_t before = e.log().total();
    // Drops the calls recorded so far, so that whatever the check after the load finds came from
    // the load itself.
    TakeCalls();
    EXPECT_FALSE(e.LoadSceneNow(1));
    // An ASSERT, because the lines below read the last log entry and would otherwise take an older
    // message for this case's.
    ASSERT_EQ(e.log().total(), before + 1) << "exactly one message";
    const LogLine& line = e.log().lines().back();
    EXPECT_EQ(line.level, LogLevel::Error);
    for (auto& m : c.mentions) EXPECT_NE(line.text.find(m), std::string::npos) << line.text << "\n  lacks: " << m;
    EXPECT_EQ(e.sceneIndex(), 0);
    EXPECT_NE(e.scene()->FindByName("Keep"), nullptr);
    EXPECT_TRUE(TakeCalls().empty()) << "nothing of the broken scene woke, nothing of the old one was destroyed";
    // An empty record only shows that the load touched nothing. One more frame shows that Keep is
    // still being updated; its other calls land in the record too, so Update is searched for and
    // the record is not compared whole.
    e.Frame(0.02f);
    Calls frame = TakeCalls();
    EXPECT_NE(std::find(frame.begin(), frame.end(), "keep:Update"), frame.end()) << "the running scene goes on";
  }
}

// Scene data that would hang the load (a pipe), crash it (nesting past the stack), read outside
// the data folder (a link) or exhaust memory (objects and overlapping bodies without end) stops
// with the loader's one line naming the file (and the object where there is one).
struct RefusedScene {
  const char* what;
  // A function and not a text, since some cases need a pipe, a folder or a link on disk. It runs
  // just before its load, so the large texts are built one at a time.
  std::function<void(const std::string& dir)> prepare;  // writes scene1.json and what it uses
  std::vector<std::string> mentions;
};

// Opens all the levels before closing them, so each object is the only child of the one before.
// The loop writes plain text, so nothing on the test's side has to recurse through 10 000 levels.
// Names count from 0, which makes L200 the 201st level.
std::string NestedObjects(int levels) {
  std::string text = "{\"objects\": [";
  for (int i = 0; i < levels; ++i) text += "{\"name\": \"L" + std::to_string(i) + "\", \"children\": [";
  for (int i = 0; i < levels; ++i) text += "]}";
  return text + "]}";
}

// The extra text goes inside each object after its name, so it must be empty or begin with a
// comma. No object gets a position, so colliders given this way share one place. Names count from
// 0: with 257 objects the last is O256, the first one past a limit of 256.
std::string ManyObjects(size_t count, const std::string& extra) {
  std::string text = "{\"objects\": [";
  for (size_t i = 0; i < count; ++i)
    text += (i ? "," : "") + std::string("{\"name\": \"O") + std::to_string(i) + "\"" + extra + "}";
  return text + "]}";
}

// Takes a full path, unlike the fixture's Write, because the prepare functions are handed only a
// folder and one file has to lie outside it.
void WriteText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// Several limits are tried one step past their edge: 201 levels, 257 bodies, 4 097 colliders, 50
// 001 objects. Nesting is tried at two depths because the messages differ: 201 levels are reported
// at L200's children, 10 000 already at L207.
TEST_F(EngineTest, SceneDataThatWouldHangCrashOrExhaustMemoryIsRefusedByName) {
  // Lies beside the scratch folder, yet its path begins with the folder's own, so comparing the
  // two as bare text prefixes would count it as inside.
  const std::string outside = dir_ + "-outside.json";
  // Valid JSON, so its place is the only thing wrong with it.
  WriteText(outside, "{}");
  const std::vector<RefusedScene> cases = {
      {"10 000 levels of children",
       [](const std::string& d) { WriteText(d + "/scene1.json", NestedObjects(10000)); },
       {"scene1.json", "object 'L0/L1/L2", "/L207'", "objects at most 200 levels deep"}},
      {"201 levels of children",
       [](const std::string& d) { WriteText(d + "/scene1.json", NestedObjects(201)); },
       {"scene1.json", "/L200'", "field 'children'", "nest deeper than 200 levels"}},
      {"an include that is a pipe",
       [](const std::string& d) {
         // Nobody writes to this pipe, so an ordinary open for reading would block for good. The
         // loader has to learn what kind of file it is before it reads.
         mkfifo((d + "/pipe.json").c_str(), 0600);
         WriteText(d + "/scene1.json", "{\"include\": [\"pipe.json\"]}");
       },
       {"\"pipe.json\" is not a regular file"}},
      {"an include that is a folder",
       [](const std::string& d) {
         std::filesystem::create_directory(d + "/folder.json");
         WriteText(d + "/scene1.json", "{\"include\": [\"folder.json\"]}");
       },
       {"\"folder.json\" is not a regular file"}},
      {"an include linked to a file outside",
       [&](const std::string& d) {
         // The link itself sits in the data folder under an ordinary name, unlike the
         // "../elsewhere.json" case, so only following it shows where it leads.
         std::filesystem::create_symlink(outside, d + "/link.json");
         WriteText(d + "/scene1.json", "{\"include\": [\"link.json\"]}");
       },
       {"\"link.json\" leads outside the data folder"}},
      {"a texture that is a pipe",
       [](const std::string& d) {
         // Files named by a texture are held to the same rule as includes, and here the message
         // also names the field.
         mkfifo((d + "/dirt.png").c_str(), 0600);
         WriteText(d + "/scene1.json", "{\"textures\": {\"Dirt\": {\"file\": \"dirt.png\"}}}");
       },
       {"scene1.json", "textures.Dirt.file", "\"dirt.png\" is not a regular file"}},
      {"257 overlapping rigid bodies",
       [](const std::string& d) {
         // All 257 bodies coincide, which would make 257 * 256 / 2 = 32 896 overlapping pairs. The
         // collider count stays far below its own limit, so the body limit is the one that
         // answers.
         WriteText(d + "/scene1.json", ManyObjects(257, ", \"collider\": {}, \"rigidBody\": {}"));
       },
       {"scene1.json", "object 'O256'", "more than 256 rigid bodies"}},
      {"4 097 colliders in one place",
       [](const std::string& d) { WriteText(d + "/scene1.json", ManyObjects(4097, ", \"collider\": {}")); },
       {"scene1.json", "object 'O4096'", "field 'collider'", "more than 4096 colliders"}},
      {"50 001 objects",
       [](const std::string& d) { WriteText(d + "/scene1.json", ManyObjects(50001, "")); },
       {"scene1.json", "object 'O50000'", "more than 50000 objects"}},
      {"a repeat that fills a long place into a text many times",
       [](const std::string& d) {
         // The file stays small, about 200 kB, but each copy's text holds 200 places of 20 000
         // letters, some 4 000 200 bytes with the spaces. Four copies come to 16 000 800 bytes,
         // under 16 MiB (16 777 216); the fifth goes past it, hence "row 5".
         std::string many;
         for (int i = 0; i < 200; ++i) many += "{place} ";
         Json rows = Json::array();
         for (int i = 0; i < 10; ++i) rows.push_back({{"place", std::string(20000, 'x')}});
         Json button = {{"name", "Go"}, {"ui", {{"kind", "button"}, {"text", many}}}};
         WriteText(d + "/scene1.json", Json{{"tables", {{"stops", rows}}},
                                            {"objects", {{{"repeat", {{"table", "stops"}}}, {"object", button}}}}}
                                           .dump());
       },
       {"scene1.json", "object 'repeat of row 5'", "field 'ui.text'", "more than 16 MiB"}},
      {"a file past 8 MiB",
       [](const std::string& d) {
         // Blanks between the brackets keep this a valid, empty scene, so at 9 MiB only its size
         // is at fault.
         WriteText(d + "/scene1.json", "{\"objects\": [" + std::string(9u << 20, ' ') + "]}");
       },
       {"scene1.json", "more than the 8 MiB a scene file may hold"}},
  };
  Write("scene0.json", Objects({{{"name", "Keep"}}}));
  Engine& e = Start(2);
  ASSERT_TRUE(e.LoadSceneNow(0));
  for (const RefusedScene& c : cases) {
    SCOPED_TRACE(c.what);
    c.prepare(dir_);
    size_t before = e.log().total();
    EXPECT_FALSE(e.LoadSceneNow(1));
    ASSERT_EQ(e.log().total(), before + 1) << "exactly one message";
    const std::string& line = e.log().lines().back().text;
    for (auto& m : c.mentions) EXPECT_NE(line.find(m), std::string::npos) << line.substr(0, 400) << "\n  lacks: " << m;
    // Written out in full, the path from L0 to L200 alone would take 894 characters, so the loader
    // has to shorten it. That is why the deepest case looks for the start and the end of the path
    // separately.
    EXPECT_LT(line.size(), 600u) << "one readable line";
    EXPECT_NE(e.scene()->FindByName("Keep"), nullptr);
  }
  // The fixture's destructor removes only dir_, and this file lies beside it.
  std::filesystem::remove(outside);
}

// References cross both files and point forwards: Board names a child of Hospital, which is
// declared after it, and part.json extends Hospital, which only scene0.json declares. Paths can
// therefore be resolved only once the objects of both files are known.
TEST_F(EngineTest, SceneDataWiresFieldsTemplatesAndExtensionsByPath) {
  Write("part.json", Json{{"templates",
                           {{{"name", "Mission1Obj"},
                             {"position", {3, 0, 4}},
                             {"children", {{{"name", "Patient"}, {"tag", "Patient"}}}}}}},
                          {"extend", {{{"target", "Hospital"}, {"components", {ProbeJson("added")}}}}}});
  Write("scene0.json",
        Json{{"include", {"part.json"}},
             {"objects",
              {{{"name", "Board"}, {"components", {ProbeJson("board", {{"target", "Hospital/Pick"}, {"count", 2}})}}},
               {{"name", "Dispatcher"}, {"components", {ProbeJson("dispatch", {{"target", "Mission1Obj"}})}}},
               {{"name", "Hospital"}, {"children", {{{"name", "Pick"}, {"active", false}}}}}}}});
  Engine& e = Start(1);
  // The streamed text is evaluated only when the assertion fails, so the log may be empty after a
  // good load.
  ASSERT_TRUE(e.LoadSceneNow(0)) << e.log().lines().back().text;
  // Compares addresses: the field must hold the very object in the scene, not a copy of it.
  EXPECT_EQ(ProbeOn("Board").target.get(), &Object("Hospital/Pick"))
      << "a reference may point at a later, hidden object";
  EXPECT_EQ(ProbeOn("Board").count, 2);
  // The same kind of field can name a template, although searches of the live scene pass over it
  // and its children.
  GameObject* tmpl = ProbeOn("Dispatcher").target.get();
  ASSERT_NE(tmpl, nullptr);
  EXPECT_TRUE(tmpl->isTemplate());
  EXPECT_EQ(e.scene()->FindWithTag("Patient"), nullptr) << "a template is no live object";
  EXPECT_EQ(ProbeOn("Hospital").label, "added");
  GameObject* copy = e.scene()->Instantiate(*tmpl, tmpl->position(), tmpl->rotation());
  // The copy takes the template's name unchanged, with no suffix to tell the two apart.
  EXPECT_EQ(copy->name, "Mission1Obj");
  EXPECT_EQ(copy->position(), Vec3(3, 0, 4));
  // Copying brings the children along, so the tag that found nothing a moment ago now finds the
  // copy's Patient.
  EXPECT_NE(e.scene()->FindWithTag("Patient"), nullptr);
}

// A table given in one fragment feeds a repeat in another: one object per row, each text's
// "{key}" filled from its row, a lone "{key}" keeping the row's number, the offsets in a grid.
TEST_F(EngineTest, ATableStampsOutOneObjectPerRow) {
  Write("stops.json", Json{{"tables",
                            {{"stops",
                              {{{"place", "School"}, {"metres", 420}},
                               {{"place", "Park"}, {"metres", 90}},
                               {{"place", "Market"}, {"metres", 700}},
                               {{"place", "Harbour"}, {"metres", 1200}}}}}}});
  // Name and text mix keys with other characters and come out as texts. The count is a lone key
  // and has to arrive as a number, since an integer field refuses text.
  Json button = {{"name", "Go{place}"},
                 {"ui", {{"kind", "button"}, {"text", "{place}, {metres} m"}, {"offset", {0, 10}}}},
                 {"components", {ProbeJson("{place}", {{"count", "{metres}"}})}}};
  // Rows count from 1 and both ends are included, so {2, 4} takes Park, Market and Harbour and
  // leaves School out. With two columns and a step of (100, 50) from the object's own (0, 10),
  // they land at (0, 10), (100, 10) and (0, 60).
  Write("scene0.json",
        Json{{"include", {"stops.json"}},
             {"objects",
              {{{"name", "Panel"},
                {"children",
                 {{{"repeat", {{"table", "stops"}, {"rows", {2, 4}}, {"offsetStep", {100, 50}}, {"columns", 2}}},
                   {"object", button}},
                  {{"name", "Close"}}}}}}}});
  Engine& e = Start(1);
  ASSERT_TRUE(e.LoadSceneNow(0)) << e.log().lines().back().text;
  const auto& children = Object("Panel").children();
  // Three copies and the Close button: the repeat entry leaves no object of its own.
  ASSERT_EQ(children.size(), 4u);
  EXPECT_EQ(children[0]->name, "GoPark");
  EXPECT_EQ(children[1]->name, "GoMarket");
  EXPECT_EQ(children[3]->name, "Close") << "the copies stand where the repeat stood";
  EXPECT_EQ(Object("Panel/GoMarket").ui->text, "Market, 700 m");
  EXPECT_EQ(ProbeOn("Panel/GoMarket").count, 700);
  EXPECT_EQ(ProbeOn("Panel/GoPark").label, "Park");
  EXPECT_EQ(Object("Panel/GoPark").ui->offset, Vec2(0, 10));
  EXPECT_EQ(Object("Panel/GoMarket").ui->offset, Vec2(100, 10));
  EXPECT_EQ(Object("Panel/GoHarbour").ui->offset, Vec2(0, 60)) << "two columns, then the next line";
  // The table keeps all its rows whatever a repeat picks from it, so School is here although no
  // button was made for it.
  const auto& rows = e.scene()->Table<Stop>("stops");
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].place, "School");
  EXPECT_EQ(rows[0].metres, 420);
  // Asking in code for a table the scene lacks gives an empty list, whereas scene data that names
  // an unknown table is refused.
  EXPECT_TRUE(e.scene()->Table<Stop>("prices").empty());
}

// A repeat within a repeat stamps its own rows into each copy: its objects see the keys of their
// own row and of the row around them, their own row winning a key both have, and the rows it
// takes may come from the row around it.
TEST_F(EngineTest, ARepeatWithinARepeatSeesBothRows) {
  // Both tables have a "place", which puts the precedence to the test; "first" and "last" are
  // there only to choose the stops of each line.
  Write("stops.json", Json{{"tables",
                            {{"stops",
                              {{{"place", "School"}, {"metres", 420}},
                               {{"place", "Park"}, {"metres", 90}},
                               {{"place", "Market"}, {"metres", 700}},
                               {{"place", "Harbour"}, {"metres", 1200}}}},
                             {"lines",
                              {{{"place", "North"}, {"line", "N"}, {"first", 1}, {"last", 2}},
                               {{"place", "South"}, {"line", "S"}, {"first", 3}, {"last", 4}}}}}}});
  // Takes "metres" from the stop's row and "line" from the row around it. "place" is in both, and
  // the stop's own must win: LineN's second child reads "Park", not "North".
  Json stop = {{"name", "{line}{place}"}, {"ui", {{"kind", "text"}, {"text", "{place}, {metres} m, line {line}"}}}};
  // The bounds are lone keys, so they are filled with numbers from the outer row before the inner
  // repeat picks its stops: 1 to 2 gives line N School and Park, 3 to 4 gives line S Market and
  // Harbour.
  Json line = {{"name", "Line{line}"},
               {"children", {{{"repeat", {{"table", "stops"}, {"rows", {"{first}", "{last}"}}}}, {"object", stop}}}}};
  Write("scene0.json",
        Json{{"include", {"stops.json"}}, {"objects", {{{"repeat", {{"table", "lines"}}}, {"object", line}}}}});
  Engine& e = Start(1);
  ASSERT_TRUE(e.LoadSceneNow(0)) << e.log().lines().back().text;
  // Two children each, not four, shows that the bounds were read afresh for each line.
  ASSERT_EQ(Object("LineN").children().size(), 2u);
  ASSERT_EQ(Object("LineS").children().size(), 2u);
  EXPECT_EQ(Object("LineN/NPark").ui->text, "Park, 90 m, line N");
  EXPECT_EQ(Object("LineS/SMarket").ui->text, "Market, 700 m, line S");
  EXPECT_EQ(Object("LineS/SHarbour").ui->text, "Harbour, 1200 m, line S");
}

}  // namespace
}  // namespace ll::testing
