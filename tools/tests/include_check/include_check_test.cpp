/*
 * Runs the include checker on a small source tree written to a temporary folder. The fixture
 * writes sources and a module graph that fit each other; a test then plants an include or a link,
 * or replaces the graph, and compares the findings or the command's exit code and error text. The
 * expected counts hold only because the unplanted tree gives no findings, which the first test
 * establishes.
 */
#include "include_check.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using tools::include_check::Check;
using tools::include_check::Finding;
using tools::include_check::Graph;
using tools::include_check::ReadGraph;
using tools::include_check::Report;

// A small tree of the repository's shape: an engine module with its headers
// in a separate include tree, three libraries (mid links low publicly and
// hidden privately), a program linking top, and a helper header beside it.
const std::map<std::string, std::string> kTree = {
    {"engine/include/engine/core/clock.h", "#pragma once\n"},
    {"engine/src/core/clock.cpp", "#include \"engine/core/clock.h\"\n"},
    {"lib/low/low.h", "#pragma once\n#include \"engine/core/clock.h\"\n#include <vector>\n"},
    {"lib/low/low.cpp", "#include \"lib/low/low.h\"\n#include \"generated_config.h\"\n"},
    {"lib/hidden/hidden.h", "#pragma once\n"},
    {"lib/hidden/hidden.cpp", "#include \"hidden.h\"\n"},
    {"lib/mid/mid.h", "#pragma once\n#include \"lib/low/low.h\"\n"},
    {"lib/mid/mid.cpp", "#include \"lib/mid/mid.h\"\n#include \"lib/hidden/hidden.h\"\n"},
    {"app/top/top.h", "#pragma once\n#include \"lib/mid/mid.h\"\n"},
    {"app/top/top.cpp",
     "#include \"app/top/top.h\"\n#include \"lib/low/low.h\"  // through mid's public link\n"},
    {"tests/helper.h", "#pragma once\n#include \"app/top/top.h\"\n"},
    {"tests/top_test.cpp", "#include \"helper.h\"\n"},
};

// The link graph that goes with kTree. Both link lists of mid name hidden, but the interface one
// wraps it in LINK_ONLY, CMake's mark for a private link of a static library: top may use low's
// headers through mid, but not hidden's. Threads::Threads is no target of this graph. The tests
// never change the working directory, so the source root "." has to be taken from the graph file's
// own folder.
const char* kGraph = R"({
  "source_root": ".",
  "include_roots": [".", "engine/include"],
  "layers": ["engine", "lib", "app"],
  "targets": [
    {"name": "eng_core", "type": "STATIC_LIBRARY", "dir": "engine/src/core",
     "sources": ["clock.cpp"], "links": [], "interface_links": []},
    {"name": "low", "type": "STATIC_LIBRARY", "dir": "lib/low",
     "sources": ["low.cpp"], "links": ["eng_core"], "interface_links": ["eng_core"]},
    {"name": "hidden", "type": "STATIC_LIBRARY", "dir": "lib/hidden",
     "sources": ["hidden.cpp"], "links": [], "interface_links": []},
    {"name": "mid", "type": "STATIC_LIBRARY", "dir": "lib/mid", "sources": ["mid.cpp"],
     "links": ["low", "hidden", "Threads::Threads"],
     "interface_links": ["low", "$<LINK_ONLY:hidden>", "Threads::Threads"]},
    {"name": "top", "type": "STATIC_LIBRARY", "dir": "app/top",
     "sources": ["top.cpp"], "links": ["mid"], "interface_links": ["mid"]},
    {"name": "top_test", "type": "EXECUTABLE", "dir": "tests",
     "sources": ["top_test.cpp"], "links": ["top"], "interface_links": []}
  ]
})";

