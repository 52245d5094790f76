#include <gtest/gtest.h>
TEST(NetlibPlaceholder, Builds) {}
