#include "shell/core/ObjectQuery.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace shell {

std::string TypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Only the class's own name: the object is named for people reading a scene, not for the linker.
    if (const auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}

}  // namespace shell