class IncludeCheckTest : public ::testing::Test {
 protected:
  // The counter gives a new folder on every call, also when one test calls SetUp again; the
  // process id keeps test processes running side by side apart. remove_all clears what an earlier
  // process with the same id may have left.
  void SetUp() override {
    static std::atomic<int> counter{0};
    root_ = fs::temp_directory_path() /
            ("include_check_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
    fs::remove_all(root_);
    for (const auto& [path, text] : kTree) Write(path, text);
    Write("module_graph.json", kGraph);
  }
  void TearDown() override { fs::remove_all(root_); }

  void Write(const std::string& path, const std::string& text) {
    fs::create_directories((root_ / path).parent_path());
    std::ofstream(root_ / path) << text;
  }
  void Append(const std::string& path, const std::string& text) {
    std::ofstream(root_ / path, std::ios::app) << text;
  }

  // Reads the graph from disk on each call, so sources and graph changed just before are seen. An
  // unreadable graph fails the test here and yields an empty report, which lets the caller run on.
  Report CheckTree() {
    std::string error;
    std::optional<Graph> graph = ReadGraph(root_ / "module_graph.json", &error);
    EXPECT_TRUE(graph) << error;
    return graph ? Check(*graph) : Report{};
  }

  fs::path root_;
};

// Besides direct links this covers top.cpp reaching low through mid, hidden.cpp naming its header
// without a folder, and low.cpp naming a header that is nowhere in the tree.
TEST_F(IncludeCheckTest, TheLayeredTreePasses) {
  const Report report = CheckTree();
  for (const Finding& f : report.includes) ADD_FAILURE() << f.Text();
  for (const std::string& l : report.links) ADD_FAILURE() << l;
  EXPECT_TRUE(report.ok());
}

TEST_F(IncludeCheckTest, APlantedIncludeOfATargetNotLinkedIsFound) {
  struct Case {
    const char* name;
    const char* file;
    const char* include;
    // In order: file, line, include, the including target, the owning target. The owner is empty
    // when the path names no existing file.
    Finding expected;
  };
  const Case cases[] = {
      {"a low module includes one above it",
       "lib/low/low.cpp",
       "app/top/top.h",
       {"lib/low/low.cpp", 3, "app/top/top.h", "low", "top"}},
      {"a private link of a linked target is not passed on",
       "app/top/top.cpp",
       "lib/hidden/hidden.h",
       {"app/top/top.cpp", 3, "lib/hidden/hidden.h", "top", "hidden"}},
      {"a header includes what its target does not link",
       "lib/low/low.h",
       "lib/mid/mid.h",
       {"lib/low/low.h", 4, "lib/mid/mid.h", "low", "mid"}},
      {"a helper of no target counts for the program including it",
       "tests/helper.h",
       "lib/hidden/hidden.h",
       {"tests/helper.h", 3, "lib/hidden/hidden.h", "top_test", "hidden"}},
      {"a header of the separate include tree belongs to its module",
       "lib/hidden/hidden.cpp",
       "engine/core/clock.h",
       {"lib/hidden/hidden.cpp", 2, "engine/core/clock.h", "hidden", "eng_core"}},
      {"a stale path into the tree",
       "lib/mid/mid.cpp",
       "lib/low/gone.h",
       {"lib/mid/mid.cpp", 3, "lib/low/gone.h", "mid", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();  // a fresh tree for each case
    SetUp();
    Append(c.file, std::string("#include \"") + c.include + "\"\n");
    const Report report = CheckTree();
    // The planted line must give one finding and no second one. The check also guards the index
    // below; its failure ends the whole test, so later cases are not run.
    ASSERT_EQ(report.includes.size(), 1u);
    const Finding& f = report.includes[0];
    EXPECT_EQ(f.file, c.expected.file);
    EXPECT_EQ(f.line, c.expected.line);
    EXPECT_EQ(f.include, c.expected.include);
    EXPECT_EQ(f.target, c.expected.target);
    EXPECT_EQ(f.owner, c.expected.owner);
    EXPECT_TRUE(report.links.empty());
  }
}

// Neither name belongs to a file of the tree. The quoted one has no folder part, unlike the stale
// lib/low/gone.h above, which is reported.
TEST_F(IncludeCheckTest, SystemAndGeneratedIncludesAreLeftAlone) {
  Append("lib/low/low.cpp", "#include <string>\n#include \"aes_settings.h\"\n");
  EXPECT_TRUE(CheckTree().ok());
}

TEST_F(IncludeCheckTest, ALinkCycleAndALinkToAHigherLayerAreFound) {
  std::string graph = kGraph;
  // The quote before "links" keeps this from matching inside "interface_links", so only low's own
  // link list changes. top already links mid and mid links low, so this one edit gives both a link
  // upwards from lib to app and a cycle.
  const std::string from = R"("links": ["eng_core"])";
  graph.replace(graph.find(from), from.size(), R"("links": ["eng_core", "top"])");
  Write("module_graph.json", graph);
  const Report report = CheckTree();
  ASSERT_EQ(report.links.size(), 2u);
  EXPECT_EQ(report.links[0], "low (lib) links top of the higher layer app");
  EXPECT_EQ(report.links[1], "link cycle: low -> top -> mid -> low");
}

// Exit codes: 0 without findings, 1 with findings, 2 when the graph cannot be read or parsed or no
// argument is given.
TEST_F(IncludeCheckTest, TheCommandFailsOnAPlantedIncludeAndNamesIt) {
  const std::string graph = (root_ / "module_graph.json").string();
  std::string out, err;
  EXPECT_EQ(tools::include_check::Run({graph}, &out, &err), 0) << err;
  EXPECT_EQ(err, "");

  Append("lib/low/low.cpp", "#include \"lib/mid/mid.h\"\n");
  out.clear();
  EXPECT_EQ(tools::include_check::Run({graph}, &out, &err), 1);
  EXPECT_EQ(err, "lib/low/low.cpp:3: includes \"lib/mid/mid.h\" of mid, which low does not link\n");

  err.clear();
  EXPECT_EQ(tools::include_check::Run({(root_ / "missing.json").string()}, &out, &err), 2);
  EXPECT_NE(err.find("cannot read"), std::string::npos);
  // An array cut off in the middle: the file can be read but is not valid JSON, which gives 2 just
  // like a missing file.
  Write("module_graph.json", "{\"targets\": [");
  err.clear();
  EXPECT_EQ(tools::include_check::Run({graph}, &out, &err), 2);
  EXPECT_EQ(tools::include_check::Run({}, &out, &err), 2);
}

}  // namespace
