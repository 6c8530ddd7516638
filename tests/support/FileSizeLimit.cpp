/*
 * Lowers the soft file-size limit and ignores SIGXFSZ while an object lives; the destructor puts
 * back the saved limit and handler.
 */
#include "support/FileSizeLimit.h"

#include <csignal>

namespace qvtest {

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &before);
    previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = before;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previousHandler);
}

}  // namespace qvtest
