#include <quorvane/InputSource.h>

namespace qv {

InputSource::~InputSource() = default;

}  // namespace qv
