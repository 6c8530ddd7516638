#ifndef QV_TEST_PRIVATE_DISPLAY_H
#define QV_TEST_PRIVATE_DISPLAY_H

// The test kit's X server of a test's own, under the name the engine's own
// tests use.
#include <quorvane/testing/PrivateDisplay.h>

namespace qvtest {
using PrivateDisplay = qv::testing::PrivateDisplay;
}  // namespace qvtest

#endif
