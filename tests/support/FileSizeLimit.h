#ifndef QV_TEST_FILE_SIZE_LIMIT_H
#define QV_TEST_FILE_SIZE_LIMIT_H

#include <sys/resource.h>

namespace qvtest {

// While it lives, files of this process may grow only to so many bytes:
// writes past that fail with EFBIG, as writes to a full disk fail, instead
// of the signal killing the test.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit before{};
    void (*previousHandler)(int) = nullptr;
};

}  // namespace qvtest

#endif
