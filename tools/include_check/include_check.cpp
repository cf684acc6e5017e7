/*
 * Loads a target graph from JSON, checks the source tree against it and returns the problems as
 * text. Run calls ReadGraph, then Check, which builds a Checker for a single pass. Its constructor
 * indexes the listed sources by path, by folder and stem, and by stem alone; the lookups after it
 * depend on those maps. CheckFile resolves each include, finds the header's owners and compares
 * them with the targets visible to the including one, while LinkProblems looks at the links alone.
 * Owners and visible sets are cached on first use.
 */
#include "include_check.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <system_error>
#include <tuple>

namespace tools::include_check {

namespace fs = std::filesystem;

namespace {

bool IsLibrary(const std::string& type) {
  return type == "STATIC_LIBRARY" || type == "SHARED_LIBRARY" || type == "MODULE_LIBRARY" ||
         type == "OBJECT_LIBRARY" || type == "INTERFACE_LIBRARY";
}

bool IsCode(const fs::path& p) {
  const std::string ext = p.extension().string();
  return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc" || ext == ".inl";
}

bool IsHeader(const fs::path& p) {
  const std::string ext = p.extension().string();
  return ext == ".h" || ext == ".hpp" || ext == ".inl";
}

// Gives paths one spelling, since they serve as map keys and are compared part by part. Symlinks
// are resolved in the part that exists; on an error the path is only tidied as text.
fs::path Normal(const fs::path& p) {
  std::error_code ec;
  fs::path c = fs::weakly_canonical(p, ec);
  return ec ? p.lexically_normal() : c;
}

// Compares whole path components, so a/bc is not under a/b. A folder counts as under itself.
bool Under(const fs::path& file, const fs::path& dir) {
  auto [d, f] = std::mismatch(dir.begin(), dir.end(), file.begin(), file.end());
  return d == dir.end();
}

bool IsFile(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

// A link item as a target name: "$<BUILD_INTERFACE:x>" is x; "$<LINK_ONLY:x>"
// passes no usage requirements on and, like other expressions, counts as none.
std::string LinkName(const std::string& item) {
  static const std::string kBuild = "$<BUILD_INTERFACE:";
  if (item.rfind(kBuild, 0) == 0 && item.back() == '>')
    return item.substr(kBuild.size(), item.size() - kBuild.size() - 1);
  if (item.rfind("$<", 0) == 0) return "";
  return item;
}

struct Include {
  int line;
  std::string path;
};

// Works line by line without a preprocessor, so an include inside a block comment or a disabled
// #if counts as well. A file that cannot be opened gives an empty list.
std::vector<Include> ReadIncludes(const fs::path& file) {
  static const std::regex kInclude(R"(^\s*#\s*include\s*"([^"]+)\")");
  std::vector<Include> out;
  std::ifstream in(file);
  std::string text;
  int line = 0;
  std::smatch m;
  while (std::getline(in, text)) {
    ++line;
    if (text.find("include") == std::string::npos) continue;
    if (std::regex_search(text, m, kInclude)) out.push_back({line, m[1].str()});
  }
  return out;
}

class Checker {
 public:
  // Keeps a reference to the graph, which must outlive the checker. A target's index in g.targets
  // is its id throughout the class, and dirs_ is filled in the same order.
  explicit Checker(const Graph& g) : g_(g), root_(Normal(g.source_root)) {
    for (const auto& r : g.include_roots) roots_.push_back(Normal(r));
    for (size_t i = 0; i < g.targets.size(); ++i) {
      const Target& t = g.targets[i];
      by_name_[t.name] = i;
      dirs_.push_back(Normal(t.dir));
      for (const std::string& s : t.sources) {
        fs::path p = fs::path(s).is_absolute() ? fs::path(s) : t.dir / s;
        p = Normal(p);
        // Sources outside the tree, such as generated ones in a separate build folder, are neither
        // checked nor indexed for finding owners.
        if (!Under(p, root_)) continue;
        sources_[p].push_back(i);
        stems_[p.parent_path() / p.stem()].push_back(i);
        by_stem_[p.stem().string()].push_back(i);
      }
    }
  }

  Report Run() {
    // Listed sources, then every other file of the tree that has a target.
    for (const auto& [file, owners] : sources_)
      for (size_t t : owners) CheckFile(file, t);
    Walk(root_);
    // Walk meets files in an unspecified directory order, so sorting is what keeps the output the
    // same from run to run.
    std::sort(findings_.begin(), findings_.end(), [](const Finding& a, const Finding& b) {
      return std::tie(a.file, a.line, a.target) < std::tie(b.file, b.line, b.target);
    });
    Report report;
    report.includes = std::move(findings_);
    report.links = LinkProblems();
    return report;
  }

 private:
  // The in-tree targets a target links, directly or by a linked target's public links.
  std::vector<size_t> DirectLinks(size_t t) {
    std::vector<size_t> out;
    std::vector<std::string> items = g_.targets[t].links;
    items.insert(items.end(), g_.targets[t].interface_links.begin(),
                 g_.targets[t].interface_links.end());
    for (const std::string& item : items) {
      std::string name = item;
      // The wrapper is taken off because such a link still counts for layers and cycles. Visible
      // hands the raw item to LinkName instead, which gives no name for it.
      static const std::string kLinkOnly = "$<LINK_ONLY:";
      if (name.rfind(kLinkOnly, 0) == 0 && name.back() == '>')
        name = name.substr(kLinkOnly.size(), name.size() - kLinkOnly.size() - 1);
      auto found = by_name_.find(LinkName(name));
      if (found == by_name_.end() || found->second == t) continue;
      if (std::find(out.begin(), out.end(), found->second) == out.end())
        out.push_back(found->second);
    }
    return out;
  }

  // Index of the layer of a target; none for a target outside every layer.
  std::optional<size_t> Layer(size_t t) {
    std::optional<size_t> best;
    size_t best_depth = 0;
    for (size_t i = 0; i < g_.layers.size(); ++i) {
      const fs::path layer = Normal(g_.layers[i]);
      const size_t depth = std::distance(layer.begin(), layer.end());
      // The deepest folder wins whatever its place in the list: with layers engine and
      // engine/render, a target in engine/render/gl gets the second.
      if (Under(dirs_[t], layer) && (!best || depth > best_depth)) {
        best = i;
        best_depth = depth;
      }
    }
    return best;
  }

  std::string LayerName(size_t i) {
    return Normal(g_.layers[i]).lexically_relative(root_).generic_string();
  }

  std::vector<std::string> LinkProblems() {
    std::vector<std::string> out;
    const size_t n = g_.targets.size();
    std::vector<std::vector<size_t>> edges(n);
    for (size_t t = 0; t < n; ++t) edges[t] = DirectLinks(t);
    for (size_t t = 0; t < n; ++t) {
      std::optional<size_t> mine = Layer(t);
      if (!mine) continue;
      for (size_t d : edges[t]) {
        std::optional<size_t> theirs = Layer(d);
        // A larger index is a higher layer, so a target of layer 0 that links one of layer 2 is
        // reported and the reverse is not. Links within one layer pass.
        if (theirs && *theirs > *mine)
          out.push_back(g_.targets[t].name + " (" + LayerName(*mine) + ") links " +
                        g_.targets[d].name + " of the higher layer " + LayerName(*theirs));
      }
    }
    // Cycles: a depth-first walk reports each back edge with its path.
    std::vector<int> state(n, 0);  // 0 new, 1 on the path, 2 done
    std::vector<size_t> path;
    std::function<void(size_t)> visit = [&](size_t t) {
      state[t] = 1;
      path.push_back(t);
      for (size_t d : edges[t]) {
        if (state[d] == 1) {
          std::string text = "link cycle:";
          // The path may begin before the cycle does. With A -> B -> C -> B it holds A, B, C;
          // printing starts at B and gives "link cycle: B -> C -> B".
          auto from = std::find(path.begin(), path.end(), d);
          for (auto it = from; it != path.end(); ++it) text += " " + g_.targets[*it].name + " ->";
          out.push_back(text + " " + g_.targets[d].name);
        } else if (state[d] == 0) {
          visit(d);
        }
      }
      path.pop_back();
      state[t] = 2;
    };
    for (size_t t = 0; t < n; ++t)
      if (state[t] == 0) visit(t);
    return out;
  }

  // Checks unlisted files for the target that Owner gives them. One without an owner is skipped
  // here and is reached only through a file that includes it.
  void Walk(const fs::path& dir) {
    std::error_code ec;
    if (IsFile(dir / "CMakeCache.txt")) return;  // a build folder inside the tree
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      const fs::path p = it->path();
      const std::string name = p.filename().string();
      if (name.empty() || name[0] == '.') continue;
      if (it->is_directory(ec)) {
        // The prefix counts only directly below the root; a folder such as engine/build_info is
        // still walked.
        if (dir == root_ && name.rfind("build", 0) == 0) continue;
        Walk(p);
      } else if (IsCode(p)) {
        fs::path n = Normal(p);
        if (sources_.count(n)) continue;
        if (auto owner = Owner(n)) CheckFile(n, *owner);
      }
    }
  }

  // The target of a file that no target lists.
  std::optional<size_t> Owner(const fs::path& file) {
    auto cached = owner_cache_.find(file);
    if (cached != owner_cache_.end()) return cached->second;
    std::optional<size_t> found = FindOwner(file);
    owner_cache_[file] = found;
    return found;
  }

  // Tries the rules in order and stops at the first that answers. When several targets list the
  // matching source, the first in graph order is taken.
  std::optional<size_t> FindOwner(const fs::path& file) {
    auto listed = sources_.find(file);
    if (listed != sources_.end()) return listed->second.front();
    // A source of the same name beside it.
    auto beside = stems_.find(file.parent_path() / file.stem());
    if (beside != stems_.end()) return beside->second.front();
    // A header of a separate include tree: root/<ns>/<module>/<name>.h goes
    // with a source <name>.cpp below the tree's parent, preferring the
    // folder <module>; failing that, with the library of a folder <module>.
    for (const fs::path& r : roots_) {
      if (r == root_ || !Under(file, r) || !IsHeader(file)) continue;
      // For engine/include/engine/core/x.h with the root engine/include, base is engine, module is
      // core and the stem is x. A target that builds x.cpp and has the folder engine/src/core
      // matches at once; one in engine/src is kept only as the fallback.
      const fs::path base = r.parent_path();
      const std::string module = file.parent_path().filename().string();
      std::optional<size_t> any;
      auto named = by_stem_.find(file.stem().string());
      if (named != by_stem_.end()) {
        for (size_t t : named->second) {
          if (!Under(dirs_[t], base)) continue;
          if (dirs_[t].filename() == module) return t;
          if (!any) any = t;
        }
      }
      if (any) return any;
      for (size_t t = 0; t < dirs_.size(); ++t)
        if (IsLibrary(g_.targets[t].type) && dirs_[t].filename() == module &&
            Under(dirs_[t], base) && dirs_[t] != base)
          return t;
    }
    // The nearest folder below the root that holds targets: its one library.
    // A folder of programs only (tests, tools) owns no header: one there is a
    // helper, checked as part of what includes it.
    for (fs::path d = file.parent_path(); d != root_ && Under(d, root_); d = d.parent_path()) {
      bool any = false;
      std::vector<size_t> libraries;
      for (size_t t = 0; t < dirs_.size(); ++t) {
        if (dirs_[t] != d) continue;
        any = true;
        if (IsLibrary(g_.targets[t].type)) libraries.push_back(t);
      }
      // Two libraries in one folder leave the owner open. That ends the climb, as a folder of
      // programs does, so a library further up does not claim the file.
      if (libraries.size() == 1) return libraries.front();
      if (any) return std::nullopt;
      if (!d.has_parent_path() || d.parent_path() == d) break;
    }
    return std::nullopt;
  }

  // Starts with the target itself and follows both kinds of its own links, but only
  // interface_links beyond them. If A links B, and B links C privately and D publicly, A sees A, B
  // and D.
  const std::set<size_t>& Visible(size_t t) {
    auto it = visible_.find(t);
    if (it != visible_.end()) return it->second;
    std::set<size_t> seen{t};
    std::vector<std::string> direct = g_.targets[t].links;
    direct.insert(direct.end(), g_.targets[t].interface_links.begin(),
                  g_.targets[t].interface_links.end());
    std::function<void(const std::string&)> add = [&](const std::string& item) {
      auto found = by_name_.find(LinkName(item));
      // The insert also stops at a target already seen, so a link cycle cannot recurse forever.
      if (found == by_name_.end() || !seen.insert(found->second).second) return;
      for (const std::string& next : g_.targets[found->second].interface_links) add(next);
    };
    for (const std::string& item : direct) add(item);
    return visible_[t] = std::move(seen);
  }

  // Looks beside the including file first, then in the include roots in their order, as compilers
  // do for quoted includes. The first hit wins.
  std::optional<fs::path> Resolve(const fs::path& from, const std::string& include) {
    fs::path beside = from.parent_path() / include;
    if (IsFile(beside)) return Normal(beside);
    for (const fs::path& r : roots_)
      if (IsFile(r / include)) return Normal(r / include);
    return std::nullopt;
  }

  // Tells a stale path from an external header. With a folder engine in the tree, "engine/gone.h"
  // counts as stale, while "gone.h" has no folder part and is ignored.
  bool NamesSourceFolder(const std::string& include) {
    const auto slash = include.find('/');
    if (slash == std::string::npos || slash == 0) return false;
    std::error_code ec;
    return fs::is_directory(root_ / include.substr(0, slash), ec);
  }

  // Records the pair before reading, which ends the recursion when helpers include each other. The
  // key holds the target because a helper's includes may be visible to one target and not to
  // another.
  void CheckFile(const fs::path& file, size_t t) {
    if (!checked_.insert({t, file}).second) return;
    for (const Include& inc : ReadIncludes(file)) {
      std::optional<fs::path> header = Resolve(file, inc.path);
      if (!header) {
        if (NamesSourceFolder(inc.path)) AddFinding(file, inc, t, "");
        continue;
      }
      std::vector<size_t> owners;
      auto listed = sources_.find(*header);
      if (listed != sources_.end())
        owners = listed->second;
      else if (auto owner = Owner(*header))
        owners = {*owner};
      if (owners.empty()) {
        CheckFile(*header, t);  // a shared helper: its includes count as this file's
        continue;
      }
      const std::set<size_t>& visible = Visible(t);
      const bool ok =
          std::any_of(owners.begin(), owners.end(), [&](size_t o) { return visible.count(o) > 0; });
      if (!ok) AddFinding(file, inc, t, g_.targets[owners.front()].name);
    }
  }

  void AddFinding(const fs::path& file, const Include& inc, size_t t, std::string owner) {
    Finding f;
    f.file = file.lexically_relative(root_).generic_string();
    f.line = inc.line;
    f.include = inc.path;
    f.target = g_.targets[t].name;
    f.owner = std::move(owner);
    findings_.push_back(std::move(f));
  }

  const Graph& g_;
  fs::path root_;
  std::vector<fs::path> roots_;
  std::vector<fs::path> dirs_;
  std::map<std::string, size_t> by_name_;
  std::map<fs::path, std::vector<size_t>> sources_;
  std::map<fs::path, std::vector<size_t>> stems_;
  std::map<std::string, std::vector<size_t>> by_stem_;
  std::map<fs::path, std::optional<size_t>> owner_cache_;
  std::map<size_t, std::set<size_t>> visible_;
  std::set<std::pair<size_t, fs::path>> checked_;
  std::vector<Finding> findings_;
};

// A missing key gives an empty list. An element that is not a string throws, which ReadGraph turns
// into its error text.
std::vector<std::string> Strings(const nlohmann::json& j, const char* key) {
  std::vector<std::string> out;
  if (!j.contains(key)) return out;
  for (const auto& v : j.at(key)) out.push_back(v.get<std::string>());
  return out;
}

}  // namespace

std::string Finding::Text() const {
  std::ostringstream s;
  s << file << ":" << line << ": includes \"" << include << "\"";
  if (owner.empty())
    s << ", which does not exist (checked for " << target << ")";
  else
    s << " of " << owner << ", which " << target << " does not link";
  return s.str();
}

// The keys source_root and targets, and each target's name and dir, are required; the others may
// be absent.
std::optional<Graph> ReadGraph(const fs::path& file, std::string* error) {
  std::ifstream in(file);
  if (!in) {
    *error = "cannot read " + file.string();
    return std::nullopt;
  }
  try {
    const nlohmann::json j = nlohmann::json::parse(in);
    const fs::path here = fs::absolute(file).parent_path();
    auto place = [](const fs::path& base, const std::string& p) {
      fs::path path(p);
      return path.is_absolute() ? path : base / path;
    };
    Graph g;
    // Only source_root is taken from the graph file's folder; the other folders are taken from
    // source_root. With /p/out/graph.json and source_root "..", a target dir "engine" becomes
    // /p/out/../engine, which Normal later folds to /p/engine.
    g.source_root = place(here, j.at("source_root").get<std::string>());
    for (const std::string& r : Strings(j, "include_roots"))
      g.include_roots.push_back(place(g.source_root, r));
    for (const std::string& l : Strings(j, "layers")) g.layers.push_back(place(g.source_root, l));
    for (const auto& t : j.at("targets")) {
      Target target;
      target.name = t.at("name").get<std::string>();
      target.type = t.value("type", "");
      target.dir = place(g.source_root, t.at("dir").get<std::string>());
      target.sources = Strings(t, "sources");
      target.links = Strings(t, "links");
      target.interface_links = Strings(t, "interface_links");
      g.targets.push_back(std::move(target));
    }
    return g;
  } catch (const std::exception& e) {
    *error = file.string() + ": " + e.what();
    return std::nullopt;
  }
}

Report Check(const Graph& graph) {
  return Checker(graph).Run();
}

// Appends to both strings, so neither may be null. The summary goes to out even when problems were
// found.
int Run(const std::vector<std::string>& args, std::string* out, std::string* err) {
  if (args.size() != 1) {
    *err += "usage: include_check <module_graph.json>\n";
    return 2;
  }
  std::string error;
  std::optional<Graph> graph = ReadGraph(args[0], &error);
  if (!graph) {
    *err += "include_check: " + error + "\n";
    return 2;
  }
  const Report report = Check(*graph);
  for (const std::string& l : report.links) *err += l + "\n";
  for (const Finding& f : report.includes) *err += f.Text() + "\n";
  *out += "include_check: " + std::to_string(graph->targets.size()) + " targets, " +
          std::to_string(report.links.size()) + " link problem(s), " +
          std::to_string(report.includes.size()) + " include(s) of targets not linked\n";
  return report.ok() ? 0 : 1;
}

}  // namespace tools::include_check
