#ifndef QV_TEST_SCRIPTED_INPUT_H
#define QV_TEST_SCRIPTED_INPUT_H

// The test kit's scripted input, under the name the engine's own tests use.
#include <quorvane/testing/ScriptedInput.h>

namespace qvtest {
using ScriptedInput = qv::testing::ScriptedInput;
}  // namespace qvtest

#endif
