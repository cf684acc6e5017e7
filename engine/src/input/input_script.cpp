/*
 * Turns a text script into a list of input steps ordered by frame and hands it to InputState for
 * playback. Load reads a file and passes its text to Parse, which checks it line by line and
 * stores the steps only when all lines are valid. Attach then gives the current InputState its own
 * copy of them.
 */
#include "engine/input/input_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "input_state.h"

namespace engine {

namespace {
// The whole string has to be used up, so "12x" and an empty string both fail. The number read from
// "12x" may still have been written to out, so callers must go by the result.
bool ParseInt(const std::string& s, int* out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), *out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// from_chars also accepts "inf" and "nan", which the isfinite test turns away.
bool ParseFloat(const std::string& s, float* out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), *out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(*out);
}

// The frame after `frame` for the release half of a tap or key; false when
// there is none.
bool NextFrame(int frame, int* out) {
  // Adding one to the largest int would overflow.
  if (frame == std::numeric_limits<int>::max()) return false;
  *out = frame + 1;
  return true;
}

// Takes the name by value because it is lowered in place, which makes key names case-insensitive.
bool KeyByName(std::string name, KeyCode* out) {
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  static const std::pair<const char*, KeyCode> kKeys[] = {{"escape", KeyCode::Escape},
                                                          {"space", KeyCode::Space},
                                                          {"return", KeyCode::Return},
                                                          {"backspace", KeyCode::Backspace},
                                                          {"tab", KeyCode::Tab}};
  for (auto& [n, k] : kKeys)
    if (name == n) {
      *out = k;
      return true;
    }
  return false;
}

// The quoted text of a `text` step, from the line as written (a '#' inside
// the quotes is text). False with the reason when it is not one string.
bool QuotedText(const std::string& line, std::string* out, std::string* why) {
  // The first "text" on the line is the action word, since only an integer frame number comes
  // before it.
  size_t open = line.find("text");
  if (open != std::string::npos) open = line.find_first_not_of(" \t", open + 4);
  if (open == std::string::npos || line[open] != '"') {
    *why = "text needs a quoted string";
    return false;
  }
  out->clear();
  size_t i = open + 1;
  for (; i < line.size() && line[i] != '"'; ++i) {
    if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\'))
      ++i;
    *out += line[i];
  }
  if (i >= line.size()) {
    *why = "text has no closing quote";
    return false;
  }
  // After the closing quote only blanks or a comment may follow; '\r' is allowed for files with
  // CRLF line ends.
  const size_t rest = line.find_first_not_of(" \t\r", i + 1);
  if (rest != std::string::npos && line[rest] != '#') {
    *why = "text takes one quoted string";
    return false;
  }
  return true;
}
}  // namespace

// On failure out keeps its former steps, and error, which may be null, gets the line number and
// reason.
bool InputScript::Parse(const std::string& text, InputScript* out, std::string* error) {
  std::vector<Step> steps;
  bool touch = true;
  std::istringstream in(text);
  std::string line;
  int line_no = 0;
  auto fail = [&](const std::string& why) {
    if (error) *error = "line " + std::to_string(line_no) + ": " + why;
    return false;
  };
  while (std::getline(in, line)) {
    ++line_no;
    // Kept from before the comment is cut off, because QuotedText has to see a '#' inside the
    // quotes.
    const std::string raw = line;
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream ls(line);
    std::vector<std::string> tok;
    for (std::string t; ls >> t;) tok.push_back(t);
    if (tok.empty()) continue;
    if (tok.size() == 1 && (tok[0] == "touch" || tok[0] == "mouse")) {
      // A line with just "touch" or "mouse" sets the mode for the steps after it, up to the next
      // such line. Touch is the mode at the start.
      touch = tok[0] == "touch";
      continue;
    }
    Step st;
    st.touch = touch;
    if (tok.size() < 2 || !ParseInt(tok[0], &st.frame) || st.frame < 0)
      return fail("expected a frame number and an action");
    const std::string& act = tok[1];
    auto position = [&](size_t at) {
      // The coordinates must be the last two tokens: "10 press 5 7" has four, which fits at = 2.
      if (tok.size() != at + 2 || !ParseFloat(tok[at], &st.position.x) ||
          !ParseFloat(tok[at + 1], &st.position.y))
        return false;
      st.has_position = true;
      return true;
    };
    if (act == "press" || act == "move" || act == "tap") {
      if (!position(2)) return fail(act + " needs X and Y");
      st.action = act == "move" ? Step::Action::Move : Step::Action::Press;
      steps.push_back(st);
      if (act == "tap") {
        // A tap becomes two steps: "10 tap 5 7" presses at frame 10 and releases at frame 11, both
        // at (5, 7).
        Step rel = st;
        if (!NextFrame(st.frame, &rel.frame)) return fail("tap needs a frame after it to release");
        rel.action = Step::Action::Release;
        steps.push_back(rel);
      }
    } else if (act == "release") {
      // Without coordinates has_position stays unset, and playback uses the pointer position it
      // has at that time.
      if (tok.size() != 2 && !position(2)) return fail("release takes no position or X and Y");
      st.action = Step::Action::Release;
      steps.push_back(st);
    } else if (act == "key") {
      if (tok.size() != 3 || !KeyByName(tok[2], &st.key)) return fail("unknown key");
      st.action = Step::Action::Key;
      steps.push_back(st);
      // The key goes up one frame later, as with a tap.
      Step upst = st;
      if (!NextFrame(st.frame, &upst.frame)) return fail("key needs a frame after it to release");
      upst.action = Step::Action::KeyUp;
      steps.push_back(upst);
    } else if (act == "pause") {
      if (tok.size() != 3 || !ParseFloat(tok[2], &st.seconds) || !(st.seconds > 0))
        return fail("pause needs a number of seconds above 0");
      st.action = Step::Action::Pause;
      steps.push_back(st);
    } else if (act == "text") {
      std::string why;
      if (!QuotedText(raw, &st.text, &why)) return fail(why);
      st.action = Step::Action::Text;
      steps.push_back(st);
    } else {
      return fail("unknown action " + act);
    }
  }
  // Playback stops at the first step that is not due yet, so the frames must ascend. The sort is
  // stable to keep the written order within a frame: after "5 tap 1 1" and "6 press 2 2", the
  // tap's release at frame 6 still comes before the new press.
  std::stable_sort(steps.begin(), steps.end(),
                   [](const Step& a, const Step& b) { return a.frame < b.frame; });
  out->steps_ = std::move(steps);
  return true;
}

bool InputScript::Load(const std::string& path, InputScript* out, std::string* error) {
  std::error_code ec;
  // The error_code overload does not throw; a path that does not exist counts as no folder here
  // and fails at the open below.
  if (std::filesystem::is_directory(path, ec)) {
    if (error) *error = path + " is a folder, not a script file";
    return false;
  }
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    if (error) *error = "cannot read " + path;
    return false;
  }
  std::stringstream ss;
  ss << f.rdbuf();
  if (f.bad()) {
    if (error) *error = "cannot read " + path;
    return false;
  }
  return Parse(ss.str(), out, error);
}

// Each call adds a separate playback that starts at the first step, independent of this object's
// lifetime.
void InputScript::Attach() const {
  if (InputState* s = InputState::Get()) s->AddScript(steps_);
}

}  // namespace engine
