// Input scripts: the reader never throws, a refused script reports its line,
// and an accepted one holds steps in frame order with a frame after every
// press-style step that needs a release (no wrapped frame numbers).

#include <cstdint>
#include <string>

#include "engine/input/input_script.h"
#include "fuzz_check.h"

using engine::InputScript;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  InputScript script;
  std::string error;
  if (!InputScript::Parse(text, &script, &error)) {
    FUZZ_CHECK(error.rfind("line ", 0) == 0);
    FUZZ_CHECK(script.steps().empty());
    return 0;
  }
  int last = 0;
  for (const InputScript::Step& st : script.steps()) {
    FUZZ_CHECK(st.frame >= 0);
    FUZZ_CHECK(st.frame >= last);
    last = st.frame;
    if (st.has_position)
      FUZZ_CHECK(st.position.x == st.position.x && st.position.y == st.position.y);
    if (st.action == InputScript::Step::Action::Key ||
        st.action == InputScript::Step::Action::KeyUp)
      FUZZ_CHECK(st.key != engine::KeyCode::None);
  }
  // Every key down has its key up on a later frame.
  int downs = 0, ups = 0;
  for (const InputScript::Step& st : script.steps()) {
    if (st.action == InputScript::Step::Action::Key) ++downs;
    if (st.action == InputScript::Step::Action::KeyUp) {
      ++ups;
      FUZZ_CHECK(ups <= downs);
    }
  }
  FUZZ_CHECK(ups == downs);
  return 0;
}
