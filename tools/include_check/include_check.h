#pragma once
// The layering check: every file of a target includes only headers of that
// target or of targets it links (directly, or through their public links, as
// CMake passes on usage requirements). A private link of a linked target does
// not count.
//
// Input is the target graph the build writes (module_graph.json): each
// target's type, folder, sources, links and public links, and the include
// folders of the source tree. A file belongs to the target that lists it as a
// source; a header to the target that builds a source of the same name beside
// it or in the mirrored folder of a separate include tree (engine/include/
// engine/core/x.h and engine/src/core/x.cpp), else to the library of the
// nearest folder with targets. Files of no target (helpers in a folder of
// tests or tools) are checked as part of each file that includes them.
//
// The links themselves must form no cycle, and a target must not link one of
// a higher layer: `layers` lists folders from the lowest up (a target is in
// the layer of the longest folder that holds it; one in none is free).
//
// Only quoted includes are read. One that resolves to no file is reported
// when its first folder is a folder of the source tree (a stale path), and
// otherwise left alone (system and generated headers).

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tools::include_check {

struct Target {
  std::string name;
  std::string type;  // STATIC_LIBRARY, EXECUTABLE, INTERFACE_LIBRARY, ...
  std::filesystem::path dir;
  std::vector<std::string> sources;
  std::vector<std::string> links;
  std::vector<std::string> interface_links;
};

struct Graph {
  std::filesystem::path source_root;
  std::vector<std::filesystem::path> include_roots;
  std::vector<std::filesystem::path> layers;
  std::vector<Target> targets;
};

// Reads the graph; relative folders are taken from the graph file's folder.
// Empty, with `error` set, when the file is missing or malformed.
std::optional<Graph> ReadGraph(const std::filesystem::path& file, std::string* error);

struct Finding {
  std::string file;  // relative to the source root
  int line = 0;
  std::string include;
  std::string target;  // the target the file was checked for
  std::string owner;   // the target of the included header; empty when it does not exist
  std::string Text() const;
};

struct Report {
  // Every include of every target's files that breaks the rule, by file and line.
  std::vector<Finding> includes;
  // Link cycles and links to a higher layer, one line each.
  std::vector<std::string> links;
  bool ok() const { return includes.empty() && links.empty(); }
};

Report Check(const Graph& graph);

// The command: include_check <module_graph.json>. Prints each finding to
// `err`; returns 0 when there is none, 1 when there are, 2 on a bad graph.
int Run(const std::vector<std::string>& args, std::string* out, std::string* err);

}  // namespace tools::include_check
