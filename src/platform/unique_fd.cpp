/*
 * Replaces the owned descriptor, closing the old one and reporting its error.
 */
#include "platform/unique_fd.h"

#include <cerrno>

namespace velmora {

int UniqueFd::reset(int fd) {
  int error = 0;
  if (fd_ >= 0 && ::close(fd_) != 0) error = errno;
  fd_ = fd;
  return error;
}

}  // namespace velmora
