#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <stdexcept>

namespace pelto::test {

// While it lives, file permission bits bind this thread as they bind an ordinary user, also
// when the tests run as root (as CI does): the capabilities that override them are taken out
// of the effective set and put back afterwards. With alsoOwners, a file's owner and group bind
// too: giving a file away is refused as it is to an ordinary user.
class FilePermissionsApply {
  public:
    static constexpr bool alsoOwners = true;
    explicit FilePermissionsApply(bool owners = false) {
        if (!get(saved_)) throw std::runtime_error("capget failed");
        __user_cap_data_struct dropped[2] = {saved_[0], saved_[1]};
        dropped[0].effective &= ~(capBit(CAP_DAC_OVERRIDE) | capBit(CAP_DAC_READ_SEARCH));
        if (owners) dropped[0].effective &= ~(capBit(CAP_CHOWN) | capBit(CAP_FOWNER));
        if (!set(dropped)) throw std::runtime_error("capset failed");
    }
    ~FilePermissionsApply() { set(saved_); }
    FilePermissionsApply(const FilePermissionsApply&) = delete;
    FilePermissionsApply& operator=(const FilePermissionsApply&) = delete;

  private:
    static constexpr __u32 capBit(int cap) { return 1u << cap; }
    static bool get(__user_cap_data_struct* data) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        return syscall(SYS_capget, &header, data) == 0;
    }
    static bool set(__user_cap_data_struct* data) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        return syscall(SYS_capset, &header, data) == 0;
    }

    __user_cap_data_struct saved_[2]{};
};

}  // namespace pelto::test
