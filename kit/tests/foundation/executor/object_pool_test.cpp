/*
 * Checks a pool that keeps idle objects and passes ownership in and out as unique_ptr. The pool
 * calls a factory for new objects and one hook on Get and another on Release, which the fixture
 * uses to number the items, count their uses and list the released ids.
 */
#include "kit/foundation/executor/object_pool.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/testing/test_world.h"

using WimoWORKS::Utils::ObjectPool;

namespace {

struct Item {
  int id = 0;
  int uses = 0;
};

class ObjectPoolTest : public engine::testing::EngineTest {
 protected:
  int made = 0;
  std::vector<int> released;
  // Ids follow the order of creation, starting at 1.
  ObjectPool<Item> Make(int initial, int max) {
    return ObjectPool<Item>(
        [this] {
          return std::make_unique<Item>(Item{++made, 0});
        },
        [](Item& i) { ++i.uses; }, [this](Item& i) { released.push_back(i.id); }, initial, max);
  }
};

TEST_F(ObjectPoolTest, HandsOutIdleObjectsLastInFirstOutAndMakesMoreOnDemand) {
  auto pool = Make(3, 3);
  EXPECT_EQ(pool.Count(), 3);
  EXPECT_EQ(made, 3);
  std::vector<std::unique_ptr<Item>> out;
  // The pool starts with 1, 2 and 3, so Get gives 3, 2, 1 and then makes 4. The hook on Get runs
  // for new objects as well as idle ones.
  for (int i = 0; i < 4; ++i) out.push_back(pool.Get());
  EXPECT_EQ(made, 4);
  EXPECT_EQ(pool.Count(), 0);
  EXPECT_EQ(out[0]->id, 3);  // the last one pushed
  EXPECT_EQ(out[3]->id, 4);
  for (auto& i : out) EXPECT_EQ(i->uses, 1);
}

TEST_F(ObjectPoolTest, ReleaseIntoAFullPoolDropsTheObjectAfterOnRelease) {
  auto pool = Make(0, 2);
  EXPECT_EQ(pool.Count(), 0);
  auto a = pool.Get();
  auto b = pool.Get();
  auto c = pool.Get();
  pool.Release(std::move(a));
  pool.Release(std::move(b));
  pool.Release(std::move(c));
  // The hook also ran for item 3, although the pool was full with 1 and 2 and did not keep it.
  EXPECT_EQ(released, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(pool.Count(), 2);
  EXPECT_EQ(pool.Get()->id, 2);
  pool.Clear();
  EXPECT_EQ(pool.Count(), 0);
}

TEST_F(ObjectPoolTest, MissingFactoryOrItemIsLoggedAndHarmless) {
  ObjectPool<Item> no_factory(nullptr, nullptr, nullptr, 3, 5);
  EXPECT_TRUE(logs().Contains("_objectFactory"));
  EXPECT_EQ(no_factory.Count(), 0);
  EXPECT_EQ(no_factory.Get(), nullptr);

  auto pool = Make(1, 5);
  pool.Release(nullptr);
  EXPECT_TRUE(logs().Contains("_item"));
  EXPECT_EQ(pool.Count(), 1);
  EXPECT_TRUE(released.empty());
}

}  // namespace
