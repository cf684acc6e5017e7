/*
 * Checks that an observable value notifies its listeners when it changes, and not when it is set
 * to an equal value.
 */
#include "kit/foundation/executor/observable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using WimoWORKS::Utils::Observable;

namespace {

TEST(ObservableTest, RaisesOnlyOnChangeWithTheNewValueStored) {
  Observable<std::string> value = std::string("a");
  std::vector<std::string> seen;
  // The new value must be stored before listeners run, so one that reads it back sees what it was
  // passed.
  value.OnValueChanged.Add([&](const std::string& v) {
    EXPECT_EQ(value.Value(), v);
    seen.push_back(v);
  });
  value.SetValue("a");
  EXPECT_TRUE(seen.empty());
  value.SetValue("b");
  value.SetValue("b");
  value.SetValue("c");
  EXPECT_EQ(seen, (std::vector<std::string>{"b", "c"}));
  EXPECT_EQ(value.Value(), "c");
}

}  // namespace
