#pragma once

#include <memory>
#include <string>

#include "spelling/system_dictionary.hpp"

namespace pelto::test {

// The German system dictionary that scripts/setup installs, opened once.
inline std::shared_ptr<SystemDictionary> german() {
    static const std::shared_ptr<SystemDictionary> d = [] {
        std::string trouble;
        return std::shared_ptr<SystemDictionary>(
            SystemDictionary::open("de_DE", {"/usr/share/hunspell/"}, trouble));
    }();
    return d;
}

}  // namespace pelto::test
