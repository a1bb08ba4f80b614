/*
 * Records callback order in one string while RunDue is given rising clock times. The times are
 * absolute: taken as steps, 0.1 + 1.0 + 1.0 would reach 2.1 and run e on the third call.
 */
#include "platform/services/service_queue.h"

#include <gtest/gtest.h>

#include <string>

namespace Engine {
namespace {

TEST(ServiceQueue, DueActionsRunByDueTimeThenPostingOrderAndLaterPostsWait) {
  ServiceQueue queue;
  std::string ran;
  queue.Post(0.5f, [&] { ran += "c"; });
  queue.Post(0.2f, [&] { ran += "a"; });
  queue.Post(0.2f, [&] {
    ran += "b";
    queue.Post(0.0f, [&] { ran += "d"; });
  });
  queue.Post(2.0f, [&] { ran += "e"; });
  queue.RunDue(0.1);
  EXPECT_EQ("", ran);
  queue.RunDue(1.0);
  EXPECT_EQ("abc", ran);
  queue.RunDue(1.0);
  EXPECT_EQ("abcd", ran);
  EXPECT_FALSE(queue.Empty());
  queue.RunDue(2.0);
  EXPECT_EQ("abcde", ran);
  EXPECT_TRUE(queue.Empty());
}

}  // namespace
}  // namespace Engine
