/*
 * Checks the text action of input scripts, first in the parser and then in a running world. Each
 * table row is parsed on its own and compared with the expected text or the exact error. The last
 * test attaches a script and steps frame by frame to see when the text reaches TextInput.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/input/input_script.h"
#include "engine/testing/test_world.h"
#include "engine/ui/text_input.h"

namespace {

using engine::InputScript;
using engine::TextInput;

TEST(InputScriptTextTest, TextStepsParseTheirQuotedString) {
  struct Case {
    const char* line;
    const char* text;
  } cases[] = {
      {"5 text \"open sesame\"", "open sesame"},
      {"5 text \"\"", ""},
      {"5   text   \"a # not a comment\"  # a comment", "a # not a comment"},
      {"5 text \"say \\\"hi\\\" \\\\ back\"", "say \"hi\" \\ back"},
      {"5 text \"a\\nb\"", "a\\nb"},  // only \" and \\ are escapes
  };
  for (const Case& c : cases) {
    InputScript s;
    std::string err;
    ASSERT_TRUE(InputScript::Parse(c.line, &s, &err)) << c.line << ": " << err;
    ASSERT_EQ(s.steps().size(), 1u) << c.line;
    EXPECT_EQ(s.steps()[0].action, InputScript::Step::Action::Text);
    EXPECT_EQ(s.steps()[0].frame, 5);
    EXPECT_EQ(s.steps()[0].text, c.text) << c.line;
  }
  struct Bad {
    const char* text;
    const char* error;
  } bad[] = {
      {"1 text", "line 1: text needs a quoted string"},
      {"1 text open", "line 1: text needs a quoted string"},
      {"1 text # \"commented\"", "line 1: text needs a quoted string"},
      {"\n2 text \"open", "line 2: text has no closing quote"},
      {"2 text \"a\\\"", "line 1: text has no closing quote"},
      {"1 text \"a\" \"b\"", "line 1: text takes one quoted string"},
      {"1 text \"a\" b", "line 1: text takes one quoted string"},
  };
  for (const Bad& c : bad) {
    InputScript s;
    std::string err;
    EXPECT_FALSE(InputScript::Parse(c.text, &s, &err)) << c.text;
    EXPECT_EQ(err, c.error) << c.text;
  }
}

TEST(InputScriptTextTest, ATextStepIsTypedAtItsFrame) {
  engine::testing::TestWorld tw;
  // TextInput is static, so text left from before is dropped first.
  TextInput::Clear();
  InputScript s;
  std::string err;
  ASSERT_TRUE(InputScript::Parse("3 text \"typed\"\n3 key return\n", &s, &err)) << err;
  s.Attach();
  tw.Step(2);
  // Frames 1 and 2 have run and the step belongs to frame 3.
  EXPECT_EQ(TextInput::Take(), "");
  tw.Step();
  // The return key pressed in the same frame adds nothing to the text.
  EXPECT_EQ(TextInput::Take(), "typed");
  TextInput::Clear();
}

}  // namespace
